#include "player/display/SObject.h"

#include "player/core/SCharacter.h"
#include "player/core/ScriptPlayer.h"
#include "player/display/DisplayList.h"
#include "player/display/Interpolate.h"
#include "player/display/SShapeParser.h"
#include "raster/CRaster.h"
#include "raster/Curve.h"
#include "raster/CurveSearch.h"

namespace {

// The marker that clips a top-level clip layer to nothing further.
RColor* const kTopClip = reinterpret_cast<RColor*>(1);

} // namespace

void SObject::Modify() {
    dirty = true;
    display->needsCalcUpdate = true;
}

bool SObject::IsTimelineObject() const {
    return character && (character->type == spriteChar || character->type == loadedMovieChar);
}

void SObject::BuildEdges(const STransform* x) {
    if (edges || colors || !character || character->player->status)
        return;
    const int code = character->tagCode;
    switch (character->type) {
    case shapeChar: {
        SCharacterParser parser(display, character->player, character->data, character->dataLength,
                                &x->matrix, this);
        parser.cxform = x->cxform;
        parser.hasAlpha = code == stagDefineShape3 || code == stagDefineShape4;
        parser.lineStyleFormat = code == stagDefineShape4 ? 2 : 0;
        parser.BuildEdges(1, &devBounds);
        break;
    }
    case morphShapeChar: {
        SCharacterParser parser(display, character->player, character->data, character->dataLength,
                                &x->matrix, this);
        parser.cxform = x->cxform;
        parser.hasAlpha = true;
        parser.lineStyleFormat = code == stagDefineMorphShape2 ? 2 : 0;
        parser.ratio = ratio;
        parser.BuildMorphEdges(&devBounds);
        break;
    }
    case textChar:
        BuildTextEdges(this, &x->matrix, &x->cxform);
        break;
    default:
        break;
    }
}

void SObject::Draw(CRaster* raster, STransform x, RColor* clipColor) {
    if (!visible)
        return;
    x.Concat(&xform);
    if (!RectIsEmpty(&devBounds) && RectTestIntersect(&devBounds, &raster->m_edgeBounds)) {
        BuildEdges(&x);
        raster->AddEdges(edges, colors, clipColor, nullptr);
        drawn = true;
    }
    for (SObject* child = bottomChild; child;) {
        if (child->clipDepth) {
            child = child->DrawClipBracket(raster, x, clipColor);
        } else {
            child->Draw(raster, x, clipColor);
            child = child->above;
        }
    }
}

SObject* SObject::DrawClipBracket(CRaster* raster, STransform x, RColor* clipColor) {
    STransform own = x;
    own.Concat(&xform);
    BuildEdges(&own);
    if (!colors)
        return above;
    drawn = true;
    RColor* layerClip = colors;
    for (RColor* c = colors; c; c = c->nextColor) {
        if (c->kind == colorClip)
            layerClip = c;
    }
    SObject* sibling = above;
    while (sibling && sibling->depth <= clipDepth) {
        if (sibling->clipDepth) {
            sibling = sibling->DrawClipBracket(raster, x, layerClip);
        } else {
            sibling->Draw(raster, x, layerClip);
            sibling = sibling->above;
        }
    }
    raster->AddEdges(edges, colors, clipColor ? clipColor : kTopClip, nullptr);
    return sibling;
}

void SObject::CalcDevBounds(const MATRIX* mat) {
    if (!character) {
        RectSetEmpty(&devBounds);
        return;
    }
    SRECT bounds = character->bounds;
    if (character->type == morphShapeChar)
        Interpolate(&character->bounds, &character->endBounds, ratio, &bounds);
    MatrixTransformRect(mat, &bounds, &devBounds);
}

int SObject::CalcUpdate(const MATRIX* parentMatrix, int forced) {
    MATRIX m;
    MatrixConcat(&xform.matrix, parentMatrix, &m);
    const bool wasDirty = dirty;
    int result = 0;
    if (forced || dirty) {
        FreeCache();
        if (drawn) {
            result = display->InvalidateRect(&devBounds);
            drawn = false;
        }
        CalcDevBounds(&m);
        result = display->InvalidateRect(&devBounds);
        dirty = false;
    }
    for (SObject* child = bottomChild; child; child = child->above)
        result = child->CalcUpdate(&m, forced || wasDirty);
    return result;
}

void SObject::HitTest(SObject*& result, STransform x, const SPOINT* pt) {
    if (!visible)
        return;
    x.Concat(&xform);
    if (HitTestOne(&x, pt))
        result = this;
    for (SObject* child = bottomChild; child;) {
        if (child->clipDepth) {
            STransform own = x;
            own.Concat(&child->xform);
            const int limit = child->clipDepth;
            SObject* next = child->above;
            if (!child->HitTestOne(&own, pt)) {
                while (next && next->depth <= limit)
                    next = next->above;
            }
            child = next;
        } else {
            child->HitTest(result, x, pt);
            child = child->above;
        }
    }
}

int SObject::HitTestOne(const STransform* x, const SPOINT* pt) {
    if (RectIsEmpty(&devBounds) || !RectPointIn(&devBounds, pt))
        return 0;
    BuildEdges(x);
    bool crossed = false;
    for (REdge* e = edges; e; e = e->next) {
        if (!(e->anchor1y <= pt->y && pt->y < e->anchor2y))
            continue;
        CURVE curve{};
        curve.anchor1 = {e->anchor1x, e->anchor1y};
        curve.control = {e->controlx, e->controly};
        curve.anchor2 = {e->anchor2x, e->anchor2y};
        curve.isLine = e->isLine;
        if (!CurveXRaySect(&curve, pt, 0))
            continue;
        crossed = true;
        switch (e->fillRule) {
        case kEvenOddRule:
            if (e->color1)
                e->color1->visibility ^= 1;
            break;
        case kEdgeRule:
            if (e->color1)
                e->color1->visibility ^= 1;
            if (e->color2)
                e->color2->visibility ^= 1;
            break;
        default:
            if (e->color1)
                e->color1->visibility = static_cast<int8_t>(e->color1->visibility + e->dir);
            break;
        }
    }
    if (!crossed)
        return 0;
    int hit = 0;
    for (RColor* c = colors; c; c = c->nextColor) {
        if (c->visibility)
            hit = 1;
        c->visibility = 0;
    }
    return hit;
}

void SObject::FreeCache() {
    while (edges) {
        REdge* next = edges->next;
        display->FreeEdge(edges);
        edges = next;
    }
    while (colors) {
        RColor* next = colors->nextColor;
        display->FreeColor(colors);
        colors = next;
    }
}

void SObject::Free() {
    FreeCache();
    if (thread && thread->rootObject == this) {
        if (character && character->type == spriteChar) {
            delete thread;
        } else {
            // A movie's main timeline outlives the object that shows it.
            thread->rootObject = nullptr;
        }
        thread = nullptr;
    }
    delete[] name;
    name = nullptr;
}

void SObject::FreeChildren() {
    SObject* child = bottomChild;
    bottomChild = nullptr;
    while (child) {
        SObject* next = child->above;
        child->FreeChildren();
        if (child->drawn)
            display->InvalidateRect(&child->devBounds);
        child->Free();
        display->FreeObject(child);
        child = next;
    }
}

int SObject::DoEventUnload() {
    SObject* child = bottomChild;
    bottomChild = nullptr;
    SObject** keep = &bottomChild;
    int result = 0;
    while (child) {
        SObject* next = child->above;
        child->above = nullptr;
        result |= child->DoEventUnload();
        if (child->drawn)
            display->InvalidateRect(&child->devBounds);
        const bool sprite = child->character && child->character->type == spriteChar && child->thread &&
                            child->thread->rootObject == child;
        if (sprite) {
            ScriptThread* thread = child->thread;
            if (thread->unloaded) {
                result = 1;
            } else {
                const int handled = thread->behaviors.DoEvent(clipEventUnload, 0);
                display->actionList.RemoveThread(thread, handled);
                thread->unloaded = true;
                result |= handled;
            }
        }
        if (sprite && result) {
            // Kept until its unload actions have run; it stays listed so that it is freed with us.
            *keep = child;
            keep = &child->above;
        } else {
            child->FreeChildren();
            child->Free();
            display->FreeObject(child);
        }
        child = next;
    }
    return result;
}

#include "player/display/DisplayList.h"

#include "player/core/SCharacter.h"
#include "player/core/ScriptPlayer.h"
#include "raster/CBitBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Timelines nest no deeper than script target paths can reach.
constexpr int kMaxNesting = 256;
// The object pool holds at most this many objects: clips that place themselves more than once
// would otherwise multiply without end within the nesting limit.
constexpr int kMaxObjects = 1 << 14;
// Likewise for edges: curves far outside the device range are cut in up to 2^15 pieces each.
constexpr int kMaxEdges = 1 << 19;

bool IsNoBackground(SRGB c) {
    return c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0;
}

bool SameColor(SRGB a, SRGB b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

int64_t Area(const SRECT* r) {
    if (RectIsEmpty(r))
        return 0;
    return (int64_t{r->xmax} - r->xmin) * (int64_t{r->ymax} - r->ymin);
}

char* CopyName(const char* s) {
    if (!s)
        return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy)
        std::memcpy(copy, s, n);
    return copy;
}

void ClearObject(SObject* obj, DisplayList* display) {
    std::memset(static_cast<void*>(obj), 0, sizeof(SObject));
    obj->display = display;
    obj->xform.Clear();
    obj->visible = true;
    RectSetEmpty(&obj->devBounds);
}

// The first link of parent's child list whose object is not below depth.
SObject** FindLink(SObject* parent, long depth) {
    SObject** link = &parent->bottomChild;
    while (*link && (*link)->depth < depth)
        link = &(*link)->above;
    return link;
}

} // namespace

DisplayList::DisplayList()
    : edgeAlloc(sizeof(REdge), 600, 1, 0x65646765), objectAlloc(sizeof(SObject), 32, 1, 0x736F626A),
      colorAlloc(sizeof(RColor), 64, 1, 0x636F6C72) {
    camera.Clear();
    ClearObject(&root, this);
    RectSetEmpty(&bitsDirty);
    RectSetEmpty(&dirtyUnion);
    UpdateDevViewRect();
}

DisplayList::~DisplayList() {
    root.FreeChildren();
    for (ScriptThread* t = threads; t;) {
        ScriptThread* next = t->next;
        t->display = nullptr;
        t->next = nullptr;
        t = next;
    }
    threads = nullptr;
}

void DisplayList::SetCamera(const SRECT* frame, const SRECT* view, Quality quality, int scaleMode) {
    const int factor = 1 << std::clamp(static_cast<int>(quality), 0, 2);
    const int64_t viewW = (int64_t{view->xmax} - view->xmin) * factor;
    const int64_t viewH = (int64_t{view->ymax} - view->ymin) * factor;
    const int64_t frameW = int64_t{frame->xmax} - frame->xmin;
    const int64_t frameH = int64_t{frame->ymax} - frame->ymin;
    const auto clampSize = [](int64_t v) { return Saturate32(std::max<int64_t>(v, 16)); };
    int32_t sx = FixedDiv(clampSize(viewW), clampSize(frameW));
    int32_t sy = FixedDiv(clampSize(viewH), clampSize(frameH));
    switch (scaleMode & 0x0F) {
    case 0:
        sx = sy = std::min(sx, sy);
        break;
    case 1:
        sx = sy = std::max(sx, sy);
        break;
    case 3:
        sx = sy = factor * 65536 / 20;
        break;
    default:
        break;
    }
    const auto anchor = [](int64_t lo, int64_t hi, int bits) {
        return bits & 1 ? lo : bits & 2 ? hi : (lo + hi) >> 1;
    };
    const int64_t viewX = anchor(int64_t{view->xmin} * factor, int64_t{view->xmax} * factor, scaleMode >> 4);
    const int64_t viewY = anchor(int64_t{view->ymin} * factor, int64_t{view->ymax} * factor, scaleMode >> 6);
    const int64_t frameX = anchor(frame->xmin, frame->xmax, scaleMode >> 4);
    const int64_t frameY = anchor(frame->ymin, frame->ymax, scaleMode >> 6);
    MATRIX m{sx,
             0,
             0,
             sy,
             Saturate32(viewX - ((frameX * sx + 0x8000) >> 16)),
             Saturate32(viewY - ((frameY * sy + 0x8000) >> 16))};

    const int smoothing = factor != 1 && !noBitmapSmoothing;
    if (m_cameraSet && MatrixEqual(&m, &camera.matrix, 0) && factor == raster.m_superSampleFactor &&
        smoothing == raster.m_bitmapSmoothing)
        return;
    m_cameraSet = true;
    camera.matrix = m;
    raster.m_superSampleFactor = factor;
    raster.m_bitmapSmoothing = smoothing;
    raster.m_ditherMode = factor == 1 ? 1 : 2;
    ModifyCamera();
}

void DisplayList::ModifyCamera() {
    UpdateDevViewRect();
    InvalidateRect(&devViewRect);
    root.Modify();
}

void DisplayList::GetCameraMatrix(MATRIX* out) const {
    raster.RemoveSuperSampleFactor(&camera.matrix, out);
}

void DisplayList::SetBits(CBitBuffer* b) {
    bits = b;
    FreeCache();
    UpdateDevViewRect();
    InvalidateRect(&devViewRect);
}

CRaster* DisplayList::PaintingRaster() {
    if (!bits || bits->width <= 0 || bits->height <= 0)
        return nullptr;
    // Colours read the target's pixel format; attach once so that it is the bitmap's.
    if (raster.m_target != bits)
        raster.Attach(bits, nullptr, raster.m_superSampleFactor);
    return &raster;
}

void DisplayList::UpdateDevViewRect() {
    const int f = raster.m_superSampleFactor;
    if (bits && bits->width > 0 && bits->height > 0)
        RectSet(0, 0, bits->width * f, bits->height * f, &devViewRect);
    else
        RectSet(0, 0, 2000 * f, 2000 * f, &devViewRect);
}

void DisplayList::SetBackgroundColor(SRGB color, int level) {
    if (backgroundLevel >= level)
        return;
    if (!SameColor(color, backgroundColor)) {
        InvalidateRect(&devViewRect);
        backgroundColor = color;
    }
    backgroundLevel = level;
}

void DisplayList::Reset() {
    if (backgroundLevel > 1)
        return;
    backgroundColor = SRGB{255, 255, 255, 255};
    backgroundLevel = 0;
    InvalidateRect(&devViewRect);
}

SObject* DisplayList::NewObject() {
    if (m_objectCount >= kMaxObjects)
        return nullptr;
    void* block = objectAlloc.Alloc();
    if (!block)
        return nullptr;
    m_objectCount++;
    return static_cast<SObject*>(block);
}

void DisplayList::FreeObject(SObject* obj) {
    objectAlloc.Free(obj);
    m_objectCount--;
}

REdge* DisplayList::AllocEdge() {
    if (m_edgeCount >= kMaxEdges)
        return nullptr;
    void* block = edgeAlloc.Alloc();
    if (!block)
        return nullptr;
    m_edgeCount++;
    return static_cast<REdge*>(block);
}

void DisplayList::FreeEdge(REdge* e) {
    edgeAlloc.Free(e);
    m_edgeCount--;
}

void DisplayList::FreeColor(RColor* c) {
    c->FreeCache();
    colorAlloc.Free(c);
}

int DisplayList::ParentChainLength(const SObject* parent) const {
    int n = 0;
    for (const SObject* p = parent; p && n <= kMaxNesting; p = p->parent)
        n++;
    return n;
}

SObject* DisplayList::PlaceObject(SObject* parent, PlaceInfo* info) {
    SCharacter* ch = info->character;
    if (!ch)
        return nullptr;
    const bool timeline = ch->type == spriteChar || ch->type == loadedMovieChar;
    // A sprite that places itself would nest without end.
    if (timeline && ParentChainLength(parent) >= kMaxNesting)
        return nullptr;
    SObject** link = FindLink(parent, info->depth);
    SObject* obj = NewObject();
    if (!obj)
        return nullptr;
    ClearObject(obj, this);
    obj->parent = parent;
    obj->above = *link;
    *link = obj;
    obj->character = ch;
    obj->xform.matrix = info->matrix;
    obj->xform.cxform = info->cxform;
    obj->depth = info->depth;
    obj->ratio = info->ratio;
    obj->scriptControlled = info->scriptControlled;
    if ((ch->type == spriteChar || ch->type == buttonChar) && !info->name) {
        char generated[32];
        std::snprintf(generated, sizeof generated, "instance%d", ++instanceCount);
        obj->name = CopyName(generated);
    } else {
        obj->name = CopyName(info->name);
    }
    obj->thread = parent->thread;
    obj->clipDepth = info->flags & splaceDefineClip ? info->clipDepth : 0;
    obj->Modify();

    if (ch->type == buttonChar) {
        // Buttons show their state's records once button tracking exists; until then they stay empty.
        obj->buttonState = 1;
    } else if (ch->type == spriteChar) {
        ScriptThread* thread = new (std::nothrow) ScriptThread;
        if (thread) {
            thread->player = ch->player;
            thread->rootObject = obj;
            thread->depth = static_cast<uint16_t>(obj->depth);
            thread->script = ch->data;
            thread->pos = thread->startPos = 0;
            thread->received = thread->dataEnd = ch->dataLength;
            thread->numFrames = ch->numFrames;
            obj->thread = thread;
            AddThread(thread);
            if (info->flags & splaceClipActions) {
                thread->behaviors.AddStaticActions(info->clipActions, info->clipActionsLength, info->version);
                thread->behaviors.DoEvent(clipEventLoad, 0);
            }
            thread->DrawFrame(0, 0);
        }
    }
    return obj;
}

SObject* DisplayList::MoveObject(SObject* parent, PlaceInfo* info) {
    SObject* obj = *FindLink(parent, info->depth);
    if (!obj || obj->depth != info->depth || obj->scriptControlled)
        return nullptr;
    obj->Modify();
    if (info->flags & splaceCharacter && info->character) {
        SCharacter* old = obj->character;
        const auto isTimelineKind = [](const SCharacter* c) {
            return c->type == spriteChar || c->type == buttonChar;
        };
        if (old->type == info->character->type || (!isTimelineKind(old) && !isTimelineKind(info->character)))
            obj->character = info->character;
    }
    if (info->flags & splaceMatrix)
        obj->xform.matrix = info->matrix;
    if (info->flags & splaceColorTransform)
        obj->xform.cxform = info->cxform;
    if (info->flags & splaceRatio)
        obj->ratio = info->ratio;
    return obj;
}

void DisplayList::RemoveObject(SObject* parent, long depth) {
    SObject** link = FindLink(parent, depth);
    if (*link && (*link)->depth == depth)
        DoRemove(link);
}

void DisplayList::DoRemove(SObject** link) {
    SObject* obj = *link;
    if (obj->IsTimelineObject() && obj->thread && !suppressUnload) {
        ScriptThread* thread = obj->thread;
        if (thread->unloaded)
            return;
        int pending = obj->DoEventUnload();
        pending |= thread->behaviors.DoEvent(clipEventUnload, 0);
        thread->unloaded = true;
        actionList.RemoveThread(thread, pending);
        if (pending) {
            // The object waits below every timeline depth until its unload actions have run.
            *link = obj->above;
            obj->depth = -obj->depth - 1;
            SObject** at = FindLink(obj->parent, obj->depth);
            obj->above = *at;
            *at = obj;
            hasUnloading = true;
            return;
        }
    }
    if (obj->drawn)
        InvalidateRect(&obj->devBounds);
    *link = obj->above;
    obj->FreeChildren();
    obj->Free();
    FreeObject(obj);
}

void DisplayList::SwapObjects(SObject* parent1, long depth1, SObject* parent2, long depth2) {
    if (!parent1 || !parent2 || (parent1 == parent2 && depth1 == depth2))
        return;
    SObject** linkA = FindLink(parent1, depth1);
    SObject* a = *linkA;
    if (!a || a->depth != depth1)
        return;
    SObject** linkB = FindLink(parent2, depth2);
    SObject* b = *linkB && (*linkB)->depth == depth2 ? *linkB : nullptr;
    // Unlink both, then insert each at the other's depth in sorted position.
    *FindLink(parent1, depth1) = a->above;
    if (b)
        *FindLink(parent2, depth2) = b->above;
    const auto insert = [](SObject* obj, SObject* parent, long depth) {
        obj->parent = parent;
        obj->depth = static_cast<int>(depth);
        SObject** at = FindLink(parent, depth);
        obj->above = *at;
        *at = obj;
    };
    insert(a, parent2, depth2);
    if (b)
        insert(b, parent1, depth1);
}

void DisplayList::RemoveUnloadedThreads() {
    if (!hasUnloading)
        return;
    suppressUnload = true;
    // Removing an object deletes its timelines, which unlink themselves: start over after each.
    for (bool removed = true; removed;) {
        removed = false;
        for (ScriptThread* t = threads; t; t = t->next) {
            if (!t->unloaded || !t->rootObject || !t->rootObject->parent)
                continue;
            SObject* obj = t->rootObject;
            SObject** link = FindLink(obj->parent, obj->depth);
            if (*link != obj)
                continue;
            DoRemove(link);
            removed = true;
            break;
        }
    }
    hasUnloading = false;
    suppressUnload = false;
}

bool DisplayList::CharacterInUse(const SCharacter* ch) const {
    struct Walker {
        const SCharacter* ch;
        bool Find(const SObject* obj) const {
            for (; obj; obj = obj->above) {
                if (obj->character == ch || Find(obj->bottomChild))
                    return true;
            }
            return false;
        }
    };
    const Walker walker{ch};
    return walker.Find(root.bottomChild) || walker.Find(holdList);
}

void DisplayList::FreeCache() {
    ::FreeCache(&root);
    for (SObject* held = holdList; held; held = held->above)
        ::FreeCache(held);
    edgeAlloc.FreeEmpties();
    colorAlloc.FreeEmpties();
    objectAlloc.FreeEmpties();
    raster.FreeEmpties();
}

void FreeCache(SObject* obj) {
    obj->FreeCache();
    for (SObject* child = obj->bottomChild; child; child = child->above)
        FreeCache(child);
}

void DisplayList::BeginHold(SObject* parent) {
    holdParent = parent;
    holdList = parent->bottomChild;
    parent->bottomChild = nullptr;
}

void DisplayList::FinishHold() {
    if (!holdParent)
        return;
    SObject** cursor = &holdParent->bottomChild;
    while (holdList) {
        SObject* held = holdList;
        holdList = held->above;
        held->above = nullptr;
        while (*cursor && (*cursor)->depth < held->depth)
            cursor = &(*cursor)->above;
        SObject* fresh = *cursor;
        bool keep = false;
        if (fresh && fresh->depth == held->depth && fresh->ratio == held->ratio) {
            const bool sameCharacter =
                fresh->character == held->character && fresh->clipDepth == held->clipDepth;
            if (sameCharacter) {
                if (!Equal(&fresh->xform, &held->xform)) {
                    if (held->IsTimelineObject()) {
                        keep = true;
                        if (!held->scriptControlled) {
                            held->Modify();
                            held->xform = fresh->xform;
                        }
                    }
                } else {
                    keep = true;
                }
            } else if (held->IsTimelineObject() && fresh->IsTimelineObject()) {
                keep = true;
                if (!held->scriptControlled) {
                    held->Modify();
                    held->xform = fresh->xform;
                }
            }
        }
        if (keep) {
            // The held object takes the fresh one's place and keeps its own state.
            held->above = fresh->above;
            fresh->above = nullptr;
            *cursor = held;
            SObject* discard = fresh;
            discard->FreeChildren();
            discard->Free();
            FreeObject(discard);
            cursor = &held->above;
            continue;
        }
        const bool waiting = held->IsTimelineObject() && held->thread && held->thread->unloaded;
        if (waiting ||
            (static_cast<uint32_t>(held->depth) >= 16384 && (!fresh || fresh->depth != held->depth))) {
            // Script-created objects and those waiting for unload survive a rebuild unchanged.
            held->above = *cursor;
            *cursor = held;
            cursor = &held->above;
            continue;
        }
        SObject* link = held;
        SObject** heldLink = &link;
        DoRemove(heldLink);
    }
    holdParent = nullptr;
}

SObject* DisplayList::HitTest(const SPOINT* pt) {
    SPOINT p = *pt;
    raster.ApplySuperSampleFactor(&p);
    SObject* result = nullptr;
    for (SObject* child = root.bottomChild; child; child = child->above)
        child->HitTest(result, camera, &p);
    return result;
}

void DisplayList::AddThread(ScriptThread* thread) {
    thread->display = this;
    thread->next = threads;
    threads = thread;
}

void DisplayList::RemoveThread(ScriptThread* thread) {
    actionList.RemoveThread(thread, 0);
    for (ScriptThread** link = &threads; *link; link = &(*link)->next) {
        if (*link == thread) {
            *link = thread->next;
            break;
        }
    }
    thread->next = nullptr;
}

int DisplayList::InvalidateRect(const SRECT* r) {
    if (RectIsEmpty(r))
        return 0;
    SRECT grown = *r;
    RectInset(-2 * raster.m_superSampleFactor, &grown);
    if (!RectTestIntersect(&grown, &devViewRect))
        return 0;
    SRECT& slot = dirtyRects[dirtyCount];
    RectIntersect(&grown, &devViewRect, &slot);
    RectUnion(&dirtyUnion, &slot, &dirtyUnion);
    dirtyArea[dirtyCount] = Area(&slot);
    dirtyCount++;
    MergeDirtyList(dirtyCount == 4);
    return 1;
}

int64_t DisplayList::UnionArea(const SRECT* a, const SRECT* b) {
    SRECT u;
    RectUnion(a, b, &u);
    return Area(&u);
}

int DisplayList::MergeDirtyList(int force) {
    if (dirtyCount < 2)
        return 0;
    int64_t threshold = force ? INT64_MAX : 0;
    int bestJ = -1, bestK = -1;
    for (int j = 0; j < dirtyCount; j++) {
        for (int k = j + 1; k < dirtyCount; k++) {
            const int64_t cost = UnionArea(&dirtyRects[j], &dirtyRects[k]) - dirtyArea[j] - dirtyArea[k];
            if (cost < threshold) {
                threshold = cost;
                bestJ = j;
                bestK = k;
            }
        }
    }
    if (bestJ < 0)
        return 0;
    RectUnion(&dirtyRects[bestJ], &dirtyRects[bestK], &dirtyRects[bestJ]);
    dirtyArea[bestJ] = Area(&dirtyRects[bestJ]);
    for (int i = bestK; i + 1 < dirtyCount; i++) {
        dirtyRects[i] = dirtyRects[i + 1];
        dirtyArea[i] = dirtyArea[i + 1];
    }
    dirtyCount--;
    return 1;
}

namespace {

bool Overlap(const SRECT* a, const SRECT* b) {
    return !RectIsEmpty(a) && !RectIsEmpty(b) && a->xmin < b->xmax && b->xmin < a->xmax &&
           a->ymin < b->ymax && b->ymin < a->ymax;
}

SRECT Band(const SRECT* r, int32_t y0, int32_t y1) {
    SRECT out{r->xmin, r->xmax, y0, y1};
    if (y0 >= y1)
        RectSetEmpty(&out);
    return out;
}

int64_t Saving(const SRECT* x, const SRECT* y) {
    return Area(x) + Area(y) - DisplayList::UnionArea(x, y);
}

} // namespace

void DisplayList::DecomposeRect(SRECT* a, SRECT* b) {
    const SRECT* upper = a->ymin <= b->ymin ? a : b;
    const SRECT* other = upper == a ? b : a;
    const SRECT* lower = a->ymax >= b->ymax ? a : b;
    const SRECT* otherLow = lower == a ? b : a;
    const SRECT top = Band(upper, upper->ymin, other->ymin);
    const SRECT bottom = Band(lower, otherLow->ymax, lower->ymax);
    SRECT middle{std::min(a->xmin, b->xmin), std::max(a->xmax, b->xmax), std::max(a->ymin, b->ymin),
                 std::min(a->ymax, b->ymax)};
    SRECT first, second;
    if (Saving(&middle, &bottom) < Saving(&top, &middle)) {
        RectUnion(&top, &middle, &first);
        second = bottom;
    } else {
        first = top;
        RectUnion(&middle, &bottom, &second);
    }
    *a = first;
    *b = second;
}

void DisplayList::DecomposeDirtyList() {
    while (MergeDirtyList(0)) {
    }
    for (int i = 0; i < dirtyCount; i++) {
        for (int k = i + 1; k < dirtyCount; k++) {
            if (Overlap(&dirtyRects[i], &dirtyRects[k])) {
                DecomposeRect(&dirtyRects[i], &dirtyRects[k]);
                dirtyArea[i] = Area(&dirtyRects[i]);
                dirtyArea[k] = Area(&dirtyRects[k]);
            }
        }
    }
}

void DisplayList::CalcUpdate() {
    if (!needsCalcUpdate)
        return;
    needsCalcUpdate = false;
    root.CalcUpdate(&camera.matrix, 0);
}

void DisplayList::CalcBitsDirty(SRECT* out) {
    CalcUpdate();
    CalcBitsDirty(&dirtyUnion, out);
}

void DisplayList::CalcBitsDirty(const SRECT* in, SRECT* out) const {
    *out = *in;
    const int f = raster.m_superSampleFactor;
    if (f == 1 || RectIsEmpty(out))
        return;
    out->xmin /= f;
    out->xmax /= f;
    out->ymin /= f;
    out->ymax /= f;
}

void DisplayList::Update(SObject* only) {
    if (needsCalcUpdate)
        CalcUpdate();
    if (dirtyCount > 0 && bits) {
        DecomposeDirtyList();
        for (int i = 0; i < dirtyCount; i++) {
            SRECT r;
            CalcBitsDirty(&dirtyRects[i], &r);
            if (RectIsEmpty(&r))
                continue;
            RectUnion(&bitsDirty, &r, &bitsDirty);
            UpdateRect(&r, only);
        }
    }
    RectSetEmpty(&dirtyUnion);
    dirtyCount = 0;
}

int DisplayList::UpdateRect(const SRECT* r, SObject* only) {
    if (!bits || !bits->LockBits())
        return 0;
    raster.Attach(bits, r, raster.m_superSampleFactor);
    raster.BeginPaint();
    if (IsNoBackground(backgroundColor)) {
        raster.m_backgroundValid = 1;
    } else {
        SRGB opaque = backgroundColor;
        opaque.alpha = 255;
        raster.FillBackground(opaque);
    }
    SObject* start = only ? only : &root;
    start->Draw(&raster, camera, nullptr);
    raster.PaintBits();
    bits->UnlockBits();
    return 1;
}

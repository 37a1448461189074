#include "model/geometry/ShapeContours.h"

#include "model/geometry/ShapeMerge.h"
#include "raster/CurveSearch.h"

#include <algorithm>
#include <vector>

namespace edgegraph {

namespace {

constexpr int kVoteSlots = 16;
constexpr int kDirectRayHalves = 20;
constexpr int32_t kFourDegrees = 4 << 16;
constexpr int32_t kFullTurn = 360 << 16;

template <typename Visit> void ForEachHalf(SHAPE_CONTOUR* contour, Visit visit) {
    SHAPE_EDGE_HALF* h = contour->firstHalf;
    for (int32_t i = 0; h && i < contour->halfCount; ++i) {
        visit(h);
        h = ShapeContourNextHalf(h);
    }
}

void Unlink(SHAPE_CONTOUR* c) {
    SHAPE_CONTOUR* next = c->next;
    if (c->prev) {
        c->prev->next = next;
        if (next)
            next->prev = c->prev;
    } else {
        SHAPE_CONTOUR* parent = c->parent;
        if (parent)
            parent->child = next;
        if (next) {
            next->parent = parent;
            next->prev = nullptr;
        }
    }
    c->next = c->prev = nullptr;
    c->parent = nullptr;
}

int32_t StartAngle(SHAPE_EDGE_HALF* h) {
    CURVE c;
    HalfDirectedCurve(h, &c);
    int32_t a = CurveTangentAngle(&c, 0) % kFullTurn;
    if (a < 0)
        a += kFullTurn;
    return a < kFourDegrees ? a + kFullTurn : a;
}

bool PositiveAtVertex(SHAPE_CONTOUR* contour, SHAPE_VERTEX* v) {
    for (SHAPE_EDGE_HALF* h2 = v->halves; h2; h2 = h2->next) {
        if (h2->contour != contour)
            continue;
        SHAPE_EDGE_HALF* h3 = ShapeEdgeHalfPrev(h2);
        if (!h3 || HalfEdge(h3) == HalfEdge(h2) || StartAngle(h2) < StartAngle(h3))
            return false;
    }
    return true;
}

bool PositiveInCurve(SHAPE_CONTOUR* contour, SHAPE_EDGE_HALF* h) {
    if (HalfTwin(h)->contour == contour)
        return false;
    CURVE c;
    HalfDirectedCurve(h, &c);
    const SPOINT& s = c.anchor1;
    const int32_t p1 = FixedMul(c.control.x - s.x, c.anchor2.y - s.y);
    const int32_t p2 = FixedMul(c.control.y - s.y, c.anchor2.x - s.x);
    if (p1 != p2)
        return p1 < p2;
    if (c.anchor2.x != s.x)
        return s.x < c.anchor2.x;
    SHAPE_EDGE_HALF* before = ShapeEdgeHalfPrev(h);
    return before && HalfEdge(before)->curve.control.x < s.x;
}

bool SharesEdge(SHAPE_CONTOUR* a, SHAPE_CONTOUR* b) {
    SHAPE_CONTOUR* walk = a->halfCount <= b->halfCount ? a : b;
    SHAPE_CONTOUR* other = walk == a ? b : a;
    bool shared = false;
    ForEachHalf(walk, [&](SHAPE_EDGE_HALF* h) { shared |= HalfTwin(h)->contour == other; });
    return shared;
}

bool MidpointIn(SHAPE_CONTOUR* of, SHAPE_CONTOUR* in) {
    SPOINT mid;
    CurveCalcPoint(&HalfEdge(of->firstHalf)->curve, 0x8000, &mid);
    return ShapeContourPointIn(in, &mid) != 0;
}

constexpr uint8_t kBridgeEnd = 0x2;

// Bridges join a filled contour with its holes; any change among them makes them stale.
void DropBridges(SHAPE_CONTOUR* contour) {
    auto clear = [](SHAPE_CONTOUR* c) {
        c->contourFlags &= ~CONTOUR_BRIDGED;
        ForEachHalf(c, [](SHAPE_EDGE_HALF* h) {
            h->link = nullptr;
            h->halfFlags &= ~kBridgeEnd;
        });
    };
    clear(contour);
    for (SHAPE_CONTOUR* c = contour->child; c; c = c->next)
        clear(c);
}

// Appends child after last (the parent's last child, or null when it has none), in constant time.
void AppendAfter(SHAPE_CONTOUR* parent, SHAPE_CONTOUR* last, SHAPE_CONTOUR* child) {
    if ((parent->contourFlags & CONTOUR_BRIDGED) && parent->shape)
        DropBridges(parent);
    child->next = nullptr;
    child->prev = last;
    child->parent = last ? nullptr : parent;
    if (last)
        last->next = child;
    else
        parent->child = child;
}

SHAPE_CONTOUR* LastChild(SHAPE_CONTOUR* parent) {
    SHAPE_CONTOUR* last = parent->child;
    while (last && last->next)
        last = last->next;
    return last;
}

// Places n below parent, nesting it inside a child or taking children into it.
void Insert(SHAPE_CONTOUR* parent, SHAPE_CONTOUR* n) {
    SHAPE_CONTOUR* nLast = LastChild(n);
    for (;;) {
        bool descended = false;
        SHAPE_CONTOUR* last = nullptr;
        SHAPE_CONTOUR* c = parent->child;
        while (c) {
            SHAPE_CONTOUR* following = c->next;
            bool taken = false;
            if (RectTestIntersect(&c->bounds, &n->bounds)) {
                const bool nPositive = n->contourFlags & CONTOUR_POSITIVE;
                const bool cPositive = c->contourFlags & CONTOUR_POSITIVE;
                bool nInside = false;
                bool cInside = false;
                if (SharesEdge(n, c)) {
                    nInside = nPositive && !cPositive;
                    cInside = !nPositive && cPositive;
                } else if (MidpointIn(n, c)) {
                    nInside = true;
                } else {
                    cInside = MidpointIn(c, n);
                }
                if (nInside) {
                    parent = c;
                    descended = true;
                    break;
                }
                if (cInside) {
                    Unlink(c);
                    AppendAfter(n, nLast, c);
                    nLast = c;
                    taken = true;
                }
            }
            if (!taken)
                last = c;
            c = following;
        }
        if (!descended) {
            AppendAfter(parent, last, n);
            return;
        }
    }
}

int BuildContour(SHAPE* shape, SHAPE_EDGE_HALF* start) {
    SHAPE_CONTOUR* contour = nullptr;
    if (ShapeContourCreate(shape, start, &contour) < 0)
        return -1;
    uint16_t slotFill[kVoteSlots];
    uint16_t slotCount[kVoteSlots];
    int slots = 0;
    int lastSlot = -1;
    int32_t lowest = int32_t(0xC0000000);
    SHAPE_EDGE_HALF* lowHalf = nullptr;
    bool lowAtVertex = true;
    SHAPE_EDGE_HALF* h = start;
    while (h && !h->contour) {
        h->contour = contour;
        ++contour->halfCount;
        const SHAPE_EDGE* edge = HalfEdge(h);
        SRECT r;
        CurveTightBounds(&edge->curve, &r);
        RectUnion(&contour->bounds, &r, &contour->bounds);

        int slot = lastSlot >= 0 && slotFill[lastSlot] == h->fill ? lastSlot : -1;
        for (int i = 0; i < slots && slot < 0; ++i) {
            if (slotFill[i] == h->fill)
                slot = i;
        }
        if (slot < 0 && slots < kVoteSlots) {
            slot = slots++;
            slotFill[slot] = h->fill;
            slotCount[slot] = 0;
        }
        if (slot >= 0) {
            ++slotCount[slot];
            lastSlot = slot;
        }

        if (h->vertex->pos.y > lowest) {
            lowest = h->vertex->pos.y;
            lowHalf = h;
            lowAtVertex = true;
        }
        const CURVE& c = edge->curve;
        if (!c.isLine && c.control.y > lowest && c.control.y > c.anchor1.y && c.control.y > c.anchor2.y) {
            int32_t ymax;
            CurveExtrema(&c, nullptr, &ymax);
            if (ymax > lowest) {
                lowest = ymax;
                lowHalf = h;
                lowAtVertex = false;
            }
        }
        h = ShapeContourNextHalf(h);
    }
    int best = 0;
    for (int i = 1; i < slots; ++i) {
        if (slotCount[i] > slotCount[best])
            best = i;
    }
    contour->fill = slots > 0 ? slotFill[best] : 0;

    bool degenerate = true;
    ForEachHalf(contour, [&](SHAPE_EDGE_HALF* half) { degenerate &= HalfTwin(half)->contour == contour; });
    if (degenerate) {
        contour->contourFlags |= CONTOUR_DEGENERATE;
    } else if (lowHalf) {
        const bool positive =
            lowAtVertex ? PositiveAtVertex(contour, lowHalf->vertex) : PositiveInCurve(contour, lowHalf);
        if (positive)
            contour->contourFlags |= CONTOUR_POSITIVE;
    }
    Insert(&shape->root, contour);
    return 0;
}

void AssignFill(SHAPE_CONTOUR* contour, uint16_t fill) {
    contour->fill = fill;
    contour->contourFlags |= CONTOUR_FILL_SET;
    SHAPE* shape = contour->shape;
    ForEachHalf(contour, [&](SHAPE_EDGE_HALF* h) {
        if (h->fill != fill) {
            ShapeEdgeChange(shape, HalfEdge(h));
            h->fill = fill;
        }
    });
}

} // namespace

SHAPE_CONTOUR* ShapeContourParent(SHAPE_CONTOUR* contour) {
    while (contour->prev)
        contour = contour->prev;
    return contour->parent;
}

void ShapeContourAddContained(SHAPE_CONTOUR* parent, SHAPE_CONTOUR* child) {
    AppendAfter(parent, LastChild(parent), child);
}

void ShapeContourFree(SHAPE* shape, SHAPE_CONTOUR* contour) {
    if (contour->contourFlags & CONTOUR_BRIDGED)
        DropBridges(contour);
    ForEachHalf(contour, [&](SHAPE_EDGE_HALF* h) {
        if (h->contour == contour)
            h->contour = nullptr;
    });
    RectUnion(&shape->rebuildRect, &contour->bounds, &shape->rebuildRect);
    SHAPE_CONTOUR* parent = ShapeContourParent(contour);
    if (!parent)
        parent = &shape->root;
    if ((parent->contourFlags & CONTOUR_BRIDGED) && parent->shape)
        DropBridges(parent);
    while (SHAPE_CONTOUR* child = contour->child) {
        contour->child = child->next;
        if (child->next) {
            child->next->parent = contour;
            child->next->prev = nullptr;
        }
        ShapeContourAddContained(parent, child);
    }
    // Unlinking needs the parent on the first sibling, which a later sibling does not carry.
    if (!contour->prev)
        contour->parent = parent;
    Unlink(contour);
    ShapeContourDelete(contour);
}

int ShapeBuildContours(SHAPE* shape) {
    if (RectIsEmpty(&shape->rebuildRect))
        return 0;
    ShapeSortVerticies(shape);
    const SRECT area = shape->rebuildRect;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, &area);
    int status = 0;
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        for (SHAPE_EDGE_HALF& h : e->half) {
            if (!h.contour && h.vertex && status == 0)
                status = BuildContour(shape, &h);
        }
    }
    if (status == 0)
        RectSetEmpty(&shape->rebuildRect);
    return status;
}

SHAPE_CONTOUR* ShapeContourIterInit(SHAPE_CONTOUR_ITER* iter, SHAPE* shape) {
    ShapeBuildContours(shape);
    iter->current = nullptr;
    iter->parent = nullptr;
    iter->depth = 0;
    iter->next = shape->root.child;
    return iter->next;
}

SHAPE_CONTOUR* ShapeContourIterNext(SHAPE_CONTOUR_ITER* iter) {
    SHAPE_CONTOUR* c = iter->next;
    iter->current = c;
    if (!c)
        return nullptr;
    iter->parent = iter->depth ? iter->stack[iter->depth - 1] : nullptr;
    if (c->child && iter->depth < kContourIterDepth) {
        iter->stack[iter->depth++] = c;
        iter->next = c->child;
        return c;
    }
    SHAPE_CONTOUR* n = c->next;
    while (!n && iter->depth > 0)
        n = iter->stack[--iter->depth]->next;
    iter->next = n;
    return c;
}

SHAPE_CONTOUR* ShapeFindContour(SHAPE* shape, const SPOINT* pt) {
    ShapeBuildContours(shape);
    SHAPE_CONTOUR* found = nullptr;
    SHAPE_CONTOUR* c = shape->root.child;
    while (c) {
        if (ShapeContourPointIn(c, pt)) {
            found = c;
            c = c->child;
        } else {
            c = c->next;
        }
    }
    return found;
}

int ShapeContourPointIn(SHAPE_CONTOUR* contour, const SPOINT* pt) {
    if (!RectPointIn(&contour->bounds, pt) || (contour->contourFlags & CONTOUR_DEGENERATE))
        return 0;
    uint8_t crossings = 0;
    if (contour->halfCount <= kDirectRayHalves) {
        ForEachHalf(contour, [&](SHAPE_EDGE_HALF* h) {
            crossings = uint8_t(crossings + CurveXRaySect(&HalfEdge(h)->curve, pt, 0));
        });
        return crossings & 1;
    }
    const SRECT ray{pt->x, contour->bounds.xmax, pt->y, pt->y};
    QTREE_ITER it;
    QTreeIterInit(&it, &contour->shape->edgeTree, 0, &ray);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        const int on = int(e->half[0].contour == contour) + int(e->half[1].contour == contour);
        if (on)
            crossings = uint8_t(crossings + on * CurveXRaySect(&e->curve, pt, 0));
    }
    return crossings & 1;
}

int ShapeContoursTouch(SHAPE_CONTOUR* a, SHAPE_CONTOUR* b) {
    return SharesEdge(a, b) ? 1 : 0;
}

int ShapeContourSelected(const SHAPE_CONTOUR* contour) {
    return (contour->fill & 0x8000) ? 1 : 0;
}

void ShapeContourSelect(SHAPE_CONTOUR* contour, int on) {
    const uint16_t index = contour->fill & 0x7FFF;
    const uint16_t fill = index == 0 ? 0 : on ? uint16_t(index | 0x8000) : index;
    SHAPE* shape = contour->shape;
    if (fill != contour->fill && (on != 0) != ((shape->flags & SHAPE_SELECTED) != 0))
        shape->flags &= ~SHAPE_SELECTION_KNOWN;
    ShapeContourSetFill(contour, fill);
}

void ShapeContourSetFill(SHAPE_CONTOUR* contour, uint16_t fill) {
    AssignFill(contour, fill);
    for (SHAPE_CONTOUR* c = contour->child; c; c = c->next) {
        if (!(c->contourFlags & CONTOUR_POSITIVE))
            AssignFill(c, fill);
    }
}

void ShapeChangeFill(SHAPE* shape, uint16_t from, uint16_t to) {
    SHAPE_CONTOUR_ITER iter;
    ShapeContourIterInit(&iter, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&iter)) {
        if ((c->fill & 0x7FFF) == (from & 0x7FFF))
            AssignFill(c, to == 0 ? 0 : uint16_t((to & 0x7FFF) | (c->fill & 0x8000)));
    }
}

int ShapeHasFill(SHAPE* shape) {
    if (!shape || shape->fillCount == 0)
        return 0;
    SHAPE_CONTOUR_ITER iter;
    ShapeContourIterInit(&iter, shape);
    while (SHAPE_CONTOUR* c = ShapeContourIterNext(&iter)) {
        if ((c->contourFlags & CONTOUR_POSITIVE) && (c->fill & 0x7FFF))
            return 1;
    }
    return 0;
}

int ShapeContourMakePath(SHAPE_CONTOUR* contour, PATH* path) {
    int status = 0;
    ForEachHalf(contour, [&](SHAPE_EDGE_HALF* h) {
        if (status < 0)
            return;
        CURVE c;
        HalfDirectedCurve(h, &c);
        CurveShift(&c, -8, &c);
        status = PathAddCurve(path, &c, 0);
    });
    return status;
}

namespace {

// Links the nearest pair of vertices between the connected part and each hole, nearest hole first.
void MakeBridges(SHAPE_CONTOUR* contour) {
    std::vector<SHAPE_CONTOUR*> holes;
    for (SHAPE_CONTOUR* c = contour->child; c; c = c->next) {
        if (!(c->contourFlags & CONTOUR_DEGENERATE))
            holes.push_back(c);
    }
    std::vector<SHAPE_EDGE_HALF*> connected;
    ForEachHalf(contour, [&](SHAPE_EDGE_HALF* h) {
        h->halfFlags &= ~kBridgeEnd;
        connected.push_back(h);
    });
    while (!holes.empty()) {
        int64_t best = INT64_MAX;
        size_t bestHole = 0;
        SHAPE_EDGE_HALF* from = nullptr;
        SHAPE_EDGE_HALF* to = nullptr;
        for (size_t i = 0; i < holes.size(); ++i) {
            ForEachHalf(holes[i], [&](SHAPE_EDGE_HALF* h) {
                if (h->halfFlags & kBridgeEnd)
                    return;
                for (SHAPE_EDGE_HALF* c : connected) {
                    if (c->halfFlags & kBridgeEnd)
                        continue;
                    const int64_t dx = int64_t(c->vertex->pos.x) - h->vertex->pos.x;
                    const int64_t dy = int64_t(c->vertex->pos.y) - h->vertex->pos.y;
                    const int64_t d = dx * dx + dy * dy;
                    if (d < best) {
                        best = d;
                        bestHole = i;
                        from = c;
                        to = h;
                    }
                }
            });
        }
        if (!from)
            break;
        from->link = to;
        to->link = from;
        from->halfFlags |= kBridgeEnd;
        to->halfFlags |= kBridgeEnd;
        ForEachHalf(holes[bestHole], [&](SHAPE_EDGE_HALF* h) { connected.push_back(h); });
        holes.erase(holes.begin() + std::ptrdiff_t(bestHole));
    }
}

} // namespace

int ShapeContourMakeFill(SHAPE_CONTOUR* contour, PATH* path) {
    if (!(contour->contourFlags & CONTOUR_BRIDGED)) {
        if ((contour->contourFlags & CONTOUR_POSITIVE) && (contour->fill & 0x7FFF))
            MakeBridges(contour);
        contour->contourFlags |= CONTOUR_BRIDGED;
    }
    const uint32_t stamp = ++shapeTime;
    SHAPE_EDGE_HALF* h = contour->firstHalf;
    while (h && h->stamp != stamp) {
        h->stamp = stamp;
        CURVE c;
        HalfDirectedCurve(h, &c);
        CurveShift(&c, -8, &c);
        const int status = PathAddCurve(path, &c, 0);
        if (status < 0)
            return status;
        SHAPE_EDGE_HALF* next = ShapeContourNextHalf(h);
        h = next && next->link ? next->link : next;
    }
    return 0;
}

} // namespace edgegraph

#include "platform/toolbox/qd/Regions.h"

#include <cairo.h>

struct OpaqueRgnHandle {
    cairo_region_t* region;
};

namespace {

cairo_region_t* Of(RgnHandle rgn) {
    return rgn == nullptr ? nullptr : rgn->region;
}

// Replaces the destination's region, so that a destination may also be a source.
void Assign(RgnHandle dest, cairo_region_t* region) {
    if (dest == nullptr) {
        cairo_region_destroy(region);
        return;
    }
    cairo_region_destroy(dest->region);
    dest->region = region;
}

cairo_region_t* CopyOf(RgnHandle rgn) {
    return rgn == nullptr ? cairo_region_create() : cairo_region_copy(rgn->region);
}

} // namespace

RgnHandle NewRgn() {
    return new OpaqueRgnHandle{cairo_region_create()};
}

void DisposeRgn(RgnHandle rgn) {
    if (rgn != nullptr) {
        cairo_region_destroy(rgn->region);
        delete rgn;
    }
}

void SetEmptyRgn(RgnHandle rgn) {
    Assign(rgn, cairo_region_create());
}

void RectRgn(RgnHandle rgn, const Rect* rect) {
    if (rect == nullptr || rect->bottom <= rect->top || rect->right <= rect->left) {
        SetEmptyRgn(rgn);
        return;
    }
    const cairo_rectangle_int_t r{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
    Assign(rgn, cairo_region_create_rectangle(&r));
}

void CopyRgn(RgnHandle source, RgnHandle dest) {
    Assign(dest, CopyOf(source));
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dest) {
    if (b == nullptr) {
        SetEmptyRgn(dest);
        return;
    }
    cairo_region_t* result = CopyOf(a);
    cairo_region_intersect(result, b->region);
    Assign(dest, result);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dest) {
    cairo_region_t* result = CopyOf(a);
    if (b != nullptr)
        cairo_region_union(result, b->region);
    Assign(dest, result);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dest) {
    cairo_region_t* result = CopyOf(a);
    if (b != nullptr)
        cairo_region_subtract(result, b->region);
    Assign(dest, result);
}

void OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv) {
    if (rgn != nullptr)
        cairo_region_translate(rgn->region, dh, dv);
}

bool EmptyRgn(RgnHandle rgn) {
    return rgn == nullptr || cairo_region_is_empty(rgn->region);
}

bool PtInRgn(Point pt, RgnHandle rgn) {
    return rgn != nullptr && cairo_region_contains_point(rgn->region, pt.h, pt.v);
}

bool EqualRgn(RgnHandle a, RgnHandle b) {
    if (a == nullptr || b == nullptr)
        return EmptyRgn(a) && EmptyRgn(b);
    return cairo_region_equal(a->region, b->region);
}

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds) {
    *bounds = Rect{0, 0, 0, 0};
    if (!EmptyRgn(rgn)) {
        cairo_rectangle_int_t r;
        cairo_region_get_extents(Of(rgn), &r);
        *bounds = Rect{int16_t(r.y), int16_t(r.x), int16_t(r.y + r.height), int16_t(r.x + r.width)};
    }
    return bounds;
}

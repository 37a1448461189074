#include "model/objects/CPicUpdate.h"

#include <algorithm>

namespace {

void Normalize(tagRECT& r) {
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}

bool IsEmptyRect(const tagRECT& r) {
    return !(r.left < r.right && r.top < r.bottom);
}

} // namespace

void CPicRegion::Clear() {
    rect = tagRECT{0, 0, 0, 0};
}

void CPicRegion::Add(SRECT* r) {
    if (!r)
        return;
    tagRECT added;
    SRectToRect(r, &added, 1);
    Normalize(added);
    if (!IsEmpty()) {
        if (IsEmptyRect(added))
            return;
        rect.left = std::min(rect.left, added.left);
        rect.top = std::min(rect.top, added.top);
        rect.right = std::max(rect.right, added.right);
        rect.bottom = std::max(rect.bottom, added.bottom);
    } else {
        rect = added;
    }
}

void CPicRegion::Add(CPicRegion* other) {
    if (!other)
        return;
    tagRECT added = other->rect;
    Normalize(added);
    if (IsEmptyRect(added))
        return;
    if (IsEmpty()) {
        rect = added;
        return;
    }
    rect.left = std::min(rect.left, added.left);
    rect.top = std::min(rect.top, added.top);
    rect.right = std::max(rect.right, added.right);
    rect.bottom = std::max(rect.bottom, added.bottom);
}

void CPicRegion::Transform(MATRIX* m) {
    SRECT r;
    RectToSRect(&rect, &r);
    MatrixTransformRect(m, &r, &r);
    SRectToRect(&r, &rect, 1);
}

void CPicUpdate::Clear() {
    CPicRegion::Clear();
    firstFrame = 0;
    lastFrame = 0;
    changeFlags = 0;
    empty = 1;
}

void CPicUpdate::AddRange(int first, int last) {
    if (empty) {
        firstFrame = first;
        lastFrame = last;
    } else {
        firstFrame = std::min(firstFrame, first);
        lastFrame = std::max(lastFrame, last);
    }
    empty = 0;
}

void CPicUpdate::Add(SRECT* r) {
    if (!r || RectIsEmpty(r))
        return;
    firstFrame = 0;
    lastFrame = 16000;
    CPicRegion::Add(r);
    empty = 0;
}

void CPicUpdate::Add(CPicRegion* other) {
    CPicRegion::Add(other);
}

void CPicUpdate::Add(SRECT* r, int first, int last) {
    if (!r || RectIsEmpty(r))
        return;
    AddRange(first, last);
    CPicRegion::Add(r);
}

void CPicUpdate::Add(CPicBounds* bounds) {
    if (bounds)
        Add(&bounds->rect, bounds->firstFrame, bounds->lastFrame);
}

void CPicUpdate::Add(CPicUpdate* other) {
    if (!other)
        return;
    if (!other->empty) {
        AddRange(other->firstFrame, other->lastFrame);
        CPicRegion::Add(static_cast<CPicRegion*>(other));
    }
    changeFlags |= other->changeFlags;
}

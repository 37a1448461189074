#include "model/objects/CPicBounds.h"

void CPicBounds::SetEmpty() {
    RectSetEmpty(&rect);
    firstFrame = 0;
    lastFrame = 0;
    withStrokes = 1;
    reserved = 0;
    nonEmptyOnly = 0;
    windowFirst = -16000;
    windowLast = 16000;
}

void CPicBounds::Add(SRECT* r) {
    if (!r || RectIsEmpty(r))
        return;
    RectUnion(&rect, r, &rect);
    firstFrame = windowFirst;
    lastFrame = windowLast;
}

void CPicBounds::Add(SRECT* r, int first, int last) {
    if (!r || RectIsEmpty(r))
        return;
    if (nonEmptyOnly && (r->xmin == r->xmax || r->ymin == r->ymax))
        return;
    const int clippedFirst = first > windowFirst ? first : windowFirst;
    const int clippedLast = last < windowLast ? last : windowLast;
    if (clippedLast < clippedFirst)
        return;
    if (IsEmpty()) {
        firstFrame = clippedFirst;
        lastFrame = clippedLast;
    } else {
        if (clippedFirst < firstFrame)
            firstFrame = clippedFirst;
        if (clippedLast > lastFrame)
            lastFrame = clippedLast;
    }
    RectUnion(&rect, r, &rect);
}

void CPicBounds::Add(CPicBounds* other) {
    if (other)
        Add(&other->rect, other->firstFrame, other->lastFrame);
}

void CPicBounds::OffsetFrame(int offset) {
    firstFrame += offset;
    lastFrame += offset;
    windowFirst += offset;
    windowLast += offset;
}

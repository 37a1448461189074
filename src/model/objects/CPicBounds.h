#pragma once

#include "raster/Geometry.h"

#include <cstdint>

// A bounding rectangle together with the frames over which it holds, filled by the recursive
// bounds queries of the object tree.
class CPicBounds {
public:
    CPicBounds() { SetEmpty(); }

    void SetEmpty();
    // A non-empty rectangle is united in and the frame range becomes the window.
    void Add(SRECT* r);
    // A rectangle holding over frames first..last, clipped to the window.
    void Add(SRECT* r, int first, int last);
    void Add(CPicBounds* other);
    void OffsetFrame(int offset);

    bool IsEmpty() const { return rect.xmin == kEmptyRect; }

    SRECT rect;
    int32_t firstFrame;
    int32_t lastFrame;
    // When 0, shapes add their geometry without line widths and no centre point is added.
    int32_t withStrokes;
    int32_t reserved;
    // When set, rectangles of zero size and centre points are not added.
    int32_t nonEmptyOnly;
    int32_t windowFirst;
    int32_t windowLast;
};

#pragma once

#include "model/objects/CPicBounds.h"
#include "raster/Geometry.h"

#include <cstdint>

// An area to redraw, kept as a Windows-style rectangle [twips]; all four 0 is empty.
class CPicRegion {
public:
    CPicRegion() = default;
    virtual ~CPicRegion() = default;
    CPicRegion(const CPicRegion&) = default;
    CPicRegion& operator=(const CPicRegion&) = default;

    virtual void Clear();
    virtual void Add(SRECT* r);
    virtual void Add(CPicRegion* other);

    tagRECT GetBounds() const { return rect; }
    bool IsEmpty() const { return !(rect.left < rect.right && rect.top < rect.bottom); }
    // The bounding box of the region mapped by the matrix.
    void Transform(MATRIX* m);

    tagRECT rect{0, 0, 0, 0};
};

// A region plus the frames to redraw and the change flags merged from every contributor.
class CPicUpdate : public CPicRegion {
public:
    CPicUpdate() = default;

    void Clear() override;
    // A non-empty rectangle widens the range to the whole timeline.
    void Add(SRECT* r) override;
    void Add(CPicRegion* other) override;
    virtual void Add(SRECT* r, int first, int last);
    virtual void Add(CPicBounds* bounds);
    virtual void Add(CPicUpdate* other);

    void AddRange(int first, int last);

    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    uint16_t changeFlags = 0;
    int16_t empty = 1;
};

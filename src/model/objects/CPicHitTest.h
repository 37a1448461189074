#pragma once

#include "raster/Geometry.h"
#include "raster/RColor.h"

#include <cstdint>

class CPicObj;

// A hit-test point and its tolerances [twips], carried down the tree in each object's own
// coordinates; derived tests add what they report back.
class CPicHitTest {
public:
    CPicHitTest() = default;
    CPicHitTest(const SPOINT& p, int32_t tol1, int32_t tol2) : pt(p), tolerance1(tol1), tolerance2(tol2) {}
    virtual ~CPicHitTest() = default;
    CPicHitTest(const CPicHitTest&) = default;
    CPicHitTest& operator=(const CPicHitTest&) = default;

    // Brings the test into the coordinates of a child whose matrix is m.
    void InverseTransform(MATRIX* m);

    SPOINT pt{0, 0};
    int32_t tolerance1 = 0;
    int32_t tolerance2 = 0;
    int32_t reserved = 0;
    // What the derived tests look for.
    int32_t mode = 0;
    // The object found, filled by the containers that report one.
    CPicObj* hitObj = nullptr;
    // Asks for the colour under the point; a found colour is never all zero.
    bool wantsColor = false;
    bool colorFound = false;
    SRGB color{0, 0, 0, 0};
    // Primitive handles count as hits.
    bool acceptsHandles = false;
};

#pragma once

#include "framework/objects/WinDef.h"
#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>

class CSize : public tagSIZE {
public:
    CSize() : tagSIZE{0, 0} {}
    CSize(int32_t cx, int32_t cy) : tagSIZE{cx, cy} {}
};

class CPoint : public tagPOINT {
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int32_t x, int32_t y) : tagPOINT{x, y} {}
};

// Half-open: right and bottom lie outside.
class CRect : public tagRECT {
public:
    // The four values are left unset, as callers fill them right away.
    CRect() {}
    CRect(int32_t l, int32_t t, int32_t r, int32_t b) : tagRECT{l, t, r, b} {}

    void SetRectEmpty() { left = top = right = bottom = 0; }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }

    // The toolbox rectangle (top, left, bottom, right); each value truncated to 16 bits.
    void ToMacRect(Rect* rect) const {
        *rect = Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
    }
};

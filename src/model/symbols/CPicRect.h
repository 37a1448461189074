#pragma once

#include "model/objects/CPicShape.h"

// The rectangle primitive: its control points are the corners and side middles of its outline.
// FIXME: corner radii and interactive resizing arrive with the drawing tools.
class CPicRect : public CPicShape {
    DECLARE_SERIAL(CPicRect)

public:
    explicit CPicRect(int recordUndo = 1);

    void Serialize(CArchive& ar) override;
    bool IsPicRect() const override { return true; }
    int GetPrimitiveControlPts(SPOINT* out) override;
    // The primitive's outline in its own coordinates.
    void SetRect(const SRECT& r);

protected:
    SRECT m_rect;
};

// The oval primitive.
class CPicOval : public CPicRect {
    DECLARE_SERIAL(CPicOval)

public:
    explicit CPicOval(int recordUndo = 1);

    bool IsPicRect() const override { return false; }
    bool IsPicOval() const override { return true; }
};

#include "model/symbols/CPicRect.h"

#include "framework/archive/CArchive.h"

IMPLEMENT_SERIAL(CPicRect, CPicShape, 1)
IMPLEMENT_SERIAL(CPicOval, CPicRect, 1)

CPicRect::CPicRect(int recordUndo) : CPicShape(recordUndo) {
    SetDrawingObjectKind(4);
    RectSetEmpty(&m_rect);
}

void CPicRect::SetRect(const SRECT& r) {
    m_rect = r;
    ShapeInit(&m_shape, nullptr);
    SHAPE_FILL fill;
    const int fillIndex = ShapeFindFill(&m_shape, fill);
    const SPOINT corners[4] = {{r.xmin, r.ymin}, {r.xmax, r.ymin}, {r.xmax, r.ymax}, {r.xmin, r.ymax}};
    for (int i = 0; i < 4; ++i) {
        CURVE c;
        CurveSetLine(&corners[i], &corners[(i + 1) % 4], &c);
        ShapeAddEdge(&m_shape, c, 0, fillIndex, 0);
    }
    m_boundsValid = 0;
}

void CPicRect::Serialize(CArchive& ar) {
    CPicShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_rect;
    else
        ar >> m_rect;
}

int CPicRect::GetPrimitiveControlPts(SPOINT* out) {
    if (RectIsEmpty(&m_rect))
        return 0;
    for (int i = 0; i < 8; ++i)
        RectGetPoint(&m_rect, i, &out[i]);
    return 8;
}

CPicOval::CPicOval(int recordUndo) : CPicRect(recordUndo) {
    SetDrawingObjectKind(2);
}

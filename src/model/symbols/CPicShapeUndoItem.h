#pragma once

#include "model/geometry/Shape.h"
#include "model/objects/CUndoItem.h"
#include "raster/Geometry.h"

class CPicShape;

// A shape's matrix and geometry as they were before the first change of a transaction.
// FIXME: the envelope and the pen tool's refresh join with the envelope tool.
class CPicShapeUndoItem : public CUndoItem {
public:
    explicit CPicShapeUndoItem(CPicShape* shape);

    // Lets the shape record its current state first, so that the inverse step exists.
    void Apply() override;

private:
    CPicShape* m_pShape;
    MATRIX m_matrix;
    SHAPE m_shape;
};

#include "model/symbols/CPicShapeUndoItem.h"

#include "app/stage/CStagePlayerManager.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CPicShape.h"

CPicShapeUndoItem::CPicShapeUndoItem(CPicShape* shape)
    : m_pShape(shape), m_matrix(shape->m_matrix), m_shape(shape->m_shape) {
    m_shape.changeCallback = nullptr;
    m_shape.callbackData = nullptr;
}

void CPicShapeUndoItem::Apply() {
    m_pShape->SaveUndo();
    if (!MatrixEqual(&m_matrix, &m_pShape->m_matrix, 0)) {
        m_pShape->Invalidate(CPicObj::kInvalSelf);
        m_pShape->m_matrix = m_matrix;
        if (CZadozuDoc* doc = m_pShape->OwnerDoc())
            doc->GetStagePlayerManager()->CacheChangedObjects(m_pShape, true);
    }
    // The whole old and new geometry is redrawn.
    SHAPE& target = m_pShape->m_shape;
    ShapeInvalidateAll(&target);
    target.edges = m_shape.edges;
    target.lines = m_shape.lines;
    target.fills = m_shape.fills;
    ShapeTouch(&target);
    ShapeInvalidateAll(&target);
    m_pShape->m_boundsValid = 0;
}

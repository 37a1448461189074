#include "model/symbols/CPicQSObj.h"

IMPLEMENT_SERIAL(CPicQSObj, CPicObj, 1)
IMPLEMENT_SERIAL(CPicKLXText, CPicObj, 1)

CPicQSObj::CPicQSObj() {
    MatrixIdentity(&m_qsMatrix);
    m_opaqueChildren = 1;
}

int CPicQSObj::GetMatrix(MATRIX* out) {
    *out = m_qsMatrix;
    return 1;
}

int CPicQSObj::SetMatrix(MATRIX* m) {
    if (!m || MatrixEqual(m, &m_qsMatrix, 0))
        return 0;
    Invalidate(kInvalSelf);
    SaveUndo(kUndoChanged);
    m_qsMatrix = *m;
    return 1;
}

void CPicQSObj::AddCPicQSObjToVector(CPicObj* obj, TVectorOfPicObj& list) {
    if (obj && obj->IsPicQSObj())
        list.Add(obj);
}

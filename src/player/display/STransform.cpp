#include "player/display/STransform.h"

void STransform::Clear() {
    MatrixIdentity(&matrix);
    cxform.Clear();
}

void STransform::Concat(const STransform* child) {
    MATRIX m;
    MatrixConcat(&child->matrix, &matrix, &m);
    matrix = m;
    cxform.Concat(child->cxform);
}

bool Equal(const STransform* a, const STransform* b) {
    return MatrixEqual(&a->matrix, &b->matrix, 0) && Equal(a->cxform, b->cxform);
}

PlaceInfo::PlaceInfo() {
    MatrixIdentity(&matrix);
    cxform.Clear();
}

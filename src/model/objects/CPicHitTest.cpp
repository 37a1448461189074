#include "model/objects/CPicHitTest.h"

void CPicHitTest::InverseTransform(MATRIX* m) {
    MATRIX inverse;
    MatrixInvert(m, &inverse);
    MatrixTransformPoint(&inverse, &pt, &pt);
    tolerance1 = MatrixTransformThickness(&inverse, tolerance1);
    tolerance2 = MatrixTransformThickness(&inverse, tolerance2);
}

#include "ui/color/CColorManager.h"

#include "model/objects/CPicShape.h"

void CColorManager::GetShapeSelectedStroke(CPicShape* shape, SHAPE_LINE* line, bool) {
    if (!shape || !line)
        return;
    const SHAPE* geometry = shape->GetShape();
    const SHAPE_EDGE* found = nullptr;
    for (const SHAPE_EDGE& e : geometry->edges) {
        if (!(e.line & 0x7FFF))
            continue;
        if (e.selected) {
            found = &e;
            break;
        }
        if (!found)
            found = &e;
    }
    if (found)
        ShapeGetLine(geometry, found->line & 0x7FFF, line);
}

#pragma once

struct SHAPE_LINE;
class CPicShape;

// The colour state of the tools and panels.
// FIXME: swatches and the panels' current colours arrive with the colour model.
class CColorManager {
public:
    // The stroke that applies to the shape's selection: the line style of its first selected
    // stroked edge, else of its first stroked edge; unchanged when it has no strokes.
    static void GetShapeSelectedStroke(CPicShape* shape, SHAPE_LINE* line, bool);
};

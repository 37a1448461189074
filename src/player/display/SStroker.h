#pragma once

#include "player/display/SShapeParser.h"
#include "raster/Curve.h"

#include <cstdint>

class DisplayList;
struct REdge;
struct RColor;

// Outlines one stroke path at a time into closed contours filled with the non-zero winding
// rule. Strokes up to 3 units wide are offset copies of the centre line by whole units, so thin
// lines keep exact pixel rows; thicker ones get round joins and caps.
class SStroker {
public:
    REdgeAdder adder;
    int minWidth = 1;
    int strokeWidth = 0; // [device units]
    bool thick = false;
    bool started = false;
    SPOINT firstLeft{}, firstCentre{}, firstRight{};
    SPOINT lastLeft{}, lastCentre{}, lastRight{};

    SStroker(DisplayList* display, REdge** edges);

    void BeginStroke(int width, RColor* color);
    void AddStrokeCurve(const CURVE* curve);
    void EndStroke();

    void StrokeThinLine(const CURVE* curve);
    void StrokeThinCurve(const CURVE* curve, int level);
    void StrokeThickCurve(const CURVE* curve);
    void StrokeJoin(const SPOINT* p1, const SPOINT* p2, const SPOINT* centre);
    void AddEdge(const SPOINT* p1, const SPOINT* p2);

private:
    void SnapToPixels(CURVE* c) const;
    // Records or joins the sides of a segment that starts at (left, centre, right) and ends at the end
    // points.
    void Link(const SPOINT& left0, const SPOINT& centre0, const SPOINT& right0, const SPOINT& left1,
              const SPOINT& centre1, const SPOINT& right1);
};

#pragma once

#include "model/geometry/Path.h"
#include "model/geometry/ShapeEdgeGraph.h"
#include "utility/collections/ChunkAlloc.h"

#include <cstdint>

namespace edgegraph {

// The closed paths of a drawing, kept to decide which faces of the shape they were merged into lie
// inside them.
class PathFiller {
public:
    PathFiller();
    ~PathFiller();
    PathFiller(const PathFiller&) = delete;
    PathFiller& operator=(const PathFiller&) = delete;

    // Keeps the path's pieces [twips]; a piece that cannot be stored is skipped.
    int AddPath(const PATH* path);
    // Inside the stored paths [shape units], by the even-odd or the non-zero rule.
    int PointIn(const SPOINT* pt) const;
    // Fills every positive contour whose sample point lies inside the stored paths.
    void FillShape(SHAPE* shape, uint16_t fill);

    int evenOdd = 1;

private:
    struct Node {
        Node* next;
        CURVE curve;
    };
    ChunkAlloc m_pool;
    Node* m_head = nullptr;
};

// Fills the positive contours at nesting depths 2, 3, 6, 7, ... (touching 0), or those touching a
// top-level contour.
int ShapePathFill(SHAPE* shape, uint16_t fill, int touching);
// Deletes selected dangling chains no longer than maxTwips; 0 does nothing.
int ShapeTrimLoose(SHAPE* shape, int32_t maxTwips);

} // namespace edgegraph

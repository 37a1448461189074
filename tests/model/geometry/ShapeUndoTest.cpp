#include "model/geometry/ShapeUndo.h"
#include "model/geometry/ShapeValidator.h"
#include "model/objects/CUndoTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace edgegraph;

namespace {

using EdgeDump = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int, int, int, int, int>;

std::vector<EdgeDump> Dump(SHAPE* shape) {
    std::vector<EdgeDump> out;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        const CURVE& c = e->curve;
        out.emplace_back(c.anchor1.x, c.anchor1.y, c.control.x, c.control.y, c.anchor2.x, c.anchor2.y,
                         e->lineStyle, e->half[0].fill, e->half[1].fill, e->stamp[0], e->stamp[1]);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Restored edges carry the undone epoch on the reverse side, which is how the reverse record finds
// them; comparisons of edge sets leave that stamp out.
std::vector<EdgeDump> WithoutReverseStamp(std::vector<EdgeDump> dump) {
    for (auto& e : dump)
        std::get<10>(e) = 0;
    std::sort(dump.begin(), dump.end());
    return dump;
}

SHAPE_EDGE* AddLine(SHAPE* shape, SPOINT a, SPOINT b, uint16_t fill) {
    CURVE c;
    CurveSetLine(&a, &b, &c);
    SHAPE_EDGE* e = nullptr;
    EXPECT_EQ(ShapeEdgeCreate(&c, &e), 0);
    e->half[0].fill = fill;
    EXPECT_EQ(ShapeMergeSplitEdge(shape, e), 0);
    return e;
}

class ShapeUndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ShapeInit(&m_shape, nullptr), 0);
        m_square[0] = AddLine(&m_shape, {0, 0}, {25600, 0}, 1);
        m_square[1] = AddLine(&m_shape, {25600, 0}, {25600, 25600}, 1);
        m_square[2] = AddLine(&m_shape, {25600, 25600}, {0, 25600}, 1);
        m_square[3] = AddLine(&m_shape, {0, 25600}, {0, 0}, 1);
        EndEpoch();
    }
    void TearDown() override { CUndoTransaction::m_undoDisabled = 0; }

    void EndEpoch() {
        SRECT update;
        ShapeCalcUpdate(&m_shape, &update);
    }
    // Applies a record while a new one collects the reverse, and hands the reverse back.
    void Apply(SHAPE_UNDO* record, SHAPE_UNDO* reverse) {
        ShapeUndoInit(reverse, &m_shape);
        reverse->side = record->side ? 0 : 1;
        ASSERT_EQ(ShapeUndoApply(record), 0);
        EndEpoch();
        EXPECT_TRUE(ShapeIsValid(&m_shape));
    }

    SHAPE m_shape;
    SHAPE_EDGE* m_square[4] = {};
};

} // namespace

TEST_F(ShapeUndoTest, UndoingAnAddFreesTheEdge) {
    const auto before = Dump(&m_shape);
    SHAPE_UNDO edit;
    ShapeUndoInit(&edit, &m_shape);
    AddLine(&m_shape, {0, 0}, {25600, 25600}, 0);
    EndEpoch();
    EXPECT_EQ(m_shape.edgeCount, 5);
    EXPECT_EQ(edit.chunks, nullptr); // adding saves nothing

    SHAPE_UNDO redo;
    Apply(&edit, &redo);
    EXPECT_EQ(m_shape.edgeCount, 4);
    EXPECT_EQ(Dump(&m_shape), before);
    ShapeUndoFree(&edit);
    ShapeUndoFree(&redo);
}

TEST_F(ShapeUndoTest, EditUndoRedoGivesBackTheSameEdges) {
    const auto original = Dump(&m_shape);
    SHAPE_UNDO edit;
    ShapeUndoInit(&edit, &m_shape);
    const int16_t epoch = m_shape.undoStamp;
    // Recolour one side twice (saved once), remove another edge, add a new one.
    ShapeEdgeChange(&m_shape, m_square[0]);
    m_square[0]->half[0].fill = 7;
    ShapeEdgeChange(&m_shape, m_square[0]);
    m_square[0]->half[0].fill = 9;
    ShapeEdgeFree(&m_shape, m_square[2]);
    AddLine(&m_shape, {25600, 25600}, {0, 25600}, 3);
    EndEpoch();
    ASSERT_NE(edit.chunks, nullptr);
    EXPECT_EQ(m_square[0]->stamp[0], epoch);
    const auto edited = Dump(&m_shape);

    SHAPE_UNDO redo;
    Apply(&edit, &redo);
    EXPECT_EQ(WithoutReverseStamp(Dump(&m_shape)), original); // the old edges with their old stamps

    SHAPE_UNDO again;
    Apply(&redo, &again);
    EXPECT_EQ(WithoutReverseStamp(Dump(&m_shape)), WithoutReverseStamp(edited));
    ShapeUndoFree(&edit);
    ShapeUndoFree(&redo);
    ShapeUndoFree(&again);
}

TEST_F(ShapeUndoTest, NothingIsSavedWhileUndoIsDisabled) {
    CUndoTransaction::m_undoDisabled = 1;
    SHAPE_UNDO edit;
    ShapeUndoInit(&edit, &m_shape);
    const int16_t stamp = m_square[1]->stamp[0];
    ShapeEdgeChange(&m_shape, m_square[1]);
    m_square[1]->half[1].fill = 4;
    EndEpoch();
    EXPECT_EQ(edit.chunks, nullptr);
    EXPECT_EQ(m_square[1]->stamp[0], stamp);
    ShapeUndoFree(&edit);
}

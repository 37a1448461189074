#include "model/geometry/ShapeStyles.h"
#include "model/media/CMediaElem.h"
#include "utility/collections/SAlloc.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace edgegraph;

namespace {

SHAPE_FILL Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    SHAPE_FILL f{};
    f.color = {r, g, b, a};
    return f;
}

SHAPE_LINE Line(int16_t width, SRGB color) {
    SHAPE_LINE l{};
    l.width = width;
    l.caps = l.joins = 1;
    l.miterLimit = 768;
    l.fill.color = color;
    return l;
}

class ShapeStylesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ShapeInit(&m_a, nullptr), 0);
        ASSERT_EQ(ShapeInit(&m_b, nullptr), 0);
    }
    SHAPE m_a;
    SHAPE m_b;
};

} // namespace

TEST_F(ShapeStylesTest, FindingFillsAndLines) {
    const SHAPE_FILL none = Solid(0, 0, 0, 0);
    EXPECT_EQ(ShapeFindFill(&m_a, &none), 0);
    EXPECT_EQ(m_a.fillCount, 0);
    const SHAPE_FILL black = Solid(0, 0, 0, 255);
    EXPECT_EQ(ShapeFindFill(&m_a, &black), 1);
    const SHAPE_FILL red = Solid(255, 0, 0, 255);
    EXPECT_EQ(ShapeFindFill(&m_a, &red), 2);
    EXPECT_EQ(m_a.lastFill, 2);
    EXPECT_EQ(ShapeFindFill(&m_a, &black), 1);
    EXPECT_EQ(m_a.lastFill, 1);
    EXPECT_EQ(ShapeFindFill(&m_a, &black), 1);
    EXPECT_EQ(m_a.fillCount, 2);

    const SHAPE_LINE thin = Line(0, {0, 0, 0, 255});
    EXPECT_EQ(ShapeFindLine(&m_a, &thin), 0);
    const SHAPE_LINE invisible = Line(20, {0, 0, 0, 0});
    EXPECT_EQ(ShapeFindLine(&m_a, &invisible), 0);
    const SHAPE_LINE hair = Line(1, {0, 0, 0, 255});
    EXPECT_EQ(ShapeFindLine(&m_a, &hair), 1);
    EXPECT_EQ(ShapeFindLine(&m_a, &hair), 1);
    EXPECT_EQ(m_a.lineCount, 1);
}

TEST_F(ShapeStylesTest, EqualityLooksOnlyAtWhatAStyleUses) {
    SHAPE_FILL g1 = Solid(1, 2, 3, 255);
    g1.fillType = 0x10;
    g1.ramp.nColors = 2;
    g1.ramp.ratios[1] = 255;
    SHAPE_FILL g2 = g1;
    g2.ramp.colors[5] = {9, 9, 9, 9}; // beyond the entry count
    EXPECT_EQ(ShapeFillEqual(&g1, &g2), 1);
    g2.ramp.colors[1] = {9, 9, 9, 9};
    EXPECT_EQ(ShapeFillEqual(&g1, &g2), 0);

    // A solid fill ignores its matrix; ShapeColorEqual also ignores the flag bytes.
    SHAPE_FILL s1 = Solid(5, 5, 5, 255), s2 = s1;
    s2.matrix.tx = 100;
    EXPECT_EQ(ShapeFillEqual(&s1, &s2), 1);
    s2.fillFlags = 0x04;
    EXPECT_EQ(ShapeFillEqual(&s1, &s2), 0);
    EXPECT_EQ(ShapeColorEqual(&s1, &s2), 1);

    SHAPE_LINE solid1 = Line(20, {0, 0, 0, 255}), solid2 = solid1;
    solid2.param[2] = 7; // solid lines have no parameters
    EXPECT_EQ(ShapeLineEqual(&solid1, &solid2), 1);
    solid1.lineType = solid2.lineType = 1;
    EXPECT_EQ(ShapeLineEqual(&solid1, &solid2), 0);
}

TEST_F(ShapeStylesTest, MappingKeepsSelectionReservedIndicesAndUninterpretedFlags) {
    for (uint8_t i = 1; i <= 6; ++i) {
        const SHAPE_FILL f = Solid(i, 0, 0, 255);
        ShapeFindFill(&m_b, &f);
    }
    SHAPE_FILL special = Solid(3, 0, 0, 255);
    special.fillFlags = 0x04;
    ASSERT_EQ(ShapeFindFill(&m_b, &special), 7);
    for (uint8_t i = 1; i <= 2; ++i) {
        const SHAPE_FILL f = Solid(100 + i, 0, 0, 255);
        ShapeFindFill(&m_a, &f);
    }
    ASSERT_EQ(ShapeFindFill(&m_a, &special), 3);
    EXPECT_EQ(ShapeMapFill(&m_a, 0x8003, &m_b), 0x8007);
    EXPECT_EQ(ShapeMapFill(&m_a, 0x7FF1, &m_b), 0x7FF1);
    EXPECT_EQ(ShapeMapFill(&m_a, 0xFFF1, &m_b), 0xFFF1);
    EXPECT_EQ(ShapeMapFill(&m_a, 0, &m_b), 0);
    EXPECT_EQ(ShapeMapFill(&m_a, 1, &m_b), 8); // appended

    SHAPE_LINE marked = Line(20, {0, 0, 255, 255});
    marked.lineFlags = 0x30;
    const int index = ShapeFindLine(&m_a, &marked);
    const int mapped = ShapeMapLine(&m_a, index, &m_b);
    SHAPE_LINE copy;
    ShapeGetLine(&m_b, mapped, &copy);
    EXPECT_EQ(copy.lineFlags, 0x30);
    const SHAPE_LINE plain = Line(20, {0, 0, 255, 255});
    EXPECT_NE(ShapeFindLine(&m_b, &plain), mapped);
}

TEST_F(ShapeStylesTest, AFullTableRefusesNewEntriesBeforeTheReservedIndices) {
    ASSERT_EQ(SResize(kMaxStyleEntries * sizeof(SHAPE_FILL), &m_a.fills), 0);
    for (uint16_t i = 0; i < kMaxStyleEntries; ++i)
        m_a.fills[i] = Solid(uint8_t(i), uint8_t(i >> 8), 1, 255);
    m_a.fillCount = kMaxStyleEntries;
    const SHAPE_FILL fresh = Solid(1, 2, 3, 4);
    EXPECT_EQ(ShapeFindFill(&m_a, &fresh), 0);
    EXPECT_EQ(m_a.fillCount, kMaxStyleEntries);
    const SHAPE_FILL last = m_a.fills[kMaxStyleEntries - 1];
    EXPECT_EQ(ShapeFindFill(&m_a, &last), kMaxStyleEntries);
}

TEST_F(ShapeStylesTest, EachBitmapEntryHoldsOneReference) {
    CMediaElem bitmap;
    SHAPE_FILL tiled{};
    tiled.fillType = 0x40;
    tiled.media = &bitmap;
    SHAPE_FILL clipped = tiled;
    clipped.fillType = 0x41;
    EXPECT_EQ(ShapeFindFill(&m_a, &tiled), 1);
    EXPECT_EQ(ShapeFindFill(&m_a, &tiled), 1);
    EXPECT_EQ(ShapeFindFill(&m_a, &clipped), 2);
    EXPECT_EQ(bitmap.GetRefCount(), 2);
    ShapeFree(&m_a);
    EXPECT_EQ(bitmap.GetRefCount(), 0);
}

TEST_F(ShapeStylesTest, LineExtents) {
    struct Case {
        uint8_t type;
        int16_t width;
        int16_t param[6];
        int32_t extent;
    } cases[] = {
        {0, 40, {}, 20},
        {1, 41, {}, 20},
        {3, 40, {0, 3}, 180},
        {3, 40, {0, 0}, 20},
        {4, 20, {0, 0, 0}, 10 + 13},
        {4, 100, {2, 3, 0}, 50 + 50 + 50 * 3 / 4},
        {5, 10, {0, 0, 0, 2, 0, 3}, 10 + 5 + 15},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.type));
        SHAPE_LINE l{};
        l.lineType = k.type;
        l.width = k.width;
        std::copy(k.param, k.param + 6, l.param);
        EXPECT_EQ(ShapeLineExtent(&l), k.extent);
    }
}

TEST_F(ShapeStylesTest, StrokeOptionFlagsRoundTrip) {
    for (uint16_t flags = 0; flags < 0x100; ++flags) {
        if ((flags & 0x30) == 0x30 || (flags & 0xC0) == 0xC0 || (flags & 0x08))
            continue; // both join or both cap bits: the first wins
        SHAPE_LINE l{};
        ConvertFlagToLineParameter(&l, flags);
        EXPECT_EQ(ConvertLineParameterToFlag(&l), flags) << flags;
    }
    SHAPE_LINE l{};
    ConvertFlagToLineParameter(&l, 0x300);
    EXPECT_EQ(l.caps, 0); // bit 8 reads as no cap before bit 9's square
    ConvertFlagToLineParameter(&l, 0x200);
    EXPECT_EQ(l.caps, 2);
    l.pixelHinting = 1;
    ConvertFlagToLineParameter(&l, 0);
    EXPECT_EQ(l.pixelHinting, 1); // never cleared
}

TEST_F(ShapeStylesTest, EnhancedStylesAreFoundInTablesAndOnEdges) {
    SHAPE_LINE square = Line(20, {0, 0, 0, 255});
    square.caps = 2;
    ShapeFindLine(&m_a, &square);
    EXPECT_EQ(HasEnhancedStroke(&m_a, 0), 1);
    EXPECT_EQ(HasEnhancedStroke(&m_a, 1), 0); // no edge uses it
    int fill = -1, stroke = -1;
    GetEnhancedFillAndStroke(&m_a, &fill, &stroke, 1);
    EXPECT_EQ(stroke, 0);

    const SPOINT a{0, 0}, b{25600, 0};
    CURVE c;
    CurveSetLine(&a, &b, &c);
    SHAPE_EDGE* e = nullptr;
    ASSERT_EQ(ShapeEdgeCreate(&c, &e), 0);
    e->lineStyle = 1;
    SHAPE_FILL focal = Solid(1, 1, 1, 255);
    focal.fillType = 0x12;
    focal.focal = 20;
    e->half[0].fill = uint16_t(ShapeFindFill(&m_a, &focal));
    ASSERT_EQ(ShapeMergeSplitEdge(&m_a, e), 0);
    EXPECT_EQ(HasEnhancedStroke(&m_a, 1), 1);
    EXPECT_EQ(HasEnhancedFill(&m_a, 1), 1);
    GetEnhancedFillAndStroke(&m_a, &fill, &stroke, 1);
    EXPECT_EQ(fill, 1);
    EXPECT_EQ(stroke, 1);
    EXPECT_EQ(HasSpecialStroke(&m_a), 0);
    m_a.lines[0].lineType = 3;
    EXPECT_EQ(HasSpecialStroke(&m_a), 1);
}

#include "raster/BlendStack.h"
#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"
#include "raster/Curve.h"
#include "raster/RColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// A 32-bit target with a raster attached; edges are given in supersampled pixels.
class RasterFixture : public ::testing::Test {
protected:
    void Open(int width, int height, int factor = 1, const SRECT* clip = nullptr) {
        ASSERT_TRUE(m_bits.CreateBits(32, nullptr, width, height));
        ASSERT_TRUE(m_bits.LockBits());
        m_raster.Attach(&m_bits, nullptr, factor);
        m_raster.FillBackground(SRGB{255, 255, 255, 255});
        if (clip)
            m_raster.Attach(&m_bits, clip, factor);
    }

    void TearDown() override {
        for (RColor& c : m_colors)
            c.FreeCache();
        if (m_bits.lockCount)
            m_bits.UnlockBits();
    }

    uint32_t Pixel(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, m_bits.baseAddr + y * m_bits.rowBytes + 4 * (x + m_bits.pixelOffset), 4);
        return v;
    }

    // A solid colour, premultiplied from straight channels; alpha below 255 makes it transparent.
    RColor* Solid(uint32_t argb, uint16_t order = 0) {
        RColor& c = m_colors.emplace_back();
        c.SetUp(&m_raster);
        const uint32_t a = argb >> 24;
        const auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
        c.color = RGBI::FromChannels(pm((argb >> 16) & 255), pm((argb >> 8) & 255), pm(argb & 255), a);
        c.blendMode = a == 255 ? 0 : 1;
        c.orderKey = order;
        c.BuildCache();
        return &c;
    }

    REdge* Line(int x1, int y1, int x2, int y2, RColor* c1, uint8_t rule, RColor* c2 = nullptr) {
        REdge& e = m_edges.emplace_back();
        e = REdge{};
        const bool down = y1 < y2;
        e.anchor1x = static_cast<int16_t>(down ? x1 : x2);
        e.anchor1y = static_cast<int16_t>(down ? y1 : y2);
        e.anchor2x = static_cast<int16_t>(down ? x2 : x1);
        e.anchor2y = static_cast<int16_t>(down ? y2 : y1);
        e.controlx = static_cast<int16_t>((x1 + x2) / 2);
        e.controly = static_cast<int16_t>((y1 + y2) / 2);
        e.isLine = 1;
        e.fillRule = rule;
        e.dir = down ? 1 : -1;
        e.color1 = c1;
        e.color2 = c2;
        return &e;
    }

    // The vertical sides of an axis-aligned rectangle (horizontal sides add nothing), clockwise.
    REdge* Rect(int x0, int y0, int x1, int y1, RColor* c, uint8_t rule) {
        REdge* right = Line(x1, y0, x1, y1, c, rule);
        REdge* left = Line(x0, y1, x0, y0, c, rule);
        left->next = right;
        right->next = nullptr;
        return left;
    }

    CBitBuffer m_bits;
    CRaster m_raster;
    std::deque<RColor> m_colors;
    std::deque<REdge> m_edges;
};

using CRasterTest = RasterFixture;

TEST_F(CRasterTest, FillRulesOnOverlappingContours) {
    // Two same-direction squares of one colour overlapping in [6, 10) x [6, 10).
    struct Case {
        uint8_t rule;
        uint32_t overlap;
    };
    for (const Case& k : {Case{kEvenOddRule, kWhite}, Case{kWindingRule, kRed}}) {
        SCOPED_TRACE(k.rule);
        Open(16, 16);
        RColor* red = Solid(kRed);
        m_raster.AddEdges(Rect(2, 2, 10, 10, red, k.rule));
        m_raster.AddEdges(Rect(6, 6, 14, 14, red, k.rule));
        m_raster.PaintBits();
        EXPECT_EQ(Pixel(3, 3), kRed);
        EXPECT_EQ(Pixel(12, 12), kRed);
        EXPECT_EQ(Pixel(7, 7), k.overlap);
        EXPECT_EQ(Pixel(12, 3), kWhite);
        EXPECT_EQ(red->visibility, 0) << "every contour closes on its scanline";
        m_bits.UnlockBits();
        m_bits.FreeBits();
    }
}

TEST_F(CRasterTest, WindingCountsOppositeContoursAsHole) {
    Open(16, 16);
    RColor* red = Solid(kRed);
    m_raster.AddEdges(Rect(2, 2, 14, 14, red, kWindingRule));
    // Counter-clockwise inner contour: the count returns to 0 inside it.
    REdge* inner = Rect(5, 5, 9, 9, red, kWindingRule);
    std::swap(inner->dir, inner->next->dir);
    m_raster.AddEdges(inner);
    m_raster.PaintBits();
    EXPECT_EQ(Pixel(3, 7), kRed);
    EXPECT_EQ(Pixel(7, 7), kWhite);
    EXPECT_EQ(Pixel(11, 7), kRed);
}

TEST_F(CRasterTest, EdgeRuleFillsBothSidesOfSharedEdges) {
    Open(16, 4);
    RColor* red = Solid(kRed);
    RColor* blue = Solid(kBlue);
    REdge* left = Line(2, 0, 2, 4, red, kEdgeRule);
    REdge* mid = Line(7, 0, 7, 4, red, kEdgeRule, blue);
    REdge* right = Line(12, 0, 12, 4, blue, kEdgeRule);
    left->next = mid;
    mid->next = right;
    m_raster.AddEdges(left);
    m_raster.PaintBits();
    for (int x = 0; x < 16; x++) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Pixel(x, 1), x < 2 ? kWhite : x < 7 ? kRed : x < 12 ? kBlue : kWhite);
    }
}

TEST_F(CRasterTest, ObjectOrderDecidesStackingAndCountsObjects) {
    Open(16, 4);
    // The first object's colour claims a higher order within its object; the later object still wins.
    RColor* first = Solid(kRed, 0xFFFF);
    RColor* second = Solid(kGreen, 0);
    m_raster.AddEdges(Rect(0, 0, 10, 4, first, kEvenOddRule), first, nullptr, nullptr);
    EXPECT_EQ(m_raster.m_objectCounter, 0x10000u);
    m_raster.AddEdges(Rect(5, 0, 16, 4, second, kEvenOddRule), second, nullptr, nullptr);
    EXPECT_EQ(m_raster.m_objectCounter, 0x20000u);
    EXPECT_EQ(first->orderKey, 0x0000FFFFu);
    EXPECT_EQ(second->orderKey, 0x00010000u);
    m_raster.PaintBits();
    EXPECT_EQ(Pixel(2, 1), kRed);
    EXPECT_EQ(Pixel(7, 1), kGreen);
    EXPECT_EQ(Pixel(12, 1), kGreen);
    m_raster.BeginPaint();
    EXPECT_EQ(m_raster.m_objectCounter, 0u);
    EXPECT_EQ(m_raster.m_edgesPending, 0);
}

TEST_F(CRasterTest, TransparentColourCompositesOverWhatLiesBelow) {
    Open(16, 4);
    RColor* red = Solid(kRed, 1);
    RColor* halfBlue = Solid(0x800000FF, 2);
    m_raster.AddEdges(Rect(0, 0, 10, 4, red, kEvenOddRule));
    m_raster.AddEdges(Rect(5, 0, 16, 4, halfBlue, kEvenOddRule));
    m_raster.PaintBits();
    const auto near = [](uint32_t got, uint32_t want) {
        for (int s = 0; s < 32; s += 8) {
            if (std::abs(int((got >> s) & 255) - int((want >> s) & 255)) > 2)
                return false;
        }
        return true;
    };
    EXPECT_EQ(Pixel(2, 1), kRed);
    EXPECT_PRED2(near, Pixel(7, 1), 0xFF7F0080u);  // half blue over red
    EXPECT_PRED2(near, Pixel(12, 1), 0xFF7F7FFFu); // half blue over white
}

TEST_F(CRasterTest, BlendGroupGivesEachColourItsOwnStack) {
    Open(16, 4);
    RColor* red = Solid(kRed);
    m_raster.AddEdges(Rect(0, 0, 10, 4, red, kEvenOddRule), red, nullptr, nullptr);
    RColor* blue = Solid(kBlue);
    RColor* blue2 = Solid(kBlue);
    blue->nextColor = blue2;
    BlendStack stack;
    stack.levelCount = 1;
    stack.modes[0] = blendMultiply;
    m_raster.AddEdges(Rect(5, 0, 16, 4, blue, kEvenOddRule), blue, nullptr, &stack);
    EXPECT_EQ(stack.ids[0], 1) << "the top level is stamped with the object number";
    ASSERT_EQ(stack.levelCount, 2) << "one normal level is pushed for the object's own colours";
    EXPECT_EQ(stack.modes[1], blendNormal);
    for (RColor* c : {blue, blue2}) {
        ASSERT_NE(c->blendStack, nullptr);
        EXPECT_NE(c->blendStack, &stack);
        EXPECT_EQ(c->blendStack->levelCount, 2);
        EXPECT_EQ(c->blendMode, 1);
        EXPECT_EQ(c->slabBuilder, CompositeSolidSlab);
    }
    m_raster.PaintBits();
    EXPECT_EQ(Pixel(2, 1), kRed);
    EXPECT_EQ(Pixel(7, 1), 0xFF000000u) << "blue multiplied onto red";
    EXPECT_EQ(Pixel(12, 1), kBlue) << "blue multiplied onto white";
}

TEST_F(CRasterTest, AlphaChannelOnlyForPlainThirtyTwoBitTargets) {
    Open(4, 4);
    m_raster.UseAlphaChannel();
    EXPECT_EQ(m_raster.m_pixelFormat, 8);
    m_raster.FillBackground(SRGB{0, 0, 0, 0});
    EXPECT_EQ(m_raster.m_pixelFormat, 8) << "the fill runs as plain 32-bit and restores the format";
    EXPECT_EQ(Pixel(1, 1), 0u);
    m_raster.m_pixelFormat = 4;
    m_raster.UseAlphaChannel();
    EXPECT_EQ(m_raster.m_pixelFormat, 4);
}

// Records the slabs an opaque colour is asked to paint.
std::vector<std::pair<int32_t, int32_t>> gSlabs;
void RecordingPainter(RColor*, int32_t x0, int32_t x1) {
    gSlabs.emplace_back(x0, x1);
}

TEST_F(CRasterTest, ColourBelowOpaqueColourDoesNotSplitItsSlab) {
    Open(32, 1);
    RColor* top = Solid(kRed, 2);
    top->slabPainter = RecordingPainter;
    RColor* below = Solid(kBlue, 1);
    m_raster.AddEdges(Rect(0, 0, 30, 1, top, kEvenOddRule));
    m_raster.AddEdges(Rect(10, 0, 20, 1, below, kEvenOddRule));
    gSlabs.clear();
    m_raster.PaintBits();
    ASSERT_EQ(gSlabs.size(), 1u);
    EXPECT_EQ(gSlabs[0], std::make_pair(0, 30));
    EXPECT_EQ(Pixel(15, 0), kWhite) << "the recording painter paints nothing";
}

TEST_F(CRasterTest, CrossingEdgesGiveNoEmptySlab) {
    Open(16, 8);
    RColor* c = Solid(kRed);
    c->slabPainter = RecordingPainter;
    // An X: the two edges cross at x = 8 on scanline 4.
    REdge* a = Line(4, 0, 12, 8, c, kEvenOddRule);
    a->next = Line(12, 0, 4, 8, c, kEvenOddRule);
    m_raster.AddEdges(a);
    gSlabs.clear();
    m_raster.PaintBits();
    for (const auto& [x0, x1] : gSlabs)
        EXPECT_LT(x0, x1);
    EXPECT_EQ(gSlabs.size(), 7u) << "the scanline where both cross paints nothing";
}

// Thousands of edges starting on one scanline, handed over in no particular order, must all
// land in x order.
TEST_F(CRasterTest, ManyEdgesStartingOnOneScanline) {
    constexpr int kW = 2000, kH = 16;
    Open(kW, kH);
    RColor* red = Solid(kRed);
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < kH; y++) {
        for (int x = (y & 1); x < kW; x += 2)
            cells.emplace_back(x, y);
    }
    std::shuffle(cells.begin(), cells.end(), std::mt19937(4));
    REdge* all = nullptr;
    for (const auto& [x, y] : cells) {
        REdge* r = Rect(x, y, x + 1, y + 1, red, kEvenOddRule);
        r->next->next = all;
        all = r;
    }
    m_raster.AddEdges(all);
    m_raster.PaintBits();
    for (int y = 0; y < kH; y++) {
        for (int x = 0; x < kW; x++)
            ASSERT_EQ(Pixel(x, y), ((x + y) & 1) ? kWhite : kRed) << x << "," << y;
    }
}

// Sorting the active edges keeps equal x in their order, whether few edges move or many.
TEST_F(CRasterTest, ActiveEdgesSortStablyByX) {
    for (int crossings : {3, 5000}) {
        SCOPED_TRACE(crossings);
        std::mt19937 rng(static_cast<unsigned>(crossings));
        std::vector<RActiveEdge> edges(4000);
        for (size_t i = 0; i < edges.size(); i++)
            edges[i].x = static_cast<int32_t>(i / 4);
        for (int i = 0; i < crossings; i++)
            std::swap(edges[rng() % edges.size()].x, edges[rng() % edges.size()].x);
        for (size_t i = 0; i < edges.size(); i++) {
            edges[i].prev = i ? &edges[i - 1] : nullptr;
            edges[i].next = i + 1 < edges.size() ? &edges[i + 1] : nullptr;
        }
        std::vector<const RActiveEdge*> expected;
        for (const RActiveEdge& e : edges)
            expected.push_back(&e);
        std::stable_sort(expected.begin(), expected.end(),
                         [](const RActiveEdge* a, const RActiveEdge* b) { return a->x < b->x; });
        m_raster.m_activeEdges = &edges[0];
        m_raster.SortActive();
        std::vector<const RActiveEdge*> sorted;
        const RActiveEdge* prev = nullptr;
        for (const RActiveEdge* e = m_raster.m_activeEdges; e; e = e->next) {
            ASSERT_EQ(e->prev, prev);
            sorted.push_back(e);
            prev = e;
        }
        m_raster.m_activeEdges = nullptr;
        EXPECT_EQ(sorted, expected);
    }
}

TEST_F(CRasterTest, ClipColoursLimitPaintingToTheirShapes) {
    Open(20, 4);
    RColor* outer = Solid(0, 0);
    outer->kind = colorClip;
    outer->clipColor = reinterpret_cast<RColor*>(uintptr_t{1}); // the end of every clip chain
    RColor* inner = Solid(0, 0);
    inner->kind = colorClip; // nested inside the outer clip
    RColor* red = Solid(kRed, 0);
    m_raster.AddEdges(Rect(2, 0, 14, 4, outer, kEvenOddRule), outer, outer->clipColor, nullptr);
    m_raster.AddEdges(Rect(6, 0, 18, 4, inner, kEvenOddRule), inner, outer, nullptr);
    m_raster.AddEdges(Rect(0, 0, 20, 4, red, kEvenOddRule), red, inner, nullptr);
    EXPECT_EQ(red->clipColor, inner);
    m_raster.PaintBits();
    for (int x = 0; x < 20; x++) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Pixel(x, 2), x >= 6 && x < 14 ? kRed : kWhite);
    }
}

TEST_F(CRasterTest, EdgesOutsideTheBoundsAndClip) {
    const SRECT clip{4, 12, 2, 6}; // x 4..12, y 2..6
    Open(16, 8, 1, &clip);
    RColor* red = Solid(kRed);
    // A slanted edge that starts above the bounds enters with its x advanced to the first scanline.
    REdge* slant = Line(0, -8, 16, 8, red, kEvenOddRule);
    slant->next = Line(16, -8, 16, 8, red, kEvenOddRule);
    m_raster.AddEdges(slant);
    // An edge ending exactly at the top of the bounds is not bucketed.
    m_raster.AddEdges(Rect(0, 0, 16, 2, red, kEvenOddRule));
    m_raster.PaintBits();
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 16; x++) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool inClip = x >= 4 && x < 12 && y >= 2 && y < 6;
            EXPECT_EQ(Pixel(x, y), inClip && x >= y + 8 ? kRed : kWhite);
        }
    }
}

TEST_F(CRasterTest, MalformedEdgesAreIgnored) {
    Open(8, 8);
    RColor* red = Solid(kRed);
    REdge* flat = Line(0, 3, 8, 3, red, kEvenOddRule);
    REdge* upward = Line(2, 2, 6, 6, red, kWindingRule);
    std::swap(upward->anchor1y, upward->anchor2y);
    REdge* noDir = Line(1, 0, 1, 8, red, kWindingRule);
    noDir->dir = 0;
    flat->next = upward;
    upward->next = noDir;
    m_raster.AddEdges(flat);
    m_raster.PaintBits();
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(Pixel(x, y), kWhite);
}

TEST_F(CRasterTest, FillBackgroundSetsBackgroundValidUnlessOpaqueWhite) {
    Open(4, 4);
    EXPECT_EQ(m_raster.FillBackground(SRGB{0, 0, 255, 255}), 1);
    EXPECT_EQ(m_raster.m_backgroundValid, 1);
    EXPECT_EQ(Pixel(3, 3), kBlue);
    EXPECT_EQ(m_raster.FillBackground(SRGB{255, 255, 255, 255}), 0);
    EXPECT_EQ(Pixel(0, 0), kWhite);
}

TEST_F(CRasterTest, FlushPaintsPendingEdgesAndKeepsTheBackground) {
    Open(8, 2);
    RColor* red = Solid(kRed);
    m_raster.Flush();
    EXPECT_EQ(m_raster.m_backgroundValid, 0) << "nothing pending, nothing done";
    m_raster.AddEdges(Rect(0, 0, 4, 2, red, kEvenOddRule));
    m_raster.Flush();
    EXPECT_EQ(m_raster.m_backgroundValid, 1);
    EXPECT_EQ(m_raster.m_edgesPending, 0);
    RColor* halfBlue = Solid(0x800000FF, 1);
    m_raster.AddEdges(Rect(0, 0, 8, 2, halfBlue, kEvenOddRule));
    m_raster.PaintBits();
    EXPECT_NEAR(int((Pixel(1, 0) >> 16) & 255), 127, 2) << "composited over the red painted before";
    EXPECT_NEAR(int((Pixel(6, 0) >> 16) & 255), 127, 2);
    EXPECT_NEAR(int((Pixel(6, 0) >> 8) & 255), 127, 2);
}

// ---------------------------------------------------------------------------------------------
// Anti-aliasing

struct CoverageCase {
    int factor;
    int x0, y0, x1, y1; // [supersampled pixels]
    int px, py;         // the device pixel checked
    int expected;       // its red-over-white level: 255 - covered share of 255
};

TEST_F(CRasterTest, AntiAliasedCoverageOfPartlyCoveredPixels) {
    const CoverageCase cases[] = {
        {4, 0, 0, 42, 16, 10, 1, 128}, // half of pixel 10's columns
        {4, 0, 0, 41, 16, 10, 1, 191}, // a quarter of them
        {2, 0, 0, 21, 8, 10, 1, 128},  // factor 2: half
        {4, 0, 0, 64, 6, 3, 1, 128},   // half of row 1's sub-scanlines
        {4, 41, 0, 42, 1, 10, 0, 240}, // one sample of sixteen inside one pixel
        {4, 0, 0, 40, 16, 3, 2, 0},    // fully covered
    };
    for (const CoverageCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << k.factor << " rect " << k.x1 << "x" << k.y1);
        Open(16, 4, k.factor);
        RColor* black = Solid(0xFF000000);
        m_raster.AddEdges(Rect(k.x0, k.y0, k.x1, k.y1, black, kEvenOddRule));
        m_raster.PaintBits();
        const uint32_t p = Pixel(k.px, k.py);
        EXPECT_NEAR(int((p >> 16) & 255), k.expected, 2);
        EXPECT_EQ(p >> 24, 255u);
        EXPECT_EQ(Pixel(15, 3), kWhite);
        m_bits.UnlockBits();
        m_bits.FreeBits();
    }
}

TEST_F(CRasterTest, AdjacentRunsInOnePixelShareIt) {
    Open(8, 2, 4);
    RColor* red = Solid(kRed);
    RColor* blue = Solid(kBlue);
    // Red ends and blue starts at x = 4.5 device pixels: pixel 4 is half of each, no white.
    m_raster.AddEdges(Rect(0, 0, 18, 8, red, kEvenOddRule));
    m_raster.AddEdges(Rect(18, 0, 32, 8, blue, kEvenOddRule));
    m_raster.PaintBits();
    const uint32_t p = Pixel(4, 1);
    EXPECT_NEAR(int((p >> 16) & 255), 128, 2);
    EXPECT_NEAR(int((p >> 8) & 255), 0, 1);
    EXPECT_NEAR(int(p & 255), 128, 2);
    EXPECT_EQ(Pixel(2, 1), kRed);
    EXPECT_EQ(Pixel(6, 1), kBlue);
}

TEST_F(CRasterTest, AntiAliasingMatchesUnaliasedInsideShapes) {
    // Away from edges every factor paints the same pixels, transparent layers included.
    std::vector<uint32_t> rows[3];
    const int factors[] = {1, 2, 4};
    for (int i = 0; i < 3; i++) {
        const int f = factors[i];
        Open(24, 8, f);
        RColor* red = Solid(kRed, 1);
        RColor* glass = Solid(0x6000FF00, 2);
        m_raster.AddEdges(Rect(2 * f, 0, 20 * f, 8 * f, red, kWindingRule));
        m_raster.AddEdges(Rect(8 * f, 2 * f, 24 * f, 6 * f, glass, kWindingRule));
        m_raster.PaintBits();
        for (int x = 0; x < 24; x++)
            rows[i].push_back(Pixel(x, 4));
        m_bits.UnlockBits();
        m_bits.FreeBits();
    }
    EXPECT_EQ(rows[0], rows[1]);
    EXPECT_EQ(rows[0], rows[2]);
}

TEST_F(CRasterTest, ManyStackedTransparentColoursStayBounded) {
    // More colours than a run or a slab keeps: the deepest replace each other in the last slot.
    for (int f : {1, 4}) {
        SCOPED_TRACE(f);
        Open(8, 2, f);
        for (int i = 0; i < 300; i++) {
            RColor* c = Solid(0x40FF0000, static_cast<uint16_t>(i));
            m_raster.AddEdges(Rect(f, 0, 7 * f + (i % 3), 2 * f, c, kEvenOddRule));
        }
        m_raster.PaintBits();
        EXPECT_EQ((Pixel(3, 1) >> 16) & 255, 255u);
        EXPECT_LT(Pixel(3, 1) & 255, 16u) << "deep enough to hide the white";
        m_bits.UnlockBits();
        m_bits.FreeBits();
    }
}

TEST_F(CRasterTest, RandomEdgesStayInsideTheClip) {
    // Odd geometry of every kind (out of range, horizontal, reversed, huge slopes, tall curves):
    // nothing is painted outside the clip and no memory outside the target is touched.
    std::mt19937 rng(5);
    const auto coord = [&] { return static_cast<int16_t>(static_cast<int>(rng() % 200) - 100); };
    for (int factor : {1, 2, 4}) {
        SCOPED_TRACE(factor);
        const SRECT clip{8, 24, 4, 20};
        Open(32, 24, factor, &clip);
        std::vector<RColor*> colours;
        for (int i = 0; i < 6; i++)
            colours.push_back(Solid(i % 2 ? 0x80FF0000 : 0xFF00FF00, static_cast<uint16_t>(i)));
        colours[5]->kind = colorClip;
        colours[5]->clipColor = reinterpret_cast<RColor*>(uintptr_t{1});
        colours[4]->clipColor = colours[5];
        for (int i = 0; i < 300; i++) {
            REdge& e = m_edges.emplace_back();
            e = REdge{};
            e.anchor1x = coord();
            e.anchor1y = coord();
            e.controlx = static_cast<int16_t>(rng() % 2 ? coord() : 30000);
            e.controly = coord();
            e.anchor2x = coord();
            e.anchor2y = coord();
            e.isLine = rng() % 2;
            e.fillRule = static_cast<uint8_t>(rng() % 3);
            e.dir = static_cast<int8_t>(static_cast<int>(rng() % 5) - 2);
            e.color1 = colours[rng() % colours.size()];
            e.color2 = rng() % 2 ? colours[rng() % colours.size()] : nullptr;
            m_raster.AddEdges(&e);
        }
        m_raster.PaintBits();
        for (int y = 0; y < 24; y++) {
            for (int x = 0; x < 32; x++) {
                if (x < 8 || x >= 24 || y < 4 || y >= 20) {
                    ASSERT_EQ(Pixel(x, y), kWhite) << x << "," << y;
                }
            }
        }
        for (RColor* c : colours)
            EXPECT_EQ(c->visibility, 0);
        m_bits.UnlockBits();
        m_bits.FreeBits();
    }
}

// ---------------------------------------------------------------------------------------------
// Edges and helpers

TEST(CRasterEdgeTest, CurveStepsFollowTheParabola) {
    // x = y^2 / 64 for y in [0, 64], as a quadratic (0,0) (0,32) (64,64).
    REdge e{};
    e.anchor1x = 0;
    e.anchor1y = 0;
    e.controlx = 0;
    e.controly = 32;
    e.anchor2x = 64;
    e.anchor2y = 64;
    e.fillRule = kEvenOddRule;
    e.dir = 1;
    for (bool interpolate : {false, true}) {
        SCOPED_TRACE(interpolate);
        RActiveEdge a{};
        a.SetUp(&e, 0, interpolate);
        for (int y = 1; y < 64; y++) {
            a.step(&a, y);
            EXPECT_NEAR(a.x, y * y / 64.0, interpolate ? 1.0 : 2.0) << "scanline " << y;
        }
    }
}

// Forward differencing takes n = 2 (y2 - y1) steps; a scanline reached without interpolation
// shows x at the first step at or below it, with interpolation a point of the chord from where
// the previous scanline stood. The steps are computed here exactly, however far x moves in one;
// the raster's fixed-point y may need one step more.
TEST(CRasterEdgeTest, WideFlatCurvesKeepTheirPlace) {
    struct Case {
        int x1, y1, cx, cy, x2, y2;
    } cases[] = {
        {0, 0, 500, 1, 1200, 2},
        {1200, 0, -500, 1, 0, 2},
        {-32000, -32, 32000, -32, 128, 224},
        {32000, 0, -32000, 0, 32000, 256},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "(" << k.x1 << "," << k.y1 << ")~(" << k.cx << "," << k.cy << ")~("
                                        << k.x2 << "," << k.y2 << ")");
        REdge e{};
        e.anchor1x = static_cast<int16_t>(k.x1);
        e.anchor1y = static_cast<int16_t>(k.y1);
        e.controlx = static_cast<int16_t>(k.cx);
        e.controly = static_cast<int16_t>(k.cy);
        e.anchor2x = static_cast<int16_t>(k.x2);
        e.anchor2y = static_cast<int16_t>(k.y2);
        const int n = 2 * (k.y2 - k.y1);
        const auto at = [&](int step, bool wantY) {
            const double a1 = wantY ? k.y1 : k.x1, c = wantY ? k.cy : k.cx, a2 = wantY ? k.y2 : k.x2;
            const double first = 2 * (c - a1) / n, second = 2 * (a1 + a2 - 2 * c) / (double(n) * n);
            return a1 + step * first + second * step * (step - 1) / 2;
        };
        for (bool interpolate : {false, true}) {
            SCOPED_TRACE(interpolate);
            RActiveEdge a{};
            a.SetUp(&e, k.y1, interpolate);
            int step = 0;
            for (int y = k.y1 + 1; y < k.y2; y++) {
                a.step(&a, y);
                const int previous = step;
                while (at(step, true) < y)
                    step++;
                double lo = at(step, false), hi = lo;
                for (int i = interpolate ? previous : step; i <= std::min(step + 1, n); i++) {
                    lo = std::min(lo, at(i, false));
                    hi = std::max(hi, at(i, false));
                }
                EXPECT_GE(a.x, lo - 4) << "scanline " << y;
                EXPECT_LE(a.x, hi + 4) << "scanline " << y;
            }
        }
    }
}

TEST(CRasterEdgeTest, EdgeEnteringBelowItsStartIsAdvanced) {
    REdge line{};
    line.anchor1x = 0;
    line.anchor1y = -10;
    line.anchor2x = 40;
    line.anchor2y = 30;
    line.isLine = 1;
    RActiveEdge a{};
    a.SetUp(&line, 10, true);
    EXPECT_EQ(a.x, 20);
    EXPECT_EQ(a.yEnd, 30);
    EXPECT_EQ(a.doRule, DoEdgeEdgeRule);
    REdge curve = line;
    curve.isLine = 0;
    curve.controlx = 20;
    curve.controly = 10;
    a.SetUp(&curve, 10, true);
    EXPECT_NEAR(a.x, 20, 1);
}

TEST(CRasterEdgeTest, SetFromCurveTruncatesAndFlagsFlatCurves) {
    CURVE flat{{0, 0}, {10, 11}, {20, 20}, 0, 0};
    CURVE bent{{0, 0}, {40, 0}, {20, 20}, 0, 0};
    REdge e{};
    e.Set(&flat);
    EXPECT_EQ(e.isLine, 1);
    e.Set(&bent);
    EXPECT_EQ(e.isLine, 0);
    EXPECT_EQ(e.controlx, 40);
    CURVE wide{{0x12345, 0}, {0, 0}, {0, 9}, 1, 0};
    e.Set(&wide);
    EXPECT_EQ(e.anchor1x, 0x2345);
}

TEST(CRasterEdgeTest, SupersampleFactorScalesAndTruncates) {
    CRaster raster;
    EXPECT_EQ(raster.Attach(nullptr, nullptr, 4), 1) << "an empty clip still has its one scanline";
    SRECT r{-5, 7, -9, 9};
    raster.RemoveSuperSampleFactor(&r);
    EXPECT_EQ(r.xmin, -1);
    EXPECT_EQ(r.xmax, 1);
    EXPECT_EQ(r.ymin, -2);
    EXPECT_EQ(r.ymax, 2);
    raster.ApplySuperSampleFactor(&r);
    EXPECT_EQ(r.xmin, -4);
    SRECT empty{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};
    raster.ApplySuperSampleFactor(&empty);
    EXPECT_EQ(empty.xmax, kEmptyRect);

    MATRIX m{0x20000, 0, 0, 0x20000, 400, 800};
    MATRIX out;
    raster.RemoveSuperSampleFactor(&m, &out);
    EXPECT_EQ(out.a, 0x8000);
    EXPECT_EQ(out.tx, 100);
    raster.Attach(nullptr, nullptr, 3);
    EXPECT_EQ(raster.m_superSampleFactor, 4) << "unsupported factors are ignored";
    raster.Attach(nullptr, nullptr, 1);
    raster.RemoveSuperSampleFactor(&m, &out);
    EXPECT_EQ(out.a, m.a);
}

TEST(CRasterEdgeTest, RenderTablesHoldTheirInvariants) {
    CRaster raster;
    ASSERT_TRUE(renderTablesBuilt);
    for (int kx = 0; kx < 8; kx++) {
        for (int ky = 0; ky < 8; ky++) {
            const uint8_t* w = PixCoverage[kx][ky];
            EXPECT_EQ(w[0] + w[1] + w[2] + w[3], 8) << kx << "," << ky;
        }
    }
    EXPECT_EQ(PixCoverage[0][0][0], 8);
    const uint8_t example[4] = {2, 1, 4, 1};
    EXPECT_EQ(std::memcmp(PixCoverage[1][4], example, 4), 0);
    EXPECT_EQ(unmultiplyTable[0], 0u);
    for (uint32_t a = 1; a < 256; a++) {
        EXPECT_LE(unmultiplyTable[a] * a, 0xFF00u) << a;
        EXPECT_GT((unmultiplyTable[a] + 1) * a, 0xFF00u) << a;
    }
}

} // namespace

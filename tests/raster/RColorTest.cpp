#include "PixelTarget.h"

#include "raster/BlendStack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

namespace {

GradColorRamp Ramp(std::initializer_list<std::pair<uint8_t, SRGB>> stops) {
    GradColorRamp r{};
    for (const auto& [ratio, color] : stops) {
        r.ratios[r.nColors] = ratio;
        r.colors[r.nColors++] = color;
    }
    return r;
}

constexpr SRGB kBlack{0, 0, 0, 255};
constexpr SRGB kWhite{255, 255, 255, 255};
constexpr SRGB kRed{255, 0, 0, 255};
constexpr SRGB kBlue{0, 0, 255, 255};

std::vector<RGB8> BuildRamp(const GradColorRamp& stops, int flags = 0) {
    std::vector<RGB8> ramp(257);
    InitGradientRamp(ramp.data(), &stops, flags);
    return ramp;
}

bool Equal8(RGB8 a, RGB8 b) {
    return PaletteWord(a) == PaletteWord(b);
}

TEST(GradientRamp, InterpolatesMonotonicallyBetweenStopsAndHoldsTheEnds) {
    const auto ramp = BuildRamp(Ramp({{64, kRed}, {192, kBlue}}));
    for (int j = 0; j <= 256; j++) {
        SCOPED_TRACE(j);
        if (j <= 64) {
            EXPECT_TRUE(Equal8(ramp[size_t(j)], RGB8{0, 0, 255, 255}));
        }
        if (j >= 192) {
            EXPECT_TRUE(Equal8(ramp[size_t(j)], RGB8{255, 0, 0, 255}));
        }
        if (j > 0) {
            EXPECT_LE(ramp[size_t(j)].red, ramp[size_t(j - 1)].red);
            EXPECT_GE(ramp[size_t(j)].blue, ramp[size_t(j - 1)].blue);
        }
    }
    const auto flat = BuildRamp(Ramp({{100, SRGB{10, 20, 30, 255}}}));
    for (const RGB8& e : flat)
        EXPECT_TRUE(Equal8(e, RGB8{30, 20, 10, 255}));
}

TEST(GradientRamp, LinearLightBrightensTheMiddleAndKeepsTheEnds) {
    const auto plain = BuildRamp(Ramp({{0, kBlack}, {255, kWhite}}));
    const auto linear = BuildRamp(Ramp({{0, kBlack}, {255, kWhite}}), gradInterpLinearLight);
    EXPECT_NEAR(plain[128].green, 128, 1);
    EXPECT_GT(linear[128].green, 180);
    EXPECT_EQ(linear[0].green, 0);
    EXPECT_EQ(linear[256].green, 255);
    for (int j = 1; j <= 256; j++)
        EXPECT_GE(linear[size_t(j)].green, linear[size_t(j - 1)].green);
}

TEST(GradientRamp, EntriesArePremultipliedEvenFromBadStops) {
    GradColorRamp descending =
        Ramp({{200, SRGB{255, 128, 0, 128}}, {20, SRGB{0, 255, 255, 0}}, {90, kWhite}});
    GradColorRamp none = Ramp({});
    GradColorRamp tooMany = Ramp({{0, SRGB{255, 255, 255, 60}}});
    tooMany.nColors = 200;
    for (const GradColorRamp* stops : {&descending, &none, &tooMany}) {
        for (const RGB8& e : BuildRamp(*stops)) {
            EXPECT_LE(e.red, e.alpha);
            EXPECT_LE(e.green, e.alpha);
            EXPECT_LE(e.blue, e.alpha);
        }
    }
    InitGradientRamp(nullptr, &descending, 0);
}

// A 32-bit target row with colours set up on its raster.
class ColorFixture : public ::testing::Test {
protected:
    PixelTarget m_target{pix32Bit, 64, 4};
    std::vector<std::unique_ptr<TestBitmap>> m_bitmaps; // outlive the colours' caches
    std::vector<std::unique_ptr<RColor>> m_colors;

    TestBitmap& NewBitmap(int format, int width, int height, const SColorTable* palette = nullptr) {
        m_bitmaps.push_back(std::make_unique<TestBitmap>(format, width, height, palette));
        return *m_bitmaps.back();
    }

    void TearDown() override {
        for (auto& c : m_colors)
            c->FreeCache();
    }

    RColor* NewColor(uint8_t kind) {
        m_colors.push_back(std::make_unique<RColor>());
        RColor* c = m_colors.back().get();
        *c = RColor{};
        c->SetUp(&m_target.raster);
        c->kind = kind;
        return c;
    }

    // Pixel x of a linear gradient lands on ramp index x + shift.
    RColor* IndexGradient(uint8_t flags, int shift) {
        RColor* c = NewColor(colorGradient);
        c->gradient.gradientType = gradLinear;
        c->gradient.matrix = MATRIX{0x800000, 0, 0, 0x10000, -0x400000 + shift * 0x8000, 0};
        c->gradient.ramp = Ramp({{0, kBlack}, {255, kWhite}});
        c->gradient.gradientFlags = flags;
        c->BuildCache();
        return c;
    }

    std::vector<RGBI> Slab(RColor* c, int x0, int x1, RSlabBuilder build) {
        std::vector<RGBI> buf(size_t(x1 - x0));
        build(c, x0, x1, buf.data());
        return buf;
    }
};

RGBI EntryOf(const RColor* c, int index) {
    const RGB8 e = c->gradient.rampTable[index];
    return RGBI::FromChannels(e.red, e.green, e.blue, e.alpha);
}

TEST_F(ColorFixture, GradientSpreadModes) {
    m_target.raster.SetYCoord(0);
    struct Case {
        uint8_t flags;
        int index;    // ramp position of the pixel
        int expected; // entry painted
    } cases[] = {
        {0, 300, 256},
        {0, -20, 0},
        {0, 100, 100},
        {gradSpreadReflect, 266, 245},
        {gradSpreadReflect, 522, 10},
        {gradSpreadReflect, -10, 9},
        {gradSpreadRepeat, 300, 44},
        {gradSpreadRepeat, -10, 246},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << int(k.flags) << " at " << k.index);
        RColor* c = IndexGradient(k.flags, k.index - 5);
        const auto slab = Slab(c, 0, 10, BuildGradientSlab);
        EXPECT_EQ(slab[5], EntryOf(c, k.expected));
        for (int x = 0; x < 10; x++) {
            RGBI p;
            CalcGradientPixel(c, x, &p);
            EXPECT_EQ(p, slab[size_t(x)]) << x;
        }
    }
}

TEST_F(ColorFixture, RadialGradientFollowsTheDistanceFromTheFocalPoint) {
    // The unit circle spans 100 pixels around pixel 50 of row 0.
    const int32_t perPixel = 0x400000 / 100;
    for (int16_t focal : {int16_t(0), int16_t(128), int16_t(-200), int16_t(32767)}) {
        SCOPED_TRACE(focal);
        RColor* c = NewColor(colorGradient);
        c->gradient.gradientType = gradRadial;
        c->gradient.matrix = MATRIX{perPixel * 256, 0, 0, perPixel * 256, -50 * perPixel, 0};
        c->gradient.ramp = Ramp({{0, kBlack}, {255, kWhite}});
        c->gradient.focalRatio = focal;
        c->BuildCache();
        m_target.raster.SetYCoord(0);
        const auto slab = Slab(c, 0, 64, BuildGradientSlab);
        for (int x = 0; x < 64; x++) {
            RGBI exact;
            CalcGradientPixel(c, x, &exact);
            EXPECT_NEAR(slab[size_t(x)].green, exact.green, 1) << x;
            if (focal == 0) {
                EXPECT_NEAR(exact.green, EntryOf(c, std::min(256, std::abs(x - 50) * 256 / 100)).green, 2)
                    << x;
            }
        }
        if (focal == 128) {
            // The focal point half way to the edge takes the first stop.
            RGBI p;
            CalcGradientPixel(c, 100, &p);
            EXPECT_LE(p.green, 1);
        }
    }
}

constexpr uint32_t kBitmapColors[3][4] = {
    {0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040},
    {0xFF001000, 0xFF002000, 0xFF003000, 0xFF004000},
    {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000},
};

RGBI BitmapColor(int x, int y) {
    const uint32_t w = kBitmapColors[y][x];
    return RGBI::FromChannels((w >> 16) & 255, (w >> 8) & 255, w & 255, w >> 24);
}

TEST_F(ColorFixture, BitmapFillsRepeatOrClamp) {
    TestBitmap& bitmap = NewBitmap(bm32Bit, 4, 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            bitmap.Set32(x, y, kBitmapColors[y][x]);
    struct Case {
        const char* name;
        uint8_t flags;
        int shift;     // device pixel x shows bitmap column x - shift
        int smoothing; // raster flag; a whole-pixel translation is never filtered
    } cases[] = {
        {"repeat", 0, 0, 0},
        {"repeat, shifted", 0, 2, 0},
        {"repeat, shifted back", 0, -6, 1},
        {"clamp", bitmapClamp, 3, 0},
        {"clamp, smoothing on", bitmapClamp, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        m_target.raster.m_bitmapSmoothing = k.smoothing;
        RColor* c = NewColor(colorBitmap);
        c->bitmap.bitmap = &bitmap.bm;
        c->bitmap.bitmapFlags = k.flags;
        c->bitmap.matrix = MATRIX{0x10000, 0, 0, 0x10000, -k.shift * 0x10000, 0};
        c->BuildCache();
        EXPECT_EQ(c->bitmap.smoothing, 0);
        m_target.raster.SetYCoord(1);
        const auto built = Slab(c, 0, 14, BuildBitmapSlab);
        c->slabPainter(c, 0, 14);
        const auto painted = m_target.Read(1, 0, 14);
        for (int x = 0; x < 14; x++) {
            SCOPED_TRACE(x);
            const int column =
                k.flags & bitmapClamp ? std::clamp(x - k.shift, 0, 3) : ((x - k.shift) % 4 + 4) % 4;
            EXPECT_EQ(built[size_t(x)], BitmapColor(column, 1));
            EXPECT_EQ(painted[size_t(x)], BitmapColor(column, 1));
            RGBI p;
            CalcBitmapPixel(c, x, &p);
            EXPECT_EQ(p, BitmapColor(column, 1));
        }
        c->FreeCache();
    }
    EXPECT_EQ(bitmap.bm.lockCount, 1);
}

TEST_F(ColorFixture, SmoothingIsUsedOnlyOffTheWholePixelGrid) {
    TestBitmap& bitmap = NewBitmap(bm32Bit, 4, 3);
    m_target.raster.m_bitmapSmoothing = 1;
    struct Case {
        MATRIX m;
        uint8_t flags;
        bool smoothed;
    } cases[] = {
        {{0x10000, 0, 0, 0x10000, 5 << 16, -(2 << 16)}, 0, false},
        {{0x10008, 0, 0, 0x10000, 0, 0}, 0, false},
        {{0x10000, 0, 0, 0x10000, 0x8000, 0}, 0, true},
        {{0x18000, 0, 0, 0x10000, 0, 0}, 0, true},
        {{0x10000, 0x100, 0, 0x10000, 0, 0}, 0, true},
        {{0x10000, 0, 0, 0x10000, 0x8000, 0}, bitmapNoSmooth, false},
    };
    for (const Case& k : cases) {
        RColor* c = NewColor(colorBitmap);
        c->bitmap.bitmap = &bitmap.bm;
        c->bitmap.matrix = k.m;
        c->bitmap.bitmapFlags = k.flags;
        c->BuildCache();
        EXPECT_EQ(c->bitmap.smoothing != 0, k.smoothed);
        EXPECT_EQ(c->bitmap.directBlt == nullptr, k.smoothed);
    }
}

TEST_F(ColorFixture, BitmapColourTransformGoesThroughAColourMap) {
    TestBitmap& bitmap = NewBitmap(bm32Bit, 4, 3);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            bitmap.Set32(x, y, kBitmapColors[y][x]);
    RColor* c = NewColor(colorBitmap);
    c->bitmap.bitmap = &bitmap.bm;
    c->bitmap.matrix = MATRIX{0x10000, 0, 0, 0x10000, 0, 0};
    c->bitmap.colorTransform.Clear();
    c->bitmap.colorTransform.redAdd = 5;
    c->bitmap.colorTransform.CalcFlags();
    c->BuildCache();
    ASSERT_NE(c->bitmap.colorMap, nullptr);
    EXPECT_EQ(c->bitmap.directBlt, nullptr);
    m_target.raster.SetYCoord(2);
    c->slabPainter(c, 0, 4);
    const auto painted = m_target.Read(2, 0, 4);
    for (int x = 0; x < 4; x++)
        EXPECT_EQ(painted[size_t(x)].red, BitmapColor(x, 2).red + 5) << x;
}

TEST_F(ColorFixture, RepeatedBitmapsWiderThanHalfTheFixedRange) {
    // Positions of a bitmap this wide pass 2^31 in 16.16.
    const int width = 40000;
    SColorTable pal{};
    pal.count = 256;
    for (int i = 0; i < 256; i++)
        pal.colors[i] = RGB8{uint8_t(i), uint8_t(255 - i), 0, 255};
    TestBitmap& bitmap = NewBitmap(bm8Bit, width, 1, &pal);
    for (int x = 0; x < width; x++)
        bitmap.Row(0)[x] = static_cast<uint8_t>(x % 251);
    RColor* c = NewColor(colorBitmap);
    c->bitmap.bitmap = &bitmap.bm;
    c->bitmap.matrix = MATRIX{0x10000, 0, 0, 0x10000, -(10 << 16), 0};
    c->BuildCache();
    m_target.raster.SetYCoord(0);
    const auto built = Slab(c, 0, 20, BuildBitmapSlab);
    for (int x = 0; x < 20; x++) {
        const int column = (x - 10 + width) % width;
        EXPECT_EQ(built[size_t(x)].blue, column % 251) << x;
    }
}

TEST(CalcLimit, ChunksNeverCrossTheWrap) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> stepDist(-0x30000, 0x30000);
    std::uniform_int_distribution<int64_t> wrapDist(1, int64_t{70000} * 65536);
    for (int i = 0; i < 2000; i++) {
        const int64_t wrap = wrapDist(rng);
        const int32_t step = stepDist(rng);
        int64_t position = std::uniform_int_distribution<int64_t>(-3 * wrap, 3 * wrap)(rng);
        int32_t count = 256;
        CalcLimit(count, position, step, wrap);
        if (step == 0) {
            EXPECT_EQ(count, 256);
            continue;
        }
        ASSERT_GE(count, 1);
        // Every sample of the chunk stays inside the tile, and the chunk ends at its edge.
        const int64_t first = position, last = position + int64_t{step} * (count - 1);
        const int64_t lo = step > 0 ? 0 : 1, hi = step > 0 ? wrap - 1 : wrap;
        EXPECT_TRUE(first >= lo && first <= hi && last >= lo && last <= hi)
            << first << " " << last << " " << wrap;
        if (count < 256) {
            const int64_t next = last + step;
            EXPECT_TRUE(next < lo || next > hi);
        }
    }
}

TEST_F(ColorFixture, SolidPaintersFillExactlyTheSlab) {
    const SColorTable cube = CubePalette();
    const SColorTable bw = Palette({Opaque(0, 0, 0), Opaque(255, 255, 255)});
    const SColorTable grays =
        Palette({Opaque(0, 0, 0), Opaque(85, 85, 85), Opaque(170, 170, 170), Opaque(255, 255, 255)});
    struct Case {
        int format;
        const SColorTable* palette;
        RGBI color;
    } cases[] = {
        {pix1Bit, &bw, Opaque(0, 0, 0)},
        {pix2Bit, &grays, Opaque(170, 170, 170)},
        {pix4Bit, &grays, Opaque(85, 85, 85)},
        {pix8Bit, &cube, Opaque(51, 204, 102)},
        {pix16Bit, nullptr, Opaque(pix16Expand[9], pix16Expand[20], pix16Expand[31])},
        {pix16Bit565, nullptr, Opaque(pix16Expand[9], 0x83, pix16Expand[31])},
        {pix24Bit, nullptr, Opaque(1, 2, 3)},
        {pix32Bit, nullptr, RGBI::FromChannels(1, 2, 3, 4)},
        {pix32BitAlpha, nullptr, RGBI::FromChannels(9, 8, 7, 200)},
    };
    const std::pair<int, int> slabs[] = {{3, 6}, {0, 1}, {5, 37}, {31, 33}, {1, 66}};
    for (const Case& k : cases) {
        for (const auto& [x0, x1] : slabs) {
            SCOPED_TRACE(::testing::Message() << "format " << k.format << " [" << x0 << ", " << x1 << ")");
            PixelTarget t(k.format, 67, 2, k.palette);
            // Without solid dithering a 1-bit target paints black; start from white.
            if (k.format == pix1Bit)
                std::fill(t.pixels.begin() + t.bits.rowBytes, t.pixels.end(), 0xFF);
            t.raster.m_solidDitherMode = 0;
            RColor c{};
            c.SetUp(&t.raster);
            c.color = k.color;
            c.BuildCache();
            ASSERT_EQ(c.cacheBuilt, 1);
            const auto before = t.Read(1, 0, 67);
            t.raster.SetYCoord(1);
            c.slabPainter(&c, x0, x1);
            const auto after = t.Read(1, 0, 67);
            for (int x = 0; x < 67; x++) {
                const bool inside = x >= x0 && x < x1;
                EXPECT_TRUE(SameRgb(after[size_t(x)], inside ? k.color : before[size_t(x)])) << x;
            }
            EXPECT_EQ(t.RowBytes(0), std::vector<uint8_t>(size_t(t.bits.rowBytes), 0));
            c.FreeCache();
        }
    }
}

TEST(SolidPattern, MidGreyOnIndexedTargetsMixesTwoEntries) {
    const SColorTable cube = CubePalette();
    const SColorTable bw = Palette({Opaque(0, 0, 0), Opaque(255, 255, 255)});
    for (const auto& [format, palette] : {std::pair{pix8Bit, &cube}, std::pair{pix1Bit, &bw}}) {
        SCOPED_TRACE(format);
        PixelTarget t(format, 8, 4, palette);
        RColor c{};
        c.SetUp(&t.raster);
        c.color = Opaque(127, 127, 127);
        c.BuildCache();
        std::set<uint32_t> seen;
        for (int y = 0; y < 4; y++) {
            t.raster.SetYCoord(y);
            c.slabPainter(&c, 0, 8);
            for (const RGBI& p : t.Read(y, 0, 8))
                seen.insert(p.red);
        }
        EXPECT_EQ(seen.size(), 2u);
        c.FreeCache();
    }
}

TEST_F(ColorFixture, HighlightKinds) {
    m_target.raster.m_selectionColor = SRGB{0x11, 0x22, 0x33, 255};
    RColor* selected = NewColor(colorSolid);
    selected->color = Opaque(200, 10, 10);
    selected->highlightKind = 3;
    selected->BuildCache();
    m_target.raster.SetYCoord(0);
    selected->slabPainter(selected, 0, 16);
    for (const RGBI& p : m_target.Read(0, 0, 16))
        EXPECT_EQ(p, Opaque(0x11, 0x22, 0x33));

    RColor* checked = NewColor(colorSolid);
    checked->color = Opaque(0, 0, 0);
    checked->highlightKind = 1;
    checked->BuildCache();
    m_target.raster.SetYCoord(1);
    checked->slabPainter(checked, 0, 16);
    int white = 0;
    for (const RGBI& p : m_target.Read(1, 0, 16))
        white += p.red == 255;
    EXPECT_EQ(white, 8);

    RGBI buf[8];
    std::fill(buf, buf + 8, Opaque(100, 0, 0));
    ApplyRGBPattern(1, 0, 0, 8, buf);
    EXPECT_EQ(buf[0], Opaque(178, 128, 128));
    std::fill(buf, buf + 8, RGBI::FromChannels(0, 0, 0, 0));
    ApplyRGBPattern(3, 0, 0, 8, buf);
    EXPECT_EQ(buf[7], Opaque(0, 0, 255));
    std::fill(buf, buf + 8, Opaque(0, 0, 0));
    ApplyRGBPattern(2, 1, 0, 8, buf);
    EXPECT_EQ(buf[1], Opaque(191, 191, 191));
    EXPECT_EQ(buf[0], Opaque(0, 0, 0));
}

TEST_F(ColorFixture, InvertedHighlightKeepsApartFromMidGrey) {
    struct Case {
        RGBI color, partner;
    } cases[] = {
        {Opaque(200, 10, 10), Opaque(55, 245, 245)},
        {Opaque(120, 120, 120), Opaque(180, 180, 180)},
        {Opaque(100, 130, 130), Opaque(160, 125, 125)},
        {Opaque(130, 130, 130), Opaque(125, 125, 125)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.color.red << " " << k.color.green << " " << k.color.blue);
        RColor* c = NewColor(colorSolid);
        c->color = k.color;
        c->highlightKind = 2;
        c->flags = colorFlagInvertHilite;
        c->BuildCache();
        std::set<std::tuple<int, int, int>> seen;
        for (int y = 0; y < 4; y++) {
            m_target.raster.SetYCoord(y);
            c->slabPainter(c, 0, 16);
            for (const RGBI& p : m_target.Read(y, 0, 16))
                seen.insert({p.red, p.green, p.blue});
        }
        const std::set<std::tuple<int, int, int>> expected{{k.color.red, k.color.green, k.color.blue},
                                                           {k.partner.red, k.partner.green, k.partner.blue}};
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(ColorFixture, DegradedColoursStillPaint) {
    m_target.raster.m_solidDitherMode = 2;
    RColor* dithered = NewColor(colorSolid);
    dithered->color = Opaque(1, 2, 3);
    dithered->BuildCache();
    EXPECT_EQ(dithered->slabPainter, &DrawDitherSlab);
    EXPECT_EQ(dithered->cacheBuilt, 0);

    RColor* noBitmap = NewColor(colorBitmap);
    noBitmap->color = Opaque(4, 5, 6);
    noBitmap->bitmap.bitmap = nullptr;
    noBitmap->BuildCache();
    EXPECT_EQ(noBitmap->kind, colorSolid);
    EXPECT_EQ(noBitmap->cacheBuilt, 1);
    m_target.raster.SetYCoord(2);
    noBitmap->slabPainter(noBitmap, 2, 5);
    EXPECT_EQ(m_target.Read(2, 2, 3)[0], Opaque(4, 5, 6));

    RColor* stacked = NewColor(colorSolid);
    stacked->blendStack = new BlendStack;
    stacked->blendStack->InitCX(0);
    stacked->FreeCache();
    EXPECT_EQ(stacked->blendStack, nullptr);
}

} // namespace

#include "PixelTarget.h"
#include "scenes/RasterScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

struct FormatCase {
    const char* name;
    int format;
    SColorTable palette;
    std::vector<RGBI> colors; // exactly representable in the format
};

std::vector<FormatCase> RoundTripCases() {
    std::vector<RGBI> fiveBit, anyColor;
    for (uint32_t v = 0; v < 32; v++)
        fiveBit.push_back(Opaque(pix16Expand[v], pix16Expand[31 - v], pix16Expand[(v * 7) % 32]));
    for (uint32_t v = 0; v < 40; v++)
        anyColor.push_back(RGBI::FromChannels(v * 6, 255 - v * 3, (v * 37) % 256, 255 - v));
    std::vector<RGBI> green565;
    for (uint32_t g = 0; g < 64; g++)
        green565.push_back(Opaque(pix16Expand[g % 32], g ? (g << 2) | 3 : 0, pix16Expand[(g * 3) % 32]));
    std::vector<RGBI> cube;
    for (int i = 0; i < 216; i += 7)
        cube.push_back(Opaque(51 * (i % 6), 51 * (i / 6 % 6), 51 * (i / 36)));
    const std::vector<RGBI> bw = {Opaque(0, 0, 0), Opaque(255, 255, 255), Opaque(255, 255, 255),
                                  Opaque(0, 0, 0)};
    const std::vector<RGBI> grays = {Opaque(0, 0, 0), Opaque(85, 85, 85), Opaque(170, 170, 170),
                                     Opaque(255, 255, 255)};
    const std::vector<RGBI> corners = {Opaque(0, 0, 0),     Opaque(255, 0, 0),     Opaque(0, 255, 0),
                                       Opaque(0, 0, 255),   Opaque(255, 255, 0),   Opaque(0, 255, 255),
                                       Opaque(255, 0, 255), Opaque(255, 255, 255), Opaque(102, 102, 102)};
    return {
        {"1-bit", pix1Bit, Palette({bw[0], bw[1]}), bw},
        {"2-bit", pix2Bit, Palette({grays[0], grays[1], grays[2], grays[3]}), grays},
        {"4-bit", pix4Bit,
         Palette({corners[0], corners[1], corners[2], corners[3], corners[4], corners[5], corners[6],
                  corners[7], corners[8]}),
         corners},
        {"8-bit", pix8Bit, CubePalette(), cube},
        {"16-bit", pix16Bit, {}, fiveBit},
        {"16-bit 565", pix16Bit565, {}, green565},
        {"24-bit", pix24Bit, {}, anyColor},
        {"32-bit", pix32Bit, {}, anyColor},
        {"32-bit alpha", pix32BitAlpha, {}, anyColor},
    };
}

TEST(PixelFormat, SlabWritersRoundTripThroughBackgroundReaders) {
    for (const FormatCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        const bool indexed = c.format <= pix8Bit;
        PixelTarget t(c.format, 67, 3, indexed ? &c.palette : nullptr);
        // An odd start exercises partial bytes of the packed formats.
        const int x0 = 3;
        t.Write(1, x0, c.colors);
        const std::vector<RGBI> back = t.Read(1, x0, x0 + static_cast<int>(c.colors.size()));
        for (size_t i = 0; i < c.colors.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(SameRgb(back[i], c.colors[i])) << ::testing::PrintToString(back[i]);
            if (c.format >= pix32Bit) {
                EXPECT_EQ(back[i].alpha, c.colors[i].alpha);
            } else if (!indexed) {
                EXPECT_EQ(back[i].alpha, 255);
            }
        }
        // What was read writes back to the same bytes, and the rows around it stay untouched.
        const std::vector<uint8_t> before = t.RowBytes(1);
        t.Write(1, x0, back);
        EXPECT_EQ(t.RowBytes(1), before);
        EXPECT_EQ(t.RowBytes(0), std::vector<uint8_t>(size_t(t.bits.rowBytes), 0));
        EXPECT_EQ(t.RowBytes(2), std::vector<uint8_t>(size_t(t.bits.rowBytes), 0));
        // Pixels outside the slab keep their value.
        const std::vector<RGBI> outside = t.Read(1, 0, x0);
        const RGBI zero = t.Read(0, 0, 1)[0];
        for (const RGBI& p : outside)
            EXPECT_TRUE(SameRgb(p, zero));
    }
}

TEST(PixelFormat, FiveBitChannelsExpandToEightVPlusSeven) {
    PixelTarget t(pix16Bit, 4, 1);
    const uint16_t v = static_cast<uint16_t>(12 << 10 | 28 << 5 | 0);
    std::memcpy(t.pixels.data(), &v, 2);
    const RGBI p = t.Read(0, 0, 1)[0];
    EXPECT_EQ(p.red, 103);
    EXPECT_EQ(p.green, 231);
    EXPECT_EQ(p.blue, 0);
    for (uint32_t i = 1; i < 32; i++)
        EXPECT_EQ((pix16ExpandR[i] >> 16) & 255, pix16Expand[i]);
}

TEST(PixelFormat, SixteenBitWithoutDitherTruncatesAndOrderedDitherAlternatesLevels) {
    PixelTarget plain(pix16Bit, 8, 1);
    plain.Write(0, 0, std::vector<RGBI>(8, Opaque(0x84, 0x84, 0x84)));
    for (const RGBI& p : plain.Read(0, 0, 8))
        EXPECT_EQ(p.red, pix16Expand[0x84 >> 3]);

    PixelTarget dithered(pix16Bit, 4, 4, nullptr, 1);
    std::set<uint32_t> levels;
    for (int y = 0; y < 4; y++) {
        dithered.Write(y, 0, std::vector<RGBI>(4, Opaque(0x84, 0x84, 0x84)));
        for (const RGBI& p : dithered.Read(y, 0, 4))
            levels.insert(p.red);
    }
    EXPECT_EQ(levels, (std::set<uint32_t>{pix16Expand[16], pix16Expand[17]}));
}

// Indices of a square of one colour written row by row through the raster's dither function.
std::map<uint8_t, int> DitherSquare(int ditherMode, RGBI color, int size, const SColorTable& palette) {
    PixelTarget target(pix8Bit, size, size, &palette, ditherMode);
    std::map<uint8_t, int> counts;
    for (int y = 0; y < size; y++) {
        target.Write(y, 0, std::vector<RGBI>(size_t(size), color));
        for (int x = 0; x < size; x++)
            counts[target.pixels[size_t(y) * size_t(target.bits.rowBytes) + size_t(x)]]++;
    }
    return counts;
}

int CubeIndex(int r, int g, int b) {
    return 36 * (b / 51) + 6 * (g / 51) + r / 51;
}

TEST(PixelFormat, OrderedDitherOfMidGreyUsesBothNeighbouringEntries) {
    const SColorTable cube = CubePalette();
    const auto counts = DitherSquare(1, Opaque(127, 127, 127), 8, cube);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts.begin()->first, CubeIndex(102, 102, 102));
    EXPECT_EQ(counts.rbegin()->first, CubeIndex(153, 153, 153));

    const auto none = DitherSquare(0, Opaque(127, 127, 127), 8, cube);
    EXPECT_EQ(none.size(), 1u);
}

TEST(PixelFormat, ErrorDiffusionPreservesTheAverageColour) {
    const SColorTable cube = CubePalette();
    struct Case {
        RGBI color;
    } cases[] = {{Opaque(127, 127, 127)}, {Opaque(80, 130, 200)}, {Opaque(10, 240, 30)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.color));
        const int size = 48;
        const auto counts = DitherSquare(2, c.color, size, cube);
        double sum[3] = {};
        for (const auto& [index, n] : counts) {
            sum[0] += cube.colors[index].red * n;
            sum[1] += cube.colors[index].green * n;
            sum[2] += cube.colors[index].blue * n;
        }
        const double area = size * size;
        EXPECT_NEAR(sum[0] / area, c.color.red, 3.0);
        EXPECT_NEAR(sum[1] / area, c.color.green, 3.0);
        EXPECT_NEAR(sum[2] / area, c.color.blue, 3.0);
    }
    // Sub-byte targets go through the same diffusion and keep the average too.
    const SColorTable bw = Palette({Opaque(0, 0, 0), Opaque(255, 255, 255)});
    PixelTarget packed(pix1Bit, 200, 32, &bw, 2);
    double sum = 0;
    for (int y = 0; y < 32; y++) {
        packed.Write(y, 0, std::vector<RGBI>(200, Opaque(90, 90, 90)));
        for (const RGBI& p : packed.Read(y, 0, 200))
            sum += p.red;
    }
    EXPECT_NEAR(sum / (200 * 32), 90, 5);
    // A colour that is in the palette has no error to spread.
    const auto exact = DitherSquare(2, Opaque(51, 153, 204), 16, cube);
    ASSERT_EQ(exact.size(), 1u);
    EXPECT_EQ(exact.begin()->first, CubeIndex(51, 153, 204));
}

// Colours on the cube and on the 5-bit grid at once: 0 and 255 only.
RGBI CornerColor(int i) {
    return Opaque(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0);
}

void FillCorners(TestBitmap& t) {
    for (int y = 0; y < t.bm.height; y++) {
        for (int x = 0; x < t.bm.width; x++) {
            const int i = (x + 3 * y) % 8;
            const RGBI c = CornerColor(i);
            uint8_t* p = t.Row(y);
            switch (t.bm.bmFormat) {
            case bm8Bit:
                p[x] = static_cast<uint8_t>(i);
                break;
            case bm16Bit: {
                const uint16_t v =
                    static_cast<uint16_t>((c.red >> 3) << 10 | (c.green >> 3) << 5 | c.blue >> 3);
                std::memcpy(p + 2 * x, &v, 2);
                break;
            }
            default: {
                const uint32_t v = 0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
                std::memcpy(p + 4 * x, &v, 4);
                break;
            }
            }
        }
    }
}

BltInfo InfoFor(RColor& color, SBitmap& bm, int32_t dx, int32_t dy) {
    color.bitmap.bitmap = &bm;
    BltInfo info{};
    info.color = &color;
    info.dx = dx;
    info.dy = dy;
    info.baseAddr = bm.baseAddr;
    info.rowBytes = bm.rowBytes;
    info.palette = bm.cTab ? bm.cTab->colors : nullptr;
    info.width = bm.width;
    info.height = bm.height;
    info.iTab = color.raster->m_colorInfo ? color.raster->m_colorInfo->iTab : nullptr;
    return info;
}

TEST(PixelFormat, DirectBlitsMatchSamplingThenWriting) {
    SColorTable pal{};
    for (int i = 0; i < 8; i++) {
        const RGBI c = CornerColor(i);
        pal.colors[i] = RGB8{uint8_t(c.blue), uint8_t(c.green), uint8_t(c.red), 255};
    }
    pal.count = 8;
    const SColorTable cube = CubePalette();
    for (int target : {pix8Bit, pix16Bit, pix16Bit565, pix32Bit}) {
        for (int source : {bm8Bit, bm16Bit, bm32Bit}) {
            SCOPED_TRACE(::testing::Message() << "target " << target << " source " << source);
            TestBitmap bitmap(source, 13, 5, source == bm8Bit ? &pal : nullptr);
            FillCorners(bitmap);
            for (int32_t dx : {0x10000, 0x8000, 0x1A000, -0x10000}) {
                SCOPED_TRACE(dx);
                PixelTarget direct(target, 40, 1, target == pix8Bit ? &cube : nullptr, 1);
                PixelTarget sampled(target, 40, 1, target == pix8Bit ? &cube : nullptr, 1);
                if (target != pix8Bit)
                    direct.raster.m_ditherMode = sampled.raster.m_ditherMode = 0;
                RColor a{}, b{};
                a.SetUp(&direct.raster);
                b.SetUp(&sampled.raster);
                const int32_t n = 12;
                const SPOINT start{dx < 0 ? 12 << 16 : 0, 2 << 16};
                direct.raster.SetYCoord(0);
                SPOINT p1 = start;
                DirectBltProc(target, source)(InfoFor(a, bitmap.bm, dx, 0), p1, n,
                                              direct.pixels.data() + 2 * mapPixelFormatToDepth[target] / 8);
                SPOINT p2 = start;
                RGBI buf[n];
                SampleProc(source, false)(InfoFor(b, bitmap.bm, dx, 0), p2, n, buf);
                sampled.Write(0, 2, std::vector<RGBI>(buf, buf + n));
                EXPECT_EQ(p1.x, p2.x);
                const auto da = direct.Read(0, 0, 40), sb = sampled.Read(0, 0, 40);
                for (int x = 0; x < 40; x++)
                    EXPECT_TRUE(SameRgb(da[size_t(x)], sb[size_t(x)])) << x;
            }
        }
    }
}

TEST(PixelFormat, UnitStepCopyStopsAtTheLastColumn) {
    // A step a little under one pixel takes more samples than the row has pixels left; the
    // pixel-for-pixel copy must not run past the row (the last row ends the pixel block).
    TestBitmap bitmap(bm16Bit, 6, 2);
    FillCorners(bitmap);
    PixelTarget target(pix16Bit, 16, 1);
    RColor color{};
    color.SetUp(&target.raster);
    target.raster.SetYCoord(0);
    SPOINT pos{0, 1 << 16};
    Blt16to16(InfoFor(color, bitmap.bm, 0xFF80, 0), pos, 7, target.pixels.data());
    uint16_t last, lastSource;
    std::memcpy(&last, target.pixels.data() + 12, 2);
    std::memcpy(&lastSource, bitmap.Row(1) + 10, 2);
    EXPECT_EQ(last, lastSource);
}

TEST(PixelFormat, FilteredSamplingRepeatsAtTheLastColumn) {
    TestBitmap bitmap(bm32Bit, 4, 1);
    const uint32_t words[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF};
    std::memcpy(bitmap.Row(0), words, 16);
    PixelTarget target(pix32Bit, 4, 1);
    RColor color{};
    color.SetUp(&target.raster);
    target.raster.SetYCoord(0);
    // Halfway between the last column (white) and column 0 (black).
    SPOINT pos{(3 << 16) + 0x8000, 0};
    RGBI out;
    Blt32toISA(InfoFor(color, bitmap.bm, 0x10000, 0), pos, 1, &out);
    EXPECT_NEAR(out.red, 128, 1);
    EXPECT_EQ(out.alpha, 255);
}

TEST(PixelFormat, PackedFilteredSamplingLosesTheLowestBlueBit) {
    SColorTable pal = Palette({Opaque(255, 255, 255), Opaque(0, 0, 0)});
    TestBitmap bitmap(bm1Bit, 8, 2, &pal);
    std::memset(bitmap.Row(0), 0, 4);
    std::memset(bitmap.Row(1), 0, 4);
    PixelTarget target(pix32Bit, 4, 1);
    RColor color{};
    color.SetUp(&target.raster);
    target.raster.SetYCoord(0);
    SPOINT pos{0x4000, 0x2000};
    RGBI out;
    BltXtoIS(InfoFor(color, bitmap.bm, 0x10000, 0), pos, 1, &out);
    EXPECT_EQ(out.red, 255);
    EXPECT_EQ(out.green, 255);
    EXPECT_EQ(out.blue, 254);
    EXPECT_EQ(out.alpha, 255);
}

TEST(PixelFormat, UnfilteredSamplersReadTheNearestPixelOfEveryFormat) {
    const SColorTable pal =
        Palette({Opaque(0, 0, 0), Opaque(255, 0, 0), Opaque(0, 255, 0), Opaque(0, 0, 255), Opaque(10, 20, 30),
                 Opaque(40, 50, 60), Opaque(70, 80, 90), Opaque(1, 2, 3)});
    PixelTarget target(pix32Bit, 4, 1);
    for (int format : {bm1Bit, bm2Bit, bm4Bit, bm8Bit}) {
        SCOPED_TRACE(format);
        TestBitmap bitmap(format, 16, 1, &pal);
        const int bits = SBitmapBitsPerPixel(format);
        const int levels = std::min(1 << bits, 8);
        for (int x = 0; x < 16; x++) {
            const int bit = x * bits;
            bitmap.Row(0)[bit / 8] |= static_cast<uint8_t>((x % levels) << (8 - bits - bit % 8));
        }
        RColor color{};
        color.SetUp(&target.raster);
        SPOINT pos{0x8000, 0};
        RGBI out[16];
        SampleProc(format, false)(InfoFor(color, bitmap.bm, 0x10000, 0), pos, 16, out);
        for (int x = 0; x < 16; x++) {
            const RGB8 e = pal.colors[x % levels];
            EXPECT_TRUE(SameRgb(out[x], Opaque(e.red, e.green, e.blue))) << x;
        }
    }
}

// Mean colours of 8x8 blocks of a painted target.
std::vector<double> BlockMeans(PixelTarget& t) {
    std::vector<double> means;
    for (int by = 0; by + 8 <= t.bits.height; by += 8) {
        for (int bx = 0; bx + 8 <= t.bits.width; bx += 8) {
            double sum[3] = {};
            for (int y = by; y < by + 8; y++) {
                for (const RGBI& p : t.Read(y, bx, bx + 8)) {
                    sum[0] += p.red;
                    sum[1] += p.green;
                    sum[2] += p.blue;
                }
            }
            for (double v : sum)
                means.push_back(v / 64);
        }
    }
    return means;
}

TEST(PixelFormat, ScenesPaintInEveryFormatLikeTrueColour) {
    SBitmap tile;
    ASSERT_TRUE(rscene::MakeTestBitmap(tile, 16));
    const int w = 64, h = 48;
    std::vector<rscene::Shape> scene = rscene::ShapesScene(w, h, 12, 3, 120, 255, 5);
    for (auto& part : {rscene::GradientScene(w, h, 2, 2, 6), rscene::BitmapScene(w, h, 2, &tile, true, 7)})
        scene.insert(scene.end(), part.begin(), part.end());

    const SColorTable cube = CubePalette();
    const SColorTable bw = Palette({Opaque(0, 0, 0), Opaque(255, 255, 255)});
    const SColorTable grays =
        Palette({Opaque(0, 0, 0), Opaque(85, 85, 85), Opaque(170, 170, 170), Opaque(255, 255, 255)});
    SColorTable sixteen{};
    for (int i = 0; i < 16; i++) {
        const uint8_t lo = i & 8 ? 64 : 0, hi = i & 8 ? 192 : 255;
        sixteen.colors[i] = RGB8{i & 4 ? hi : lo, i & 2 ? hi : lo, i & 1 ? hi : lo, 255};
    }
    sixteen.count = 16;
    struct Case {
        int format;
        const SColorTable* palette;
        double tolerance; // mean difference of 8x8 block colours from the 32-bit picture
    } cases[] = {
        {pix1Bit, &bw, 36},     {pix2Bit, &grays, 14},       {pix4Bit, &sixteen, 12},
        {pix8Bit, &cube, 6},    {pix16Bit, nullptr, 4},      {pix16Bit565, nullptr, 4},
        {pix24Bit, nullptr, 1}, {pix32BitAlpha, nullptr, 1},
    };
    for (int factor : {1, 4}) {
        for (int smoothing : {0, 1}) {
            PixelTarget reference(pix32Bit, w, h);
            reference.raster.Attach(&reference.bits, nullptr, factor);
            reference.raster.m_bitmapSmoothing = smoothing;
            rscene::RasterPainter().Paint(reference.raster, scene);
            const std::vector<double> expected = BlockMeans(reference);
            for (const Case& k : cases) {
                for (int dither = 0; dither < 3; dither++) {
                    SCOPED_TRACE(::testing::Message() << "format " << k.format << " dither " << dither
                                                      << " factor " << factor << " smoothing " << smoothing);
                    PixelTarget t(k.format, w, h, k.palette, dither);
                    t.raster.Attach(&t.bits, nullptr, factor);
                    t.raster.m_bitmapSmoothing = smoothing;
                    rscene::RasterPainter().Paint(t.raster, scene);
                    const std::vector<double> got = BlockMeans(t);
                    double diff = 0;
                    for (size_t i = 0; i < got.size(); i++)
                        diff += std::abs(got[i] - expected[i]);
                    EXPECT_LE(diff / double(got.size()), k.tolerance);
                }
            }
        }
    }
}

} // namespace

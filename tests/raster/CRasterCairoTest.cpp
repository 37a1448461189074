#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"
#include "raster/SBitmap.h"
#include "scenes/RasterScene.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 160;

struct Difference {
    double meanDiff; // mean of the largest channel difference per pixel
    double farShare; // share of pixels whose largest channel difference exceeds the tolerance
};

// Paints the scene with both renderers and compares the 32-bit pixels.
Difference Compare(const std::vector<rscene::Shape>& shapes, int factor, bool smoothing, int tolerance,
                   int width = kWidth, int height = kHeight) {
    CBitBuffer bits;
    EXPECT_TRUE(bits.CreateBits(32, nullptr, width, height));
    EXPECT_TRUE(bits.LockBits());
    CRaster raster;
    raster.Attach(&bits, nullptr, factor);
    raster.m_bitmapSmoothing = smoothing ? 1 : 0;
    rscene::RasterPainter painter;
    painter.Paint(raster, shapes);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    {
        rscene::CairoPainter cairo(surface);
        cairo.Paint(shapes, factor, smoothing);
    }
    const uint8_t* theirs = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);

    double sum = 0;
    int far = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint32_t a, b;
            std::memcpy(&a, bits.baseAddr + y * bits.rowBytes + 4 * (x + bits.pixelOffset), 4);
            std::memcpy(&b, theirs + y * stride + 4 * x, 4);
            int d = 0;
            for (int s = 0; s < 32; s += 8)
                d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
            sum += d;
            far += d > tolerance ? 1 : 0;
        }
    }
    cairo_surface_destroy(surface);
    bits.UnlockBits();
    return {sum / (width * height), double(far) / (width * height)};
}

struct SceneCase {
    const char* name;
    int factor;
    bool smoothing;
    double maxMean;
    double maxFarShare;
};

void Check(const std::vector<rscene::Shape>& shapes, const SceneCase& k) {
    SCOPED_TRACE(testing::Message() << k.name << " factor " << k.factor << (k.smoothing ? " smooth" : ""));
    const Difference d = Compare(shapes, k.factor, k.smoothing, 24);
    EXPECT_LE(d.meanDiff, k.maxMean);
    EXPECT_LE(d.farShare, k.maxFarShare);
    ::testing::Test::RecordProperty(std::string(k.name) + " x" + std::to_string(k.factor) +
                                        (k.smoothing ? " smooth" : ""),
                                    std::to_string(d.meanDiff) + " / " + std::to_string(d.farShare));
}

// Shapes only differ from cairo along their edges, where the two sample at slightly different
// places; interiors must agree.
TEST(CRasterCairoTest, SolidAndAlphaFillsMatchCairo) {
    const auto opaque = rscene::ShapesScene(kWidth, kHeight, 60, 12, 255, 255, 7);
    const auto alpha = rscene::ShapesScene(kWidth, kHeight, 60, 12, 50, 200, 8);
    for (int f : {1, 4}) {
        Check(opaque, {"solid", f, false, 1.2, 0.01});
        Check(alpha, {"alpha", f, false, 1.2, 0.01});
    }
}

// A curve whose x moves hundreds of sub-pixels a step, far beyond the target on the left and
// closed by two lines: it covers most of the target at every factor.
TEST(CRasterCairoTest, WideFlatCurveMatchesCairo) {
    for (int f : {1, 2, 4}) {
        SCOPED_TRACE(f);
        const double s = 4.0 / f; // the same supersampled coordinates at every factor
        rscene::Shape shape;
        shape.pieces = {{{-8000 * s, -8 * s}, {8000 * s, -8 * s}, {32 * s, 56 * s}, false},
                        {{32 * s, 56 * s}, {-4000 * s, 56 * s}, {-8000 * s, 56 * s}, true},
                        {{-8000 * s, 56 * s}, {-8000 * s, 24 * s}, {-8000 * s, -8 * s}, true}};
        shape.fill.color = SRGB{20, 40, 200, 255};
        const Difference d = Compare({shape}, f, false, 24, 64 * 4 / f, 64 * 4 / f);
        EXPECT_LE(d.meanDiff, 1.2);
        EXPECT_LE(d.farShare, 0.01);
    }
}

TEST(CRasterCairoTest, GradientFillsMatchCairo) {
    const auto shapes = rscene::GradientScene(kWidth, kHeight, 6, 6, 9);
    for (int f : {1, 4})
        Check(shapes, {"gradient", f, false, 2.0, 0.01});
}

TEST(CRasterCairoTest, BitmapFillsMatchCairo) {
    SBitmap bm;
    ASSERT_TRUE(rscene::MakeTestBitmap(bm, 64));
    const auto straight = rscene::BitmapScene(kWidth, kHeight, 8, &bm, false, 10);
    const auto rotated = rscene::BitmapScene(kWidth, kHeight, 8, &bm, true, 11);
    for (int f : {1, 4}) {
        for (bool smooth : {false, true}) {
            Check(straight, {"bitmap", f, smooth, 1.0, 0.015});
            Check(rotated, {"rotated bitmap", f, smooth, 2.5, 0.04});
        }
    }
    bm.UnlockBits();
}

} // namespace

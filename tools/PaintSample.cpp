// Paints the sample scene with the software rasteriser: solid and translucent shapes, linear and
// radial gradients, and a rotated fill of the stored bitmap record from the samples folder, into
// a 32-bit offscreen buffer shown on the headless screen, which is saved as a PNG.
//
// Usage: orvex-paint-sample <samples folder> <output folder>

#include "platform/host/HeadlessScreen.h"
#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"
#include "raster/SBitmap.h"
#include "scenes/RasterScene.h"
#include "utility/files/COxlIoFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 640;  // [pixels]
constexpr int kHeight = 400; // [pixels]

bool LoadSampleBitmap(const std::string& path, SBitmap& bitmap) {
    COxlIoFile file;
    if (!file.Open(path.c_str(), COxlIoFile::kRead))
        return false;
    const bool loaded = bitmap.ReadOXLContent(file) != 0;
    file.Close();
    return loaded;
}

std::vector<rscene::Shape> SampleScene(SBitmapCore* bitmap) {
    using rscene::FillKind;
    std::vector<rscene::Shape> shapes;
    auto solid = [](SRGB color) {
        rscene::Fill f;
        f.color = color;
        return f;
    };
    shapes.push_back({rscene::Polygon({{20, 360}, {200, 40}, {380, 360}}), solid({40, 90, 200, 255})});
    shapes.push_back({rscene::Circle({300, 200}, 110), solid({230, 60, 40, 150})});

    rscene::Fill linear;
    linear.kind = FillKind::linear;
    linear.from = {430, 30};
    linear.to = {620, 30};
    linear.stops[0] = {255, 200, 0, 255};
    linear.stops[1] = {0, 160, 90, 255};
    shapes.push_back({rscene::Polygon({{430, 30}, {620, 30}, {620, 170}, {430, 170}}), linear});

    rscene::Fill radial;
    radial.kind = FillKind::radial;
    radial.from = {525, 290};
    radial.radius = 90;
    radial.stops[0] = {255, 255, 255, 255};
    radial.stops[1] = {120, 0, 160, 255};
    shapes.push_back({rscene::Circle({525, 290}, 90), radial});

    if (bitmap != nullptr) {
        // A quad turned by 20 degrees, filled with the bitmap at twice its size.
        const double angle = 20 * 3.14159265358979 / 180, scale = 2.0;
        const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
        const rscene::Point o{60, 40};
        const double w = 128, h = 100;
        rscene::Fill fill;
        fill.kind = FillKind::bitmap;
        fill.bitmap = bitmap;
        // Device to bitmap pixels: the inverse of (c -s; s c) then the origin.
        const double det = c * c + s * s;
        fill.matrix[0] = c / det;
        fill.matrix[1] = -s / det;
        fill.matrix[2] = s / det;
        fill.matrix[3] = c / det;
        fill.matrix[4] = -(fill.matrix[0] * o.x + fill.matrix[2] * o.y);
        fill.matrix[5] = -(fill.matrix[1] * o.x + fill.matrix[3] * o.y);
        const rscene::Point p1{o.x + w * c / scale, o.y + w * s / scale};
        const rscene::Point p3{o.x - h * s / scale, o.y + h * c / scale};
        const rscene::Point p2{p1.x + p3.x - o.x, p1.y + p3.y - o.y};
        shapes.push_back({rscene::Polygon({o, p1, p2, p3}), fill});
    }
    return shapes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <samples folder> <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path samples = argv[1], out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    SBitmap bitmap;
    const std::string bitmapPath = (samples / "ramp.bitmap").string();
    const bool haveBitmap = LoadSampleBitmap(bitmapPath, bitmap);
    if (!haveBitmap)
        std::fprintf(stderr, "paint-sample: %s is not a readable stored bitmap; painting without it\n",
                     bitmapPath.c_str());

    CBitBuffer bits;
    if (!bits.CreateBits(32, nullptr, kWidth, kHeight) || !bits.LockBits()) {
        std::fprintf(stderr, "paint-sample: cannot create a %dx%d buffer\n", kWidth, kHeight);
        return 1;
    }
    CRaster raster;
    raster.Attach(&bits, nullptr, 4);
    raster.m_bitmapSmoothing = 1;
    rscene::RasterPainter painter;
    const auto shapes = SampleScene(haveBitmap ? &bitmap : nullptr);
    painter.Paint(raster, shapes);

    // The buffer goes to the top left of the headless main screen, the way a window shows it.
    plat::HeadlessScreen::Main().Fill(0xFFFFFFFF);
    const tagRECT whole{0, 0, kWidth, kHeight};
    bits.CopyToScreen(whole, 0, 0, 0);
    const std::string png = (out / "scene.png").string();
    bits.UnlockBits();
    if (!plat::HeadlessScreen::Main().SaveAsPNG(png)) {
        std::fprintf(stderr, "paint-sample: cannot write %s\n", png.c_str());
        return 1;
    }
    std::printf("paint-sample: painted %zu shapes (anti-aliased x4%s) into %s\n", shapes.size(),
                haveBitmap ? ", with the stored bitmap from the samples" : "", png.c_str());
    return 0;
}

#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <random>

namespace {

using movie::Bytes;

constexpr int kSize = 300; // [pixels]

struct RandomShape {
    movie::ShapeRecipe recipe;
    std::vector<movie::Segment> segments; // [twips], closed
    movie::Color fill, line;
    int lineWidth; // [pixels]
};

// A star-shaped closed path of quadratic curves around a random centre, so that it does not cross itself.
RandomShape MakeShape(std::mt19937& rng) {
    std::uniform_int_distribution<int> centre(60, kSize - 60), radius(15, 55), count(4, 12), channel(0, 255);
    const int widths[] = {1, 3, 10};
    RandomShape s;
    const double cx = centre(rng), cy = centre(rng);
    const int n = count(rng);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; i++) {
        const double a = 2 * M_PI * i / n;
        const double r = radius(rng);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    // Quarter pixels are exact in both renderers at quality 2.
    const auto twips = [](double v) { return static_cast<int>(std::lround(v * 4)) * 5; };
    s.segments.push_back({movie::Segment::move, twips(pts[0].first), twips(pts[0].second), 0, 0});
    for (int i = 0; i < n; i++) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        const double mx = (a.first + b.first) / 2, my = (a.second + b.second) / 2;
        const double bulge = std::uniform_real_distribution<double>(-0.25, 0.35)(rng);
        const double ctrlX = mx + (mx - cx) * bulge, ctrlY = my + (my - cy) * bulge;
        s.segments.push_back(
            {movie::Segment::curve, twips(b.first), twips(b.second), twips(ctrlX), twips(ctrlY)});
    }
    s.segments.back().x = s.segments.front().x;
    s.segments.back().y = s.segments.front().y;
    s.fill = {static_cast<uint8_t>(channel(rng)), static_cast<uint8_t>(channel(rng)),
              static_cast<uint8_t>(channel(rng))};
    s.line = {static_cast<uint8_t>(channel(rng)), static_cast<uint8_t>(channel(rng)),
              static_cast<uint8_t>(channel(rng))};
    s.lineWidth = widths[std::uniform_int_distribution<int>(0, 2)(rng)];
    s.recipe.fills = {s.fill};
    s.recipe.lines = {{s.lineWidth * 20, s.line}};
    movie::ShapeRecipe::Path p;
    p.fill0 = 0;
    p.fill1 = 1;
    p.line = 1;
    p.segments = s.segments;
    s.recipe.paths = {p};
    s.recipe.xmin = s.recipe.ymin = 0;
    s.recipe.xmax = s.recipe.ymax = kSize * 20;
    return s;
}

void CairoPath(cairo_t* cr, const std::vector<movie::Segment>& segments, double shift) {
    cairo_new_path(cr);
    double px = 0, py = 0;
    for (const movie::Segment& seg : segments) {
        const double x = seg.x / 20.0, y = seg.y / 20.0 + shift;
        if (seg.kind == movie::Segment::move) {
            cairo_move_to(cr, x, y);
        } else {
            const double qx = seg.cx / 20.0, qy = seg.cy / 20.0 + shift;
            cairo_curve_to(cr, px + 2 * (qx - px) / 3, py + 2 * (qy - py) / 3, x + 2 * (qx - x) / 3,
                           y + 2 * (qy - y) / 3, x, y);
        }
        px = x;
        py = y;
    }
    cairo_close_path(cr);
}

TEST(RenderCairoTest, RandomFilledAndStrokedPathsMatchCairo) {
    std::mt19937 rng(20261218);
    std::vector<RandomShape> shapes;
    std::vector<Bytes> tags;
    for (int i = 0; i < 50; i++) {
        shapes.push_back(MakeShape(rng));
        tags.push_back(movie::DefineShape(i + 1, shapes.back().recipe));
        tags.push_back(movie::PlaceObject2(i + 1, i + 1));
    }
    tags.push_back(movie::ShowFrame());
    tags.push_back(movie::End());
    movie::Header h;
    h.width = h.height = kSize * 20;
    SPlayer player;
    ASSERT_TRUE(movie::Load(player, movie::Movie(movie::Concat(tags), h)));
    movie::Canvas canvas(player, kSize, kSize);
    canvas.Render(0, 2);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double shift = 0.5 / 4; // the raster samples the top of each sub-scanline
    for (const RandomShape& s : shapes) {
        CairoPath(cr, s.segments, shift);
        cairo_set_source_rgb(cr, s.fill.r / 255.0, s.fill.g / 255.0, s.fill.b / 255.0);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, s.lineWidth);
        cairo_set_source_rgb(cr, s.line.r / 255.0, s.line.g / 255.0, s.line.b / 255.0);
        cairo_stroke(cr);
    }
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int differing = 0;
    for (int y = 0; y < kSize; y++) {
        for (int x = 0; x < kSize; x++) {
            uint32_t theirs;
            std::memcpy(&theirs, data + y * stride + 4 * x, 4);
            const uint32_t ours = canvas.Pixel(x, y);
            for (int shiftBits : {0, 8, 16}) {
                if (std::abs(static_cast<int>((ours >> shiftBits) & 0xFF) -
                             static_cast<int>((theirs >> shiftBits) & 0xFF)) > 16) {
                    differing++;
                    break;
                }
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_LE(differing, kSize * kSize * 2 / 100) << differing << " pixels differ";
}

} // namespace

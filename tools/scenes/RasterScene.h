#pragma once

// Scenes of filled shapes that can be painted both by CRaster and by cairo, so that the two can
// be compared pixel by pixel (tests) and timed side by side (benchmark).

#include "raster/CRaster.h"
#include "raster/Curve.h"
#include "raster/RColor.h"
#include "raster/SBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

namespace rscene {

struct Point {
    double x, y; // [device pixels]
};

// A straight or quadratic piece of a contour; quadratics must be monotonic in y.
struct Piece {
    Point a, c, b;
    bool line;
};

enum class FillKind { solid, linear, radial, bitmap };

struct Fill {
    FillKind kind = FillKind::solid;
    SRGB color{};       // solid; not premultiplied
    Point from{}, to{}; // linear: the ramp runs from..to; radial: centre `from`
    double radius = 0;  // radial
    SRGB stops[2]{};    // gradient colours at both ends
    SBitmapCore* bitmap = nullptr;
    double matrix[6]{}; // bitmap: device to bitmap pixels, (a, b, c, d, tx, ty)
};

struct Shape {
    std::vector<Piece> pieces;
    Fill fill;
};

inline std::vector<Piece> Polygon(std::initializer_list<Point> pts) {
    std::vector<Piece> out;
    const std::vector<Point> v(pts);
    for (size_t i = 0; i < v.size(); i++) {
        const Point& a = v[i];
        const Point& b = v[(i + 1) % v.size()];
        out.push_back({a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b, true});
    }
    return out;
}

// Eight quadratics whose ends lie on the circle; every y extreme falls on an end.
inline std::vector<Piece> Circle(Point centre, double r) {
    std::vector<Piece> out;
    const double step = std::numbers::pi / 4;
    const double k = r / std::cos(step / 2);
    for (int i = 0; i < 8; i++) {
        const double t0 = i * step, t1 = (i + 1) * step, tm = t0 + step / 2;
        out.push_back({{centre.x + r * std::cos(t0), centre.y + r * std::sin(t0)},
                       {centre.x + k * std::cos(tm), centre.y + k * std::sin(tm)},
                       {centre.x + r * std::cos(t1), centre.y + r * std::sin(t1)},
                       false});
    }
    return out;
}

inline int32_t Fix(double v) {
    return static_cast<int32_t>(std::lround(v * 65536.0));
}

// The pieces as the raster sees them: corners rounded to the supersampled grid.
inline std::vector<Piece> Quantised(const std::vector<Piece>& pieces, int factor) {
    const auto q = [factor](Point p) {
        return Point{std::round(p.x * factor) / factor, std::round(p.y * factor) / factor};
    };
    std::vector<Piece> out;
    for (const Piece& p : pieces)
        out.push_back({q(p.a), q(p.c), q(p.b), p.line});
    return out;
}

// Paints scenes with the raster over opaque white, the way the movie renderer feeds it.
class RasterPainter {
public:
    void Paint(CRaster& raster, const std::vector<Shape>& shapes) {
        const int factor = raster.m_superSampleFactor;
        m_colors.clear();
        m_colors.reserve(shapes.size()); // colours are linked by address: no reallocation
        m_edges.clear();
        size_t pieces = 0;
        for (const Shape& s : shapes)
            pieces += s.pieces.size() * 4;
        m_edges.reserve(pieces);
        std::vector<size_t> firstEdge;
        for (const Shape& s : shapes) {
            firstEdge.push_back(m_edges.size());
            for (const Piece& p : s.pieces)
                AddPiece(p, factor, 0);
        }
        firstEdge.push_back(m_edges.size());

        raster.FillBackground(SRGB{255, 255, 255, 255});
        for (size_t i = 0; i < shapes.size(); i++) {
            RColor& c = m_colors.emplace_back();
            c.SetUp(&raster);
            SetUpFill(c, shapes[i].fill);
            c.BuildCache();
            REdge* first = nullptr;
            for (size_t e = firstEdge[i + 1]; e-- > firstEdge[i];) {
                m_edges[e].color1 = &c;
                m_edges[e].next = first;
                first = &m_edges[e];
            }
            raster.AddEdges(first, &c, nullptr, nullptr);
        }
        raster.PaintBits();
        for (RColor& c : m_colors)
            c.FreeCache();
    }

private:
    void AddPiece(const Piece& p, int factor, int depth) {
        const auto q = [factor](double v) { return static_cast<int32_t>(std::lround(v * factor)); };
        if (!p.line && std::abs(q(p.b.y) - q(p.a.y)) > 256 && depth < 8) {
            // The raster steps curves no taller than 256 scanlines: halve taller ones.
            const Point ac{(p.a.x + p.c.x) / 2, (p.a.y + p.c.y) / 2};
            const Point cb{(p.c.x + p.b.x) / 2, (p.c.y + p.b.y) / 2};
            const Point mid{(ac.x + cb.x) / 2, (ac.y + cb.y) / 2};
            AddPiece({p.a, ac, mid, false}, factor, depth + 1);
            AddPiece({mid, cb, p.b, false}, factor, depth + 1);
            return;
        }
        CURVE curve{};
        const bool down = q(p.a.y) < q(p.b.y);
        const Point& a = down ? p.a : p.b;
        const Point& b = down ? p.b : p.a;
        curve.anchor1 = {q(a.x), q(a.y)};
        curve.control = {q(p.c.x), q(p.c.y)};
        curve.anchor2 = {q(b.x), q(b.y)};
        if (curve.anchor1.y == curve.anchor2.y)
            return;
        REdge e{};
        e.Set(&curve);
        if (p.line)
            e.isLine = 1;
        e.fillRule = kWindingRule;
        e.dir = down ? 1 : -1;
        m_edges.push_back(e);
    }

    static void SetUpFill(RColor& c, const Fill& f) {
        switch (f.kind) {
        case FillKind::solid: {
            const auto pm = [&](uint8_t v) { return (v * f.color.alpha + 127) / 255; };
            c.kind = colorSolid;
            c.color = RGBI::FromChannels(pm(f.color.red), pm(f.color.green), pm(f.color.blue), f.color.alpha);
            c.blendMode = f.color.alpha == 255 ? 0 : 1;
            break;
        }
        case FillKind::linear:
        case FillKind::radial: {
            c.kind = colorGradient;
            RGradientFill& g = c.gradient;
            g.ramp = GradColorRamp{};
            g.ramp.nColors = 2;
            g.ramp.ratios[0] = 0;
            g.ramp.ratios[1] = 255;
            g.ramp.colors[0] = f.stops[0];
            g.ramp.colors[1] = f.stops[1];
            g.gradientFlags = 0;
            g.focalRatio = 0;
            g.rampTable = nullptr;
            if (f.kind == FillKind::linear) {
                // Gradient space spans -0x400000..0x400000 along x; the input is 256 x device pixels.
                g.gradientType = gradLinear;
                const double dx = f.to.x - f.from.x, dy = f.to.y - f.from.y;
                const double l2 = dx * dx + dy * dy;
                const double ux = dx / l2, uy = dy / l2;
                g.matrix = {static_cast<int32_t>(ux * 2147483648.0),
                            0,
                            static_cast<int32_t>(uy * 2147483648.0),
                            0x10000,
                            static_cast<int32_t>(-0x400000 - (f.from.x * ux + f.from.y * uy) * 0x800000),
                            0};
            } else {
                g.gradientType = gradRadial;
                const double k = 1073741824.0 / f.radius;
                g.matrix = {static_cast<int32_t>(k),
                            0,
                            0,
                            static_cast<int32_t>(k),
                            static_cast<int32_t>(-f.from.x / f.radius * 0x400000),
                            static_cast<int32_t>(-f.from.y / f.radius * 0x400000)};
            }
            c.blendMode = f.stops[0].alpha == 255 && f.stops[1].alpha == 255 ? 0 : 1;
            break;
        }
        case FillKind::bitmap: {
            c.kind = colorBitmap;
            RBitmapFill& b = c.bitmap;
            b.bitmapFlags = 0;
            b.bitmap = f.bitmap;
            b.matrix = {Fix(f.matrix[0]), Fix(f.matrix[1]), Fix(f.matrix[2]),
                        Fix(f.matrix[3]), Fix(f.matrix[4]), Fix(f.matrix[5])};
            b.colorTransform.Clear();
            b.colorMap = nullptr;
            c.blendMode = f.bitmap->transparent ? 1 : 0;
            break;
        }
        }
    }

    std::vector<RColor> m_colors;
    std::vector<REdge> m_edges;
};

// Paints the same scene with cairo. Its samples sit at pixel centres, the raster's at the top of
// each sub-scanline: the geometry moves down by half a sub-scanline to match.
class CairoPainter {
public:
    explicit CairoPainter(cairo_surface_t* surface) : m_cr(cairo_create(surface)) {}
    ~CairoPainter() { cairo_destroy(m_cr); }
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    void Paint(const std::vector<Shape>& shapes, int factor, bool smoothing) {
        cairo_set_antialias(m_cr, factor == 1 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgb(m_cr, 1, 1, 1);
        cairo_paint(m_cr);
        const double shift = 0.5 / factor;
        for (const Shape& s : shapes) {
            cairo_new_path(m_cr);
            bool first = true;
            Point at{};
            for (const Piece& p : Quantised(s.pieces, factor)) {
                if (first || p.a.x != at.x || p.a.y != at.y)
                    cairo_move_to(m_cr, p.a.x, p.a.y + shift);
                first = false;
                if (p.line) {
                    cairo_line_to(m_cr, p.b.x, p.b.y + shift);
                } else {
                    cairo_curve_to(m_cr, p.a.x + 2 * (p.c.x - p.a.x) / 3,
                                   p.a.y + 2 * (p.c.y - p.a.y) / 3 + shift, p.b.x + 2 * (p.c.x - p.b.x) / 3,
                                   p.b.y + 2 * (p.c.y - p.b.y) / 3 + shift, p.b.x, p.b.y + shift);
                }
                at = p.b;
            }
            cairo_pattern_t* pattern = MakePattern(s.fill, smoothing);
            cairo_set_source(m_cr, pattern);
            cairo_fill(m_cr);
            cairo_pattern_destroy(pattern);
        }
        cairo_surface_flush(cairo_get_target(m_cr));
    }

private:
    static void AddStop(cairo_pattern_t* p, double offset, SRGB c) {
        cairo_pattern_add_color_stop_rgba(p, offset, c.red / 255.0, c.green / 255.0, c.blue / 255.0,
                                          c.alpha / 255.0);
    }

    cairo_pattern_t* MakePattern(const Fill& f, bool smoothing) {
        cairo_pattern_t* p = nullptr;
        switch (f.kind) {
        case FillKind::solid:
            return cairo_pattern_create_rgba(f.color.red / 255.0, f.color.green / 255.0, f.color.blue / 255.0,
                                             f.color.alpha / 255.0);
        case FillKind::linear:
            p = cairo_pattern_create_linear(f.from.x, f.from.y, f.to.x, f.to.y);
            break;
        case FillKind::radial:
            p = cairo_pattern_create_radial(f.from.x, f.from.y, 0, f.from.x, f.from.y, f.radius);
            break;
        case FillKind::bitmap: {
            SBitmapCore* bm = f.bitmap;
            cairo_surface_t* img = cairo_image_surface_create_for_data(bm->baseAddr, CAIRO_FORMAT_ARGB32,
                                                                       bm->width, bm->height, bm->rowBytes);
            p = cairo_pattern_create_for_surface(img);
            cairo_surface_destroy(img);
            cairo_matrix_t m;
            cairo_matrix_init(&m, f.matrix[0], f.matrix[1], f.matrix[2], f.matrix[3], f.matrix[4],
                              f.matrix[5]);
            cairo_pattern_set_matrix(p, &m);
            cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
            cairo_pattern_set_filter(p, smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
            return p;
        }
        }
        // The ramp's last stop sits at entry 255 of 256.
        AddStop(p, 0, f.stops[0]);
        AddStop(p, 255.0 / 256.0, f.stops[1]);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        return p;
    }

    cairo_t* m_cr;
};

// Random triangles and circles; alpha between minAlpha and 255.
inline std::vector<Shape> ShapesScene(int width, int height, int triangles, int circles, int minAlpha,
                                      int maxAlpha, unsigned seed) {
    std::mt19937 rng(seed);
    const auto uni = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const auto colour = [&] {
        return SRGB{static_cast<uint8_t>(rng() & 255), static_cast<uint8_t>(rng() & 255),
                    static_cast<uint8_t>(rng() & 255), static_cast<uint8_t>(uni(minAlpha, maxAlpha + 0.999))};
    };
    std::vector<Shape> out;
    for (int i = 0; i < triangles; i++) {
        const Point c{uni(0, width), uni(0, height)};
        const double r = uni(4, std::min(width, height) / 8.0);
        Shape s;
        s.pieces = Polygon({{c.x + uni(-r, r), c.y + uni(-r, r)},
                            {c.x + uni(-r, r), c.y + uni(-r, r)},
                            {c.x + uni(-r, r), c.y + uni(-r, r)}});
        s.fill.color = colour();
        out.push_back(s);
    }
    for (int i = 0; i < circles; i++) {
        Shape s;
        s.pieces = Circle({uni(0, width), uni(0, height)}, uni(4, std::min(width, height) / 10.0));
        s.fill.color = colour();
        out.push_back(s);
    }
    return out;
}

// Discs filled with linear and radial gradients.
inline std::vector<Shape> GradientScene(int width, int height, int linear, int radial, unsigned seed) {
    std::mt19937 rng(seed);
    const auto uni = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    const auto colour = [&] {
        return SRGB{static_cast<uint8_t>(rng() & 255), static_cast<uint8_t>(rng() & 255),
                    static_cast<uint8_t>(rng() & 255), 255};
    };
    std::vector<Shape> out;
    for (int i = 0; i < linear + radial; i++) {
        const Point c{uni(0, width), uni(0, height)};
        const double r = uni(10, std::min(width, height) / 6.0);
        Shape s;
        s.pieces = Circle(c, r);
        s.fill.kind = i < linear ? FillKind::linear : FillKind::radial;
        s.fill.stops[0] = colour();
        s.fill.stops[1] = colour();
        if (i < linear) {
            const double t = uni(0, 2 * std::numbers::pi);
            s.fill.from = {c.x - r * std::cos(t), c.y - r * std::sin(t)};
            s.fill.to = {c.x + r * std::cos(t), c.y + r * std::sin(t)};
        } else {
            s.fill.from = c;
            s.fill.radius = r;
        }
        out.push_back(s);
    }
    return out;
}

// Quads filled with a repeated bitmap, rotated and scaled; rotate = false keeps them axis-aligned.
inline std::vector<Shape> BitmapScene(int width, int height, int count, SBitmapCore* bitmap, bool rotate,
                                      unsigned seed) {
    std::mt19937 rng(seed);
    const auto uni = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    std::vector<Shape> out;
    for (int i = 0; i < count; i++) {
        const Point c{uni(0, width), uni(0, height)};
        const double half = uni(10, std::min(width, height) / 5.0);
        const double angle = rotate ? uni(0, 2 * std::numbers::pi) : 0;
        const double scale = uni(0.5, 2.0);
        const double cs = std::cos(angle), sn = std::sin(angle);
        Shape s;
        const auto corner = [&](double u, double v) {
            return Point{c.x + u * cs - v * sn, c.y + u * sn + v * cs};
        };
        s.pieces =
            Polygon({corner(-half, -half), corner(half, -half), corner(half, half), corner(-half, half)});
        s.fill.kind = FillKind::bitmap;
        s.fill.bitmap = bitmap;
        // Device to bitmap: undo the placement, then the rotation and the scale.
        const double ia = cs / scale, ib = -sn / scale, ic = sn / scale, id = cs / scale;
        s.fill.matrix[0] = ia;
        s.fill.matrix[1] = ib;
        s.fill.matrix[2] = ic;
        s.fill.matrix[3] = id;
        s.fill.matrix[4] = -(ia * c.x + ic * c.y);
        s.fill.matrix[5] = -(ib * c.x + id * c.y);
        out.push_back(s);
    }
    return out;
}

// An opaque 32-bit test image: smooth ramps with a grid, so both sampling and filtering show.
inline bool MakeTestBitmap(SBitmap& bm, int size) {
    bm.Create(bm32Bit, size, size, nullptr);
    if (!bm.bitsHandle)
        return false;
    bm.LockBits();
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            const bool grid = x % 32 == 0 || y % 32 == 0;
            const uint32_t r = grid ? 255 : x * 255 / size;
            const uint32_t g = grid ? 255 : y * 255 / size;
            const uint32_t b = grid ? 0 : 128;
            const uint32_t w = 0xFF000000 | r << 16 | g << 8 | b;
            std::memcpy(bm.baseAddr + y * bm.rowBytes + 4 * x, &w, 4);
        }
    }
    bm.transparent = 0;
    return true;
}

} // namespace rscene

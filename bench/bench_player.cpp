// The embedded player on generated movies: full frames at 1920x1080 beside cairo drawing the same
// paths, an incremental update of one moving sprite, building the edges of a frame, JPEG and
// lossless decoding beside libjpeg and zlib, and the intake of a large compressed movie.

#include "player/core/SPlayer.h"
#include "player/display/DisplayList.h"
#include "raster/CBitBuffer.h"
#include "raster/SBitmap.h"
#include "scenes/JpegWriter.h"
#include "scenes/MovieBuilder.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <jpeglib.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using movie::Bytes;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct Path {
    std::vector<movie::Segment> segments; // [twips]
    movie::Color color;
};

// Star-shaped closed paths of 4 to 12 quadratic edges spread over the stage.
std::vector<Path> RandomPaths(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(0, kWidth), y(0, kHeight), r(10, 60);
    std::uniform_int_distribution<int> edges(4, 12), channel(0, 255);
    std::vector<Path> paths;
    for (int i = 0; i < count; i++) {
        Path p;
        const double cx = x(rng), cy = y(rng);
        const int n = edges(rng);
        std::vector<std::pair<int, int>> pts;
        for (int k = 0; k < n; k++) {
            const double a = 2 * M_PI * k / n, rad = r(rng);
            pts.push_back({static_cast<int>((cx + rad * std::cos(a)) * 20),
                           static_cast<int>((cy + rad * std::sin(a)) * 20)});
        }
        p.segments.push_back({movie::Segment::move, pts[0].first, pts[0].second, 0, 0});
        for (int k = 0; k < n; k++) {
            const auto& a = pts[k];
            const auto& b = pts[(k + 1) % n];
            const int mx = (a.first + b.first) / 2, my = (a.second + b.second) / 2;
            const int ctrlX = mx + (mx - static_cast<int>(cx * 20)) / 4,
                      ctrlY = my + (my - static_cast<int>(cy * 20)) / 4;
            p.segments.push_back({movie::Segment::curve, b.first, b.second, ctrlX, ctrlY});
        }
        p.color = {static_cast<uint8_t>(channel(rng)), static_cast<uint8_t>(channel(rng)),
                   static_cast<uint8_t>(channel(rng))};
        paths.push_back(p);
    }
    return paths;
}

movie::Header Stage(int frames = 1) {
    movie::Header h;
    h.width = kWidth * 20;
    h.height = kHeight * 20;
    h.frames = frames;
    return h;
}

movie::ShapeRecipe PathShape(const Path& p, int strokeTwips) {
    movie::ShapeRecipe s;
    s.fills = {p.color};
    if (strokeTwips)
        s.lines = {{strokeTwips, {0, 0, 0}}};
    movie::ShapeRecipe::Path path;
    path.fill0 = 0;
    path.fill1 = 1;
    path.line = strokeTwips ? 1 : 0;
    path.segments = p.segments;
    s.paths = {path};
    // Bounds of the anchors and control points, grown by the stroke.
    s.xmin = s.ymin = INT32_MAX;
    s.xmax = s.ymax = INT32_MIN;
    for (const movie::Segment& seg : p.segments) {
        for (const auto& [x, y] : {std::pair{seg.x, seg.y}, std::pair{seg.cx, seg.cy}}) {
            if (seg.kind != movie::Segment::curve && &x == &seg.cx)
                continue;
            s.xmin = std::min(s.xmin, x - strokeTwips);
            s.xmax = std::max(s.xmax, x + strokeTwips);
            s.ymin = std::min(s.ymin, y - strokeTwips);
            s.ymax = std::max(s.ymax, y + strokeTwips);
        }
    }
    return s;
}

// S1 (strokeTwips 0) and S2 (40 twips, 2 pixels): one shape per path, each at its own depth.
Bytes PathMovie(const std::vector<Path>& paths, int strokeTwips) {
    std::vector<Bytes> tags;
    for (size_t i = 0; i < paths.size(); i++) {
        tags.push_back(movie::DefineShape(static_cast<int>(i + 1), PathShape(paths[i], strokeTwips)));
        tags.push_back(movie::PlaceObject2(static_cast<int>(i + 1), static_cast<int>(i + 1)));
    }
    tags.push_back(movie::ShowFrame());
    tags.push_back(movie::End());
    return movie::Movie(movie::Concat(tags), Stage());
}

// S3: 200 gradient squares and 50 squares filled with a 64 x 64 bitmap.
Bytes FillMovie() {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> x(0, kWidth - 100), y(0, kHeight - 100);
    Bytes raw(64 * 64 * 4);
    for (size_t i = 0; i < raw.size(); i++)
        raw[i] = static_cast<uint8_t>(i % 4 == 0 ? 255 : i * 7);
    std::vector<Bytes> tags{movie::Lossless(1000, 20, 5, 64, 64, 0, raw)};
    for (int i = 0; i < 250; i++) {
        const int px = x(rng) * 20, py = y(rng) * 20, size = 100 * 20;
        movie::ShapeRecipe s;
        s.rawFills = {i < 200 ? movie::LinearGradientStyle(px, py, size, {255, 0, 0}, {0, 0, 255})
                              : movie::BitmapFillStyle(1000, 0x40)};
        s.paths = {movie::RectPath(px, py, px + size, py + size)};
        s.xmin = px;
        s.ymin = py;
        s.xmax = px + size;
        s.ymax = py + size;
        tags.push_back(movie::DefineShape(i + 1, s));
        tags.push_back(movie::PlaceObject2(i + 1, i + 1));
    }
    tags.push_back(movie::ShowFrame());
    tags.push_back(movie::End());
    return movie::Movie(movie::Concat(tags), Stage());
}

// A loaded movie with a 1920 x 1080 bitmap attached and positioned at frame 0.
struct Player {
    SPlayer player;
    CBitBuffer bits;

    Player(const Bytes& file, int quality) {
        player.started = true;
        player.noSound = true;
        player.PushData(file.data(), static_cast<int>(file.size()));
        player.SetDataComplete(1);
        bits.CreateBits(32, nullptr, kWidth, kHeight);
        player.display.SetBits(&bits);
        player.DrawFrame(0, 1);
        const SRECT view{0, kWidth, 0, kHeight};
        player.display.SetCamera(&player.frameRect, &view, static_cast<DisplayList::Quality>(quality), 0);
    }
    ~Player() { player.display.SetBits(&player.bits); }

    void FullFrame() {
        player.display.ModifyCamera();
        player.display.Update();
    }
};

void CairoPaths(cairo_t* cr, const std::vector<Path>& paths, double strokeWidth) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Path& p : paths) {
        cairo_new_path(cr);
        double px = 0, py = 0;
        for (const movie::Segment& s : p.segments) {
            const double x = s.x / 20.0, y = s.y / 20.0;
            if (s.kind == movie::Segment::move) {
                cairo_move_to(cr, x, y);
            } else {
                const double qx = s.cx / 20.0, qy = s.cy / 20.0;
                cairo_curve_to(cr, px + 2 * (qx - px) / 3, py + 2 * (qy - py) / 3, x + 2 * (qx - x) / 3,
                               y + 2 * (qy - y) / 3, x, y);
            }
            px = x;
            py = y;
        }
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, p.color.r / 255.0, p.color.g / 255.0, p.color.b / 255.0);
        if (strokeWidth > 0) {
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_set_line_width(cr, strokeWidth);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
}

const std::vector<Path>& S1Paths() {
    static const std::vector<Path> paths = RandomPaths(2000, 1);
    return paths;
}

void BM_Render(benchmark::State& state, int scene, int quality) {
    static std::map<int, Bytes> movies;
    if (!movies.count(scene))
        movies[scene] = scene == 3 ? FillMovie() : PathMovie(S1Paths(), scene == 2 ? 40 : 0);
    Player p(movies[scene], quality);
    for (auto _ : state) {
        p.FullFrame();
        benchmark::ClobberMemory();
    }
}

void BM_RenderCairo(benchmark::State& state, int scene, int quality) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, quality == 0 ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (auto _ : state) {
        CairoPaths(cr, S1Paths(), scene == 2 ? 2.0 : 0.0);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// One sprite of 10 shapes moving one pixel per frame over S1.
void BM_IncrementalUpdate(benchmark::State& state) {
    const std::vector<Path>& paths = S1Paths();
    std::vector<Bytes> tags;
    for (size_t i = 0; i < paths.size(); i++) {
        tags.push_back(movie::DefineShape(static_cast<int>(i + 1), PathShape(paths[i], 0)));
        tags.push_back(movie::PlaceObject2(static_cast<int>(i + 1), static_cast<int>(i + 1)));
    }
    // The sprite's ten shapes lie together in a 150-pixel square.
    const std::vector<Path> small = RandomPaths(10, 9);
    std::vector<Bytes> inner;
    for (int k = 0; k < 10; k++) {
        Path p = small[k];
        const int dx = p.segments[0].x - (100 + 10 * k) * 20, dy = p.segments[0].y - (100 + 5 * k) * 20;
        for (movie::Segment& s : p.segments) {
            s.x -= dx;
            s.y -= dy;
            s.cx -= dx;
            s.cy -= dy;
        }
        tags.push_back(movie::DefineShape(4000 + k, PathShape(p, 0)));
        inner.push_back(movie::PlaceObject2(k + 1, 4000 + k));
    }
    inner.push_back(movie::ShowFrame());
    inner.push_back(movie::End());
    tags.push_back(movie::DefineSprite(5000, inner, 1));
    tags.push_back(movie::PlaceObject2(3000, 5000));
    tags.push_back(movie::ShowFrame());
    tags.push_back(movie::End());
    Player p(movie::Movie(movie::Concat(tags), Stage()), 2);
    p.FullFrame();
    SObject* sprite = p.player.rootObject->bottomChild;
    while (sprite->above)
        sprite = sprite->above;
    int step = 0;
    for (auto _ : state) {
        sprite->xform.matrix.tx = (step++ % 200) * 20;
        sprite->Modify();
        p.player.display.Update();
    }
}

void BM_BuildEdges(benchmark::State& state) {
    Player p(PathMovie(S1Paths(), 0), 2);
    int64_t edges = 0;
    for (auto _ : state) {
        FreeCache(&p.player.display.root);
        STransform camera = p.player.display.camera;
        for (SObject* o = p.player.rootObject->bottomChild; o; o = o->above) {
            STransform x = camera;
            x.Concat(&o->xform);
            o->BuildEdges(&x);
            for (REdge* e = o->edges; e; e = e->next)
                edges++;
        }
    }
    state.counters["edges/s"] = benchmark::Counter(static_cast<double>(edges), benchmark::Counter::kIsRate);
}

Bytes JpegOf(int size) {
    std::vector<uint8_t> rgb(static_cast<size_t>(size) * size * 3);
    for (size_t i = 0; i < rgb.size(); i++)
        rgb[i] = static_cast<uint8_t>((i / 3 % size) ^ (i / 3 / size) ^ (i % 3) * 40);
    return movie::EncodeJPEG(size, size, rgb, 75);
}

struct BitmapMovie {
    SPlayer player;
    SCharacter* ch = nullptr;

    explicit BitmapMovie(const Bytes& tag) {
        const Bytes file = movie::Movie(movie::Concat({tag, movie::ShowFrame(), movie::End()}));
        player.PushData(file.data(), static_cast<int>(file.size()));
        player.DrawFrame(0, 1);
        ch = player.FindCharacter(1);
    }
    void Build() {
        ch->bitmap.PIFree();
        ch->bitmap.PIInit();
        player.BuildBits(ch);
    }
};

void BM_JpegBuildBits(benchmark::State& state) {
    movie::BitWriter w;
    w.U16(1);
    w.Append(JpegOf(2048));
    BitmapMovie m(movie::Tag(21, w.out, true));
    for (auto _ : state)
        m.Build();
}

void BM_JpegLibjpeg(benchmark::State& state) {
    const Bytes jpeg = JpegOf(2048);
    std::vector<uint8_t> out(2048 * 2048 * 4);
    for (auto _ : state)
        movie::DecodeJPEG(jpeg, JCS_EXT_BGRA, out.data());
}

Bytes LosslessPixels() {
    Bytes raw(2048 * 2048 * 4);
    for (size_t i = 0; i < raw.size(); i++)
        raw[i] = static_cast<uint8_t>(i % 4 == 0 ? 255 : (i / 4 % 2048) * (i % 4));
    return raw;
}

void BM_LosslessBuildBits(benchmark::State& state) {
    BitmapMovie m(movie::Lossless(1, 20, 5, 2048, 2048, 0, LosslessPixels()));
    for (auto _ : state)
        m.Build();
}

void BM_LosslessZlib(benchmark::State& state) {
    const Bytes packed = movie::Zip(LosslessPixels());
    std::vector<uint8_t> out(2048 * 2048 * 4);
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
        SBitmapSwapBits(out.data(), out.size(), bm32Bit);
    }
}

// A 20 MB compressed movie: a long run of frame labels.
const Bytes& BigMovie() {
    static const Bytes file = [] {
        std::vector<Bytes> tags;
        size_t size = 0;
        for (int i = 0; size < 20 * 1024 * 1024; i++) {
            tags.push_back(movie::FrameLabel("frame" + std::to_string(i) + std::string(200, 'x')));
            tags.push_back(movie::ShowFrame());
            size += tags[tags.size() - 2].size() + 2;
        }
        tags.push_back(movie::End());
        return movie::Movie(movie::Concat(tags), Stage(), true);
    }();
    return file;
}

void BM_Intake(benchmark::State& state) {
    const Bytes& file = BigMovie();
    const size_t piece = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        ScriptPlayer m;
        for (size_t at = 0; at < file.size(); at += piece)
            m.PushData(file.data() + at, static_cast<int>(std::min(piece, file.size() - at)));
        m.SetDataComplete(1);
        benchmark::DoNotOptimize(m.framesLoaded);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

void BM_IntakeUncompress(benchmark::State& state) {
    const Bytes& file = BigMovie();
    const uint32_t length = file[4] | file[5] << 8 | file[6] << 16 | uint32_t{file[7]} << 24;
    std::vector<uint8_t> out(length);
    for (auto _ : state) {
        uLongf size = length - 8;
        uncompress(out.data() + 8, &size, file.data() + 8, static_cast<uLong>(file.size() - 8));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}

} // namespace

BENCHMARK_CAPTURE(BM_Render, S1_q0, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderCairo, S1_q0, 1, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, S1_q2, 1, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderCairo, S1_q2, 1, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, S2_q0, 2, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderCairo, S2_q0, 2, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, S2_q2, 2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderCairo, S2_q2, 2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, S3_q0, 3, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, S3_q2, 3, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncrementalUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildEdges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegBuildBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibjpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LosslessBuildBits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LosslessZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intake)->Arg(1024)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntakeUncompress)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

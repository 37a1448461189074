// Plays published movies headless with the embedded player, the way the publishing hosts do:
// the file is pushed in pieces, the main timeline positioned and the frame rendered by the
// project's rasteriser into a 32-bit bitmap.
//
// Usage:
//   orvex-swfplay render <movie> <frame> <quality 0|1|2> <out.png> [--width W --height H]
//   orvex-swfplay info <movie> [--piece N]
//   orvex-swfplay labels <movie> <label>...
//   orvex-swfplay display <movie> <frame>
//   orvex-swfplay sound <movie> <frames> <out.raw>
//     plays that many frames with sound, in virtual time, and writes what the audio device played:
//     44,100 Hz, 16-bit little-endian stereo.
// Exit status: 0, 1 for a usage or file error, 2 for a movie the player does not accept.

#include "platform/host/HostAudio.h"
#include "platform/host/HostClock.h"
#include "player/core/SPlayer.h"
#include "player/display/DisplayList.h"
#include "player/sound/CSoundMix.h"
#include "raster/CBitBuffer.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kUsage = 1;
constexpr int kRejected = 2;

void Usage() {
    std::fprintf(
        stderr,
        "usage: orvex-swfplay render <movie> <frame> <quality 0|1|2> <out.png> [--width W --height H]\n"
        "       orvex-swfplay info <movie> [--piece N]\n"
        "       orvex-swfplay labels <movie> <label>...\n"
        "       orvex-swfplay display <movie> <frame>\n"
        "       orvex-swfplay sound <movie> <frames> <out.raw>\n");
}

bool ReadFile(const char* path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool ParseInt(const char* text, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < -0x7FFFFFFF || v > 0x7FFFFFFF)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// The host sequence: sound as asked, started, the file in pieces, an empty piece, the end of data.
// True when the movie is accepted.
bool LoadMovie(SPlayer& player, const std::vector<uint8_t>& file, int piece, bool sound) {
    player.noSound = !sound;
    player.started = true;
    const size_t step = static_cast<size_t>(piece);
    for (size_t at = 0; at < file.size(); at += step)
        player.PushData(file.data() + at, static_cast<int>(std::min(step, file.size() - at)));
    player.PushData(nullptr, 0);
    player.SetDataComplete(1);
    return player.IsComplete();
}

// Reads the movie file and pushes it into the player; false when the file cannot be read.
bool OpenMovie(const char* path, SPlayer& player, int piece, bool* accepted, bool sound = false) {
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) {
        std::fprintf(stderr, "orvex-swfplay: cannot read %s\n", path);
        return false;
    }
    *accepted = LoadMovie(player, file, piece, sound);
    return true;
}

bool WritePNG(CBitBuffer& bits, const char* path) {
    if (!bits.LockBits())
        return false;
    const int width = bits.width, height = bits.height;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(surface);
    uint8_t* dst = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; y++) {
        const uint8_t* row = bits.baseAddr + static_cast<ptrdiff_t>(y) * bits.rowBytes + 4 * bits.pixelOffset;
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * stride, row, static_cast<size_t>(width) * 4);
    }
    bits.UnlockBits();
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

int Render(int argc, char** argv) {
    int frame = 0, quality = 0, width = 0, height = 0;
    if (argc < 6 || !ParseInt(argv[3], &frame) || !ParseInt(argv[4], &quality) || quality < 0 ||
        quality > 2) {
        Usage();
        return kUsage;
    }
    for (int i = 6; i < argc; i += 2) {
        int* target = !std::strcmp(argv[i], "--width")    ? &width
                      : !std::strcmp(argv[i], "--height") ? &height
                                                          : nullptr;
        if (!target || i + 1 >= argc || !ParseInt(argv[i + 1], target) || *target <= 0 || *target > 16384) {
            Usage();
            return kUsage;
        }
    }
    SPlayer player;
    bool accepted = false;
    if (!OpenMovie(argv[2], player, 1024, &accepted))
        return kUsage;
    if (!accepted) {
        std::fprintf(stderr, "orvex-swfplay: %s is not a complete movie (status %d)\n", argv[2],
                     player.status);
        return kRejected;
    }
    const SRECT& rect = player.frameRect;
    if (width == 0)
        width = std::max(1, static_cast<int>((int64_t{rect.xmax} - rect.xmin) / 20));
    if (height == 0)
        height = std::max(1, static_cast<int>((int64_t{rect.ymax} - rect.ymin) / 20));
    width = std::min(width, 16384);
    height = std::min(height, 16384);
    CBitBuffer bits;
    if (!bits.CreateBits(32, nullptr, width, height)) {
        std::fprintf(stderr, "orvex-swfplay: cannot create a %d x %d bitmap\n", width, height);
        return kUsage;
    }
    player.display.SetBits(&bits);
    const int result = player.DrawFrame(frame, 1);
    const SRECT view{0, width, 0, height};
    player.display.SetCamera(&player.frameRect, &view, static_cast<DisplayList::Quality>(quality), 0);
    SRECT dirty;
    player.display.CalcBitsDirty(&dirty);
    player.display.Update();
    player.display.SetBits(&player.bits);
    if (!WritePNG(bits, argv[5])) {
        std::fprintf(stderr, "orvex-swfplay: cannot write %s\n", argv[5]);
        return kUsage;
    }
    if (RectIsEmpty(&dirty))
        std::printf("dirty empty\n");
    else
        std::printf("dirty %d %d %d %d\n", dirty.xmin, dirty.xmax, dirty.ymin, dirty.ymax);
    return result < 0 ? kRejected : 0;
}

int Info(int argc, char** argv) {
    int piece = 1024;
    if (argc != 3 &&
        !(argc == 5 && !std::strcmp(argv[3], "--piece") && ParseInt(argv[4], &piece) && piece > 0)) {
        Usage();
        return kUsage;
    }
    SPlayer player;
    bool accepted = false;
    if (!OpenMovie(argv[2], player, piece, &accepted))
        return kUsage;
    const SRECT& r = player.frameRect;
    std::printf("status %d\nversion %d\ndeclaredLength %d\nreceived %d\nheaderRead %d\nframesLoaded %d\n"
                "numFrames %d\nframeRect %d %d %d %d\nframeRate %d\nframeDelay %d\n",
                player.status, player.version, player.declaredLength, player.received,
                player.headerRead ? 1 : 0, player.framesLoaded, player.numFrames, r.xmin, r.xmax, r.ymin,
                r.ymax, player.frameRate, player.frameDelay);
    return accepted ? 0 : kRejected;
}

int Labels(int argc, char** argv) {
    if (argc < 4) {
        Usage();
        return kUsage;
    }
    SPlayer player;
    bool accepted = false;
    if (!OpenMovie(argv[2], player, 1024, &accepted))
        return kUsage;
    for (int i = 3; i < argc; i++)
        std::printf("%s %d\n", argv[i], player.FindLabel(argv[i], 0));
    return accepted ? 0 : kRejected;
}

const char* KindName(const SCharacter* ch) {
    if (!ch)
        return "none";
    switch (ch->type) {
    case shapeChar:
        return "shape";
    case bitmapChar:
        return "bitmap";
    case buttonChar:
        return "button";
    case textChar:
        return "text";
    case spriteChar:
        return "sprite";
    case morphShapeChar:
        return "morph";
    case editTextChar:
        return "edittext";
    case loadedMovieChar:
        return "movie";
    case rootChar:
        return "root";
    default:
        return "other";
    }
}

void PrintTree(const SObject* obj, int level) {
    for (; obj; obj = obj->above) {
        const MATRIX& m = obj->xform.matrix;
        std::printf("%*s%d %d %s %s %d %d %d %d %d %d %u %u\n", level * 2, "", obj->depth,
                    obj->character ? obj->character->tag : -1, KindName(obj->character),
                    obj->name ? obj->name : "-", m.a, m.b, m.c, m.d, m.tx, m.ty, obj->ratio, obj->clipDepth);
        PrintTree(obj->bottomChild, level + 1);
    }
}

int Display(int argc, char** argv) {
    int frame = 0;
    if (argc != 4 || !ParseInt(argv[3], &frame)) {
        Usage();
        return kUsage;
    }
    SPlayer player;
    bool accepted = false;
    if (!OpenMovie(argv[2], player, 1024, &accepted))
        return kUsage;
    if (accepted)
        player.DrawFrame(frame, 1);
    PrintTree(player.display.root.bottomChild, 0);
    return accepted ? 0 : kRejected;
}

int Sound(int argc, char** argv) {
    int frames = 0;
    if (argc != 5 || !ParseInt(argv[3], &frames) || frames < 0 || frames > 100000) {
        Usage();
        return kUsage;
    }
    // The virtual device plays exactly as far as the movie's clock has moved.
    setenv("ORVEX_HOST", "headless", 1);
    HostClock::SetVirtual(true);
    std::vector<uint8_t> played;
    int result = 0;
    {
        SPlayer player;
        bool accepted = false;
        if (!OpenMovie(argv[2], player, 1024, &accepted, true))
            return kUsage;
        if (!accepted) {
            std::fprintf(stderr, "orvex-swfplay: %s is not a complete movie (status %d)\n", argv[2],
                         player.status);
            return kRejected;
        }
        const uint64_t frameNanos = uint64_t(player.frameDelay > 0 ? player.frameDelay : 83) * 1000000u;
        for (int i = 0; i < frames && result >= 0; i++) {
            result = player.DoFrame(1, 0);
            HostClock::AdvanceTo(HostClock::Nanoseconds() + frameNanos);
            HeadlessAudio::Settle();
        }
        theSoundMix().RemoveAll();
        played = HeadlessAudio::TakePlayed();
    }
    std::ofstream out(argv[4], std::ios::binary);
    out.write(reinterpret_cast<const char*>(played.data()), static_cast<std::streamsize>(played.size()));
    if (!out) {
        std::fprintf(stderr, "orvex-swfplay: cannot write %s\n", argv[4]);
        return kUsage;
    }
    int peak = 0;
    for (size_t i = 0; i + 1 < played.size(); i += 2)
        peak = std::max(peak, std::abs(int(int16_t(played[i] | played[i + 1] << 8))));
    std::printf("frames %d\nsoundFrames %zu\npeak %d\n", frames, played.size() / 4, peak);
    return result < 0 ? kRejected : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        Usage();
        return kUsage;
    }
    const std::string command = argv[1];
    if (command == "render")
        return Render(argc, argv);
    if (command == "info")
        return Info(argc, argv);
    if (command == "labels")
        return Labels(argc, argv);
    if (command == "display")
        return Display(argc, argv);
    if (command == "sound")
        return Sound(argc, argv);
    Usage();
    return kUsage;
}

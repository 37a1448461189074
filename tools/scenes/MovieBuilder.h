#pragma once

// A small writer of movies for tests and benchmarks: bit fields, tags, shapes with solid fills and lines,
// sprites, and the file header in plain or zlib-compressed form.

#include <zlib.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

namespace movie {

using Bytes = std::vector<uint8_t>;

class BitWriter {
public:
    Bytes out;

    void Bits(uint32_t v, int n) {
        for (int i = n - 1; i >= 0; i--) {
            m_acc = static_cast<uint8_t>(m_acc << 1 | ((v >> i) & 1));
            if (++m_count == 8)
                FlushByte();
        }
    }
    void SBits(int32_t v, int n) { Bits(static_cast<uint32_t>(v), n); }
    void Align() {
        if (m_count > 0) {
            m_acc = static_cast<uint8_t>(m_acc << (8 - m_count));
            FlushByte();
        }
    }
    void U8(int v) {
        Align();
        out.push_back(static_cast<uint8_t>(v));
    }
    void U16(int v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(static_cast<int>(v & 0xFFFF));
        U16(static_cast<int>(v >> 16));
    }
    void Str(const std::string& s) {
        for (char c : s)
            U8(static_cast<uint8_t>(c));
        U8(0);
    }
    void Append(const Bytes& b) {
        Align();
        out.insert(out.end(), b.begin(), b.end());
    }

    // Bits needed for a signed value.
    static int SBitsFor(int32_t v) {
        int n = 1;
        while (n < 32 && (v < -(1 << (n - 1)) || v >= (1 << (n - 1))))
            n++;
        return n;
    }
    void Rect(int xmin, int xmax, int ymin, int ymax) {
        int n = 1;
        for (int v : {xmin, xmax, ymin, ymax})
            n = std::max(n, SBitsFor(v));
        Bits(static_cast<uint32_t>(n), 5);
        for (int v : {xmin, xmax, ymin, ymax})
            SBits(v, n);
        Align();
    }
    // Scale (a, d) and translation only; 16.16 scales.
    void Matrix(int tx, int ty, int32_t a = 0x10000, int32_t d = 0x10000) {
        if (a != 0x10000 || d != 0x10000) {
            Bits(1, 1);
            const int n = std::max(SBitsFor(a), SBitsFor(d));
            Bits(static_cast<uint32_t>(n), 5);
            SBits(a, n);
            SBits(d, n);
        } else {
            Bits(0, 1);
        }
        Bits(0, 1);
        const int n = std::max(SBitsFor(tx), SBitsFor(ty));
        Bits(static_cast<uint32_t>(n), 5);
        SBits(tx, n);
        SBits(ty, n);
        Align();
    }

private:
    void FlushByte() {
        out.push_back(m_acc);
        m_acc = 0;
        m_count = 0;
    }
    uint8_t m_acc = 0;
    int m_count = 0;
};

inline Bytes Tag(int code, const Bytes& body, bool longForm = false) {
    BitWriter w;
    if (body.size() < 63 && !longForm) {
        w.U16(code << 6 | static_cast<int>(body.size()));
    } else {
        w.U16(code << 6 | 63);
        w.U32(static_cast<uint32_t>(body.size()));
    }
    w.Append(body);
    return w.out;
}

struct Color {
    uint8_t r, g, b, a = 255;
};

// One segment of a shape path in twips, relative moves between points.
struct Segment {
    enum Kind { move, line, curve } kind;
    int x, y;   // target (absolute)
    int cx, cy; // control (absolute), curves only
};

// Shape records with one fill style and an optional line style.
struct ShapeRecipe {
    int code = 2; // DefineShape tag code
    std::vector<Color> fills;
    std::vector<Bytes> rawFills; // whole fill style records (gradients, bitmaps), written after the colours
    std::vector<std::pair<int, Color>> lines; // width [twips], colour
    struct Path {
        int fill0 = 0, fill1 = 1, line = 0;
        std::vector<Segment> segments; // starts with a move
    };
    std::vector<Path> paths;
    int xmin = 0, xmax = 0, ymin = 0, ymax = 0; // bounds [twips]
    uint16_t lineFlags = 0;                     // DefineShape4 line flags
};

inline void WriteStyles(BitWriter& w, const ShapeRecipe& s) {
    const bool alpha = s.code >= 32;
    w.U8(static_cast<int>(s.fills.size() + s.rawFills.size()));
    for (const Color& c : s.fills) {
        w.U8(0);
        w.U8(c.r);
        w.U8(c.g);
        w.U8(c.b);
        if (alpha)
            w.U8(c.a);
    }
    for (const Bytes& f : s.rawFills)
        w.Append(f);
    w.U8(static_cast<int>(s.lines.size()));
    for (const auto& [width, c] : s.lines) {
        w.U16(width);
        if (s.code == 83)
            w.U16(s.lineFlags);
        w.U8(c.r);
        w.U8(c.g);
        w.U8(c.b);
        if (alpha)
            w.U8(c.a);
    }
}

inline void WriteRecords(BitWriter& w, const ShapeRecipe& s) {
    const int fillBits = 2, lineBits = 2;
    w.Bits(fillBits, 4);
    w.Bits(lineBits, 4);
    int penX = 0, penY = 0;
    for (const ShapeRecipe::Path& p : s.paths) {
        for (const Segment& seg : p.segments) {
            if (seg.kind == Segment::move) {
                w.Bits(0, 1);
                const bool styles = &seg == &p.segments.front();
                w.Bits(styles ? 0x0F : 0x01, 5);
                const int n = std::max(BitWriter::SBitsFor(seg.x), BitWriter::SBitsFor(seg.y));
                w.Bits(static_cast<uint32_t>(n), 5);
                w.SBits(seg.x, n);
                w.SBits(seg.y, n);
                if (styles) {
                    w.Bits(static_cast<uint32_t>(p.fill0), fillBits);
                    w.Bits(static_cast<uint32_t>(p.fill1), fillBits);
                    w.Bits(static_cast<uint32_t>(p.line), lineBits);
                }
            } else if (seg.kind == Segment::line) {
                const int dx = seg.x - penX, dy = seg.y - penY;
                const int n = std::max({BitWriter::SBitsFor(dx), BitWriter::SBitsFor(dy), 2});
                w.Bits(1, 1);
                w.Bits(1, 1);
                w.Bits(static_cast<uint32_t>(n - 2), 4);
                w.Bits(1, 1);
                w.SBits(dx, n);
                w.SBits(dy, n);
            } else {
                const int cdx = seg.cx - penX, cdy = seg.cy - penY, adx = seg.x - seg.cx,
                          ady = seg.y - seg.cy;
                const int n = std::max({BitWriter::SBitsFor(cdx), BitWriter::SBitsFor(cdy),
                                        BitWriter::SBitsFor(adx), BitWriter::SBitsFor(ady), 2});
                w.Bits(1, 1);
                w.Bits(0, 1);
                w.Bits(static_cast<uint32_t>(n - 2), 4);
                w.SBits(cdx, n);
                w.SBits(cdy, n);
                w.SBits(adx, n);
                w.SBits(ady, n);
            }
            penX = seg.x;
            penY = seg.y;
        }
    }
    w.Bits(0, 6);
    w.Align();
}

inline Bytes DefineShape(int id, const ShapeRecipe& s) {
    BitWriter w;
    w.U16(id);
    w.Rect(s.xmin, s.xmax, s.ymin, s.ymax);
    if (s.code == 83) {
        w.Rect(s.xmin, s.xmax, s.ymin, s.ymax);
        w.U8(0);
    }
    WriteStyles(w, s);
    WriteRecords(w, s);
    return Tag(s.code, w.out);
}

// A closed rectangle path [twips].
inline ShapeRecipe::Path RectPath(int x0, int y0, int x1, int y1, int fill1 = 1, int line = 0) {
    ShapeRecipe::Path p;
    p.fill1 = fill1;
    p.line = line;
    p.segments = {{Segment::move, x0, y0, 0, 0},
                  {Segment::line, x1, y0, 0, 0},
                  {Segment::line, x1, y1, 0, 0},
                  {Segment::line, x0, y1, 0, 0},
                  {Segment::line, x0, y0, 0, 0}};
    return p;
}

inline ShapeRecipe RectShape(int x0, int y0, int x1, int y1, Color fill) {
    ShapeRecipe s;
    s.fills = {fill};
    s.paths = {RectPath(x0, y0, x1, y1)};
    s.xmin = x0;
    s.xmax = x1;
    s.ymin = y0;
    s.ymax = y1;
    return s;
}

inline Bytes PlaceObject2(int depth, int id, int tx = 0, int ty = 0, const char* name = nullptr,
                          int clipDepth = 0, bool move = false) {
    BitWriter w;
    int flags = 0x04 | (id ? 0x02 : 0) | (name ? 0x20 : 0) | (clipDepth ? 0x40 : 0) | (move ? 0x01 : 0);
    w.U8(flags);
    w.U16(depth);
    if (id)
        w.U16(id);
    w.Matrix(tx, ty);
    if (name)
        w.Str(name);
    if (clipDepth)
        w.U16(clipDepth);
    return Tag(26, w.out);
}

inline Bytes RemoveObject2(int depth) {
    BitWriter w;
    w.U16(depth);
    return Tag(28, w.out);
}

inline Bytes ShowFrame() {
    return Tag(1, {});
}

inline Bytes End() {
    return Tag(0, {});
}

inline Bytes FrameLabel(const std::string& label) {
    BitWriter w;
    w.Str(label);
    return Tag(43, w.out);
}

inline Bytes SetBackgroundColor(Color c) {
    return Tag(9, {c.r, c.g, c.b});
}

inline Bytes DefineSprite(int id, const std::vector<Bytes>& tags, int frames) {
    BitWriter w;
    w.U16(id);
    w.U16(frames);
    for (const Bytes& t : tags)
        w.Append(t);
    return Tag(39, w.out, true);
}

inline Bytes Concat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct Header {
    int version = 6;
    int width = 4000, height = 4000; // [twips]
    int rate = 12 << 8;              // 8.8 frames per second
    int frames = 1;
};

// The whole file: header, frame header and tags, plain or compressed after byte 8.
inline Bytes Movie(const Bytes& tags, const Header& h = {}, bool compressed = false) {
    BitWriter body;
    body.Rect(0, h.width, 0, h.height);
    body.U16(h.rate);
    body.U16(h.frames);
    body.Append(tags);
    const uint32_t length = static_cast<uint32_t>(8 + body.out.size());
    BitWriter file;
    file.U8(compressed ? 'C' : 'F');
    file.U8('W');
    file.U8('S');
    file.U8(h.version);
    file.U32(length);
    if (!compressed) {
        file.Append(body.out);
        return file.out;
    }
    uLongf size = compressBound(static_cast<uLong>(body.out.size()));
    Bytes packed(size);
    compress(packed.data(), &size, body.out.data(), static_cast<uLong>(body.out.size()));
    packed.resize(size);
    file.Append(packed);
    return file.out;
}

} // namespace movie

namespace movie {

// A morph between two rectangles of one fill colour each (DefineMorphShape).
inline Bytes DefineMorphRect(int id, int x0, int y0, int x1, int y1, Color c0, int ex0, int ey0, int ex1,
                             int ey1, Color c1) {
    BitWriter w;
    w.U16(id);
    w.Rect(x0, x1, y0, y1);
    w.Rect(ex0, ex1, ey0, ey1);
    BitWriter styles;
    styles.U8(1);
    styles.U8(0);
    for (const Color& c : {c0, c1}) {
        styles.U8(c.r);
        styles.U8(c.g);
        styles.U8(c.b);
        styles.U8(c.a);
    }
    styles.U8(0);
    BitWriter start;
    ShapeRecipe s;
    s.paths = {RectPath(x0, y0, x1, y1)};
    WriteRecords(start, s);
    BitWriter end;
    ShapeRecipe e;
    e.paths = {RectPath(ex0, ey0, ex1, ey1)};
    WriteRecords(end, e);
    w.U32(static_cast<uint32_t>(styles.out.size() + start.out.size()));
    w.Append(styles.out);
    w.Append(start.out);
    w.Append(end.out);
    return Tag(46, w.out);
}

inline Bytes PlaceMorph(int depth, int id, int ratio) {
    BitWriter w;
    w.U8(0x02 | 0x10);
    w.U16(depth);
    w.U16(id);
    w.U16(ratio);
    return Tag(26, w.out);
}

} // namespace movie

namespace movie {

struct ClipEvent {
    uint32_t flags;
    Bytes actions;
    int key = -1; // key-press records carry a key code
};

// PlaceObject2 of a sprite with clip actions in the layout of the movie's version.
inline Bytes PlaceWithClipActions(int depth, int id, int version, const std::vector<ClipEvent>& events) {
    BitWriter w;
    w.U8(0x02 | 0x04 | 0x80);
    w.U16(depth);
    w.U16(id);
    w.Matrix(0, 0);
    const auto flags = [&](uint32_t f) {
        if (version >= 6)
            w.U32(f);
        else
            w.U16(static_cast<int>(f));
    };
    w.U16(0);
    uint32_t all = 0;
    for (const ClipEvent& e : events)
        all |= e.flags;
    flags(all);
    for (const ClipEvent& e : events) {
        flags(e.flags);
        w.U32(static_cast<uint32_t>(e.actions.size() + (e.key >= 0 ? 1 : 0)));
        if (e.key >= 0)
            w.U8(e.key);
        w.Append(e.actions);
    }
    flags(0);
    return Tag(26, w.out);
}

inline Bytes DoAction(const Bytes& actions) {
    return Tag(12, actions);
}

} // namespace movie

namespace movie {

inline Bytes Zip(const Bytes& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

// DefineBitsLossless (20) or DefineBitsLossless2 (36) of raw pixel rows in the tag's layout.
inline Bytes Lossless(int id, int code, int format, int width, int height, int colorCountByte,
                      const Bytes& raw) {
    BitWriter w;
    w.U16(id);
    w.U8(format);
    w.U16(width);
    w.U16(height);
    if (format == 3)
        w.U8(colorCountByte);
    w.Append(Zip(raw));
    return Tag(code, w.out, true);
}

// A bitmap fill style: one bitmap pixel to one stage pixel at the origin.
inline Bytes BitmapFillStyle(int bitmapId, int type = 0x41) {
    BitWriter w;
    w.U8(type);
    w.U16(bitmapId);
    w.Matrix(0, 0, 20 << 16, 20 << 16);
    return w.out;
}

// A two-stop linear gradient across the square of size twips at (x, y).
inline Bytes LinearGradientStyle(int x, int y, int size, Color from, Color to) {
    BitWriter w;
    w.U8(0x10);
    // The gradient square spans -16384..16384 twips.
    const int32_t scale = static_cast<int32_t>(int64_t{size} * 65536 / 32768);
    w.Matrix(x + size / 2, y + size / 2, scale, scale);
    w.U8(2);
    for (const auto& [ratio, c] : {std::pair{0, from}, std::pair{255, to}}) {
        w.U8(ratio);
        w.U8(c.r);
        w.U8(c.g);
        w.U8(c.b);
    }
    return w.out;
}

} // namespace movie

namespace movie {

// A font of two glyphs: 0 a square, 1 a square with a square hole; 1024 units tall above the
// baseline. Glyphs fill by the winding rule.
inline Bytes DefineFontSquares(int id, bool font2, bool overlapping = false) {
    BitWriter glyphs[2];
    ShapeRecipe square;
    square.paths = {RectPath(0, -1024, 1024, 0)};
    WriteRecords(glyphs[0], square);
    ShapeRecipe ring = square;
    // The hole runs the other way round, as font outlines do.
    ring.paths.push_back(overlapping ? RectPath(256, -768, 768, -256) : RectPath(768, -768, 256, -256));
    WriteRecords(glyphs[1], ring);
    BitWriter w;
    w.U16(id);
    if (font2) {
        w.U8(0x00); // narrow offsets
        w.U8(0);
        w.U8(4);
        for (char c : std::string("Test"))
            w.U8(c);
        w.U16(2);
    }
    w.U16(4);
    w.U16(static_cast<int>(4 + glyphs[0].out.size()));
    w.Append(glyphs[0].out);
    w.Append(glyphs[1].out);
    return Tag(font2 ? 48 : 10, w.out);
}

// Text of the glyphs 0, 1, 0 at height 400 twips from (200, 800), each advancing 500 twips.
inline Bytes DefineTextGlyphs(int id, int fontId, Color color) {
    BitWriter w;
    w.U16(id);
    w.Rect(0, 4000, 0, 1000);
    w.Matrix(0, 0);
    w.U8(2);  // glyph bits
    w.U8(10); // advance bits
    w.U8(0x80 | 0x08 | 0x04 | 0x01 | 0x02);
    w.U16(fontId);
    w.U8(color.r);
    w.U8(color.g);
    w.U8(color.b);
    w.U16(200);
    w.U16(800);
    w.U16(400);
    w.U8(3);
    for (int g : {0, 1, 0}) {
        w.Bits(static_cast<uint32_t>(g), 2);
        w.SBits(500, 10);
    }
    w.Align();
    w.U8(0);
    return Tag(11, w.out);
}

// A sound: format byte, frame count, for MP3 (compression 0x20) the seek samples, then the data.
inline Bytes DefineSound(int id, int format, uint32_t frames, const Bytes& data, int mp3Delay = 0) {
    BitWriter w;
    w.U16(id);
    w.U8(format);
    w.U32(frames);
    if ((format & 0xF0) == 0x20)
        w.U16(mp3Delay);
    w.Append(data);
    return Tag(14, w.out);
}

// An event sound; soundInfo is the whole sound-info record (flags byte first).
inline Bytes StartSound(int id, const Bytes& soundInfo = {0}) {
    BitWriter w;
    w.U16(id);
    w.Append(soundInfo);
    return Tag(15, w.out);
}

// The stream header: the playback byte equals the stream format.
inline Bytes SoundStreamHead(int format, int samplesPerBlock, int code = 18) {
    BitWriter w;
    w.U8(format);
    w.U8(format);
    w.U16(samplesPerBlock);
    if ((format & 0xF0) == 0x20)
        w.U16(0);
    return Tag(code, w.out);
}

inline Bytes SoundStreamBlock(const Bytes& data, bool longForm = true) {
    return Tag(19, data, longForm);
}

// Frames of 16-bit mono samples, all of one value.
inline Bytes ConstantSamples16(int frames, int16_t value) {
    Bytes out;
    for (int i = 0; i < frames; i++) {
        out.push_back(static_cast<uint8_t>(value & 0xFF));
        out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    return out;
}

// A streaming movie whose frames hold blocks of 16-bit mono samples: 1000 in each of the lead
// frames, then 2000 and 3000; format is the stream's format byte.
inline Bytes StreamMovie(int format, int samplesPerBlock, bool longBlocks, int lead = 1) {
    std::vector<Bytes> tags{SoundStreamHead(format, samplesPerBlock)};
    std::vector<int16_t> values(static_cast<size_t>(lead), 1000);
    values.push_back(2000);
    values.push_back(3000);
    for (int16_t value : values) {
        tags.push_back(SoundStreamBlock(ConstantSamples16(samplesPerBlock, value), longBlocks));
        tags.push_back(ShowFrame());
    }
    tags.push_back(End());
    Header h;
    h.frames = static_cast<int>(values.size());
    return Movie(Concat(tags), h);
}

} // namespace movie

#pragma once

#include "framework/archive/CMemFile.h"
#include "publish/components/CSwf.h"
#include "publish/components/CSwfReader.h"
#include "publish/components/ODSwfStream.h"

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// Builds small movies tag by tag for the clip reader's tests.
class SwfClipBuilder {
public:
    using Bytes = std::vector<uint8_t>;

    static Bytes BytesOf(const FSWFStream& stream) {
        Bytes bytes(stream.Size());
        stream.WriteToMemory(bytes.data());
        return bytes;
    }

    void Tag(uint16_t code, const Bytes& body) {
        ODSwfStream stream;
        for (uint8_t b : body) {
            stream.WriteByte(b);
        }
        m_tags.AppendTag(code, uint32_t(body.size()), &stream);
    }
    void Tag(uint16_t code, const FSWFStream& body) { m_tags.AppendTag(code, body.Size(), &body); }
    void Tag(uint16_t code, std::initializer_list<uint8_t> body) { Tag(code, Bytes(body)); }

    // "FWS" movie: frame 550 x 400 pixels, 12.5 fps, one frame, the tags so far.
    Bytes Movie() const {
        ODSwfStream head;
        head.WriteRect(SRECT{0, 11000, 0, 8000});
        head.WriteWord(0x0C80);
        head.WriteWord(1);
        Bytes movie = {'F', 'W', 'S', 8, 0, 0, 0, 0};
        const Bytes rest = BytesOf(head);
        movie.insert(movie.end(), rest.begin(), rest.end());
        const Bytes tags = BytesOf(m_tags);
        movie.insert(movie.end(), tags.begin(), tags.end());
        SetLength(movie, uint32_t(movie.size()));
        return movie;
    }

    static Bytes Compress(const Bytes& movie) {
        uLongf size = compressBound(uLong(movie.size() - 8));
        Bytes out(8 + size);
        compress(out.data() + 8, &size, movie.data() + 8, uLong(movie.size() - 8));
        out.resize(8 + size);
        std::copy(movie.begin(), movie.begin() + 8, out.begin());
        out[0] = 'C';
        return out;
    }

    static void SetLength(Bytes& movie, uint32_t length) {
        for (int i = 0; i < 4; ++i) {
            movie[4 + i] = uint8_t(length >> (8 * i));
        }
    }

    static std::unique_ptr<CSwf> Read(const Bytes& movie, int parse = 1) {
        Bytes copy(movie);
        CSMemFile file;
        file.Write(copy.data(), uint32_t(copy.size()));
        file.Seek(0, CFile::begin);
        CSwfReader reader;
        return reader.Read(file, parse);
    }

    // Bodies of common tags.
    static Bytes Word(uint16_t value) { return {uint8_t(value), uint8_t(value >> 8)}; }
    static Bytes Join(std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& part : parts) {
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    static Bytes String(const char* text) {
        Bytes out(text, text + std::char_traits<char>::length(text));
        out.push_back(0);
        return out;
    }
    // A lossless bitmap of 1 x 1 with the given pixel bytes.
    static Bytes Bitmap(uint16_t id, uint8_t pixel) {
        return Join({Word(id), {5, 1, 0, 1, 0, pixel, 0x78, 0x9C}});
    }
    // A DefineShape3 body with one bitmap fill per id (0xFFFF kept as read) and a second
    // new-styles block with one more bitmap fill when `second` is non-zero.
    static Bytes BitmapShape(uint16_t id, std::initializer_list<uint16_t> bitmaps, uint16_t second = 0) {
        ODSwfStream s;
        s.WriteWord(id);
        s.WriteRect(SRECT{0, 200, 0, 200});
        WriteBitmapFills(s, bitmaps);
        s.WriteByte(0);    // no lines
        s.WriteByte(0x10); // one fill-index bit, no line-index bits
        // Style change: move to (20, 20) with fill 0 = 1.
        s.WriteBits(0, 1);
        s.WriteBits(0x03, 5);
        s.WriteBits(6, 5);
        s.WriteBits(20, 6);
        s.WriteBits(20, 6);
        s.WriteBits(1, 1);
        // A straight edge of dx = 100.
        s.WriteBits(0x3, 2);
        s.WriteBits(6, 4);
        s.WriteBits(1, 1);
        s.WriteBits(100, 8);
        s.WriteBits(0, 8);
        if (second != 0) {
            s.WriteBits(0, 1);
            s.WriteBits(0x10, 5); // new styles
            s.FlushBits();
            WriteBitmapFills(s, {second});
            s.WriteByte(0);
            s.WriteByte(0x10);
            s.WriteBits(0, 1);
            s.WriteBits(0x02, 5);
            s.WriteBits(1, 1);
            // A vertical edge of dy = 50.
            s.WriteBits(0x3, 2);
            s.WriteBits(7, 4);
            s.WriteBits(0, 1);
            s.WriteBits(1, 1);
            s.WriteBits(50, 9);
        }
        s.WriteBits(0, 6); // end record
        s.FlushBits();
        return BytesOf(s);
    }

    // The merge writes a tag after everything it depends on, so dependencies must not loop.
    static bool HasDependencyCycle(const CSwf& swf) {
        std::unordered_map<const CSwfTag*, int> state; // 1 on the path, 2 done
        for (int i = 0; i < swf.GetTags().GetLength(); ++i) {
            std::vector<std::pair<const CSwfTag*, size_t>> path{{swf.GetTags()[i], 0}};
            while (!path.empty()) {
                auto& [tag, next] = path.back();
                if (next == 0) {
                    if (state[tag] == 2) {
                        path.pop_back();
                        continue;
                    }
                    state[tag] = 1;
                }
                if (next == tag->Dependencies().size()) {
                    state[tag] = 2;
                    path.pop_back();
                    continue;
                }
                const CSwfTag* dependency = tag->Dependencies()[next++];
                if (state[dependency] == 1) {
                    return true;
                }
                path.emplace_back(dependency, 0);
            }
        }
        return false;
    }

private:
    static void WriteBitmapFills(ODSwfStream& s, std::initializer_list<uint16_t> bitmaps) {
        s.WriteByte(uint32_t(bitmaps.size()));
        for (uint16_t bitmap : bitmaps) {
            s.WriteByte(0x41);
            s.WriteWord(bitmap);
            MATRIX m{0x140000, 0, 0, 0x140000, 0, 0};
            s.WriteMatrix(&m);
        }
    }

    ODSwfStream m_tags;
};

// Reading a compiled clip into its tag model: a 5 MB movie of 2,000 tags, plain ("FWS") and
// compressed ("CWS"), beside zlib's one-shot uncompress of the same compressed body.
#include "framework/archive/CMemFile.h"
#include "publish/components/CSwf.h"
#include "publish/components/CSwfReader.h"
#include "publish/components/ODSwfStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes BytesOf(const FSWFStream& stream) {
    Bytes bytes(stream.Size());
    stream.WriteToMemory(bytes.data());
    return bytes;
}

// One group of ten tags: four bitmaps of 6 KB, four shapes filling with them, a sprite placing
// two of the shapes, and its linkage name; 200 groups make 2,000 tags of about 5 MB.
Bytes MakeClip() {
    ODSwfStream tags;
    uint32_t seed = 1;
    uint16_t id = 1;
    for (int group = 0; group < 200; ++group) {
        const uint16_t first = id;
        for (int i = 0; i < 4; ++i) {
            ODSwfStream bitmap;
            bitmap.WriteWord(id++);
            bitmap.WriteByte(5);
            bitmap.WriteWord(40);
            bitmap.WriteWord(32);
            for (int b = 0; b < 6000; ++b) {
                seed = seed * 1103515245u + 12345u;
                bitmap.WriteByte((b & 3) == 0 ? 0xFF : (seed >> 28) * 17);
            }
            tags.AppendTag(20, bitmap.Size(), &bitmap);
        }
        for (int i = 0; i < 4; ++i) {
            ODSwfStream shape;
            shape.WriteWord(id++);
            shape.WriteRect(SRECT{0, 800, 0, 640});
            shape.WriteByte(1);
            shape.WriteByte(0x41);
            shape.WriteWord(uint16_t(first + i));
            const MATRIX m{0x140000, 0, 0, 0x140000, 0, 0};
            shape.WriteMatrix(&m);
            shape.WriteByte(1);
            shape.WriteWord(20);
            shape.WriteDWord(0xFF000000); // opaque black
            shape.WriteByte(0x11);
            shape.WriteBits(0x03, 6); // move, fill 0
            shape.WriteBits(11, 5);
            shape.WriteBits(0, 11);
            shape.WriteBits(0, 11);
            shape.WriteBits(1, 1);
            for (int edge = 0; edge < 40; ++edge) {
                shape.WriteBits(0x3, 2);
                shape.WriteBits(9, 4);
                shape.WriteBits(1, 1);
                shape.WriteBits(uint32_t(edge * 7 - 140), 11);
                shape.WriteBits(uint32_t(120 - edge * 5), 11);
            }
            shape.WriteBits(0, 6);
            shape.FlushBits();
            tags.AppendTag(32, shape.Size(), &shape);
        }
        ODSwfStream sprite;
        sprite.WriteWord(id);
        sprite.WriteWord(1);
        for (int depth = 1; depth <= 2; ++depth) {
            ODSwfStream place;
            place.WriteByte(0x06);
            place.WriteWord(uint32_t(depth));
            place.WriteWord(uint32_t(first + 3 + depth));
            place.WriteMatrix(nullptr);
            sprite.AppendTag(26, place.Size(), &place);
        }
        sprite.AppendTag(1, 0, nullptr);
        sprite.AppendTag(0, 0, nullptr);
        tags.AppendTag(39, sprite.Size(), &sprite);
        ODSwfStream exports;
        exports.WriteWord(1);
        exports.WriteWord(id++);
        const unsigned short name[] = {'C', 'l', 'i', 'p', uint16_t('A' + group % 26), 0};
        exports.WriteString(name);
        tags.AppendTag(56, exports.Size(), &exports);
    }
    tags.AppendTag(0, 0, nullptr);

    ODSwfStream head;
    head.WriteRect(SRECT{0, 11000, 0, 8000});
    head.WriteWord(0x0C00);
    head.WriteWord(1);
    Bytes movie = {'F', 'W', 'S', 8, 0, 0, 0, 0};
    for (const Bytes& part : {BytesOf(head), BytesOf(tags)}) {
        movie.insert(movie.end(), part.begin(), part.end());
    }
    for (int i = 0; i < 4; ++i) {
        movie[4 + i] = uint8_t(movie.size() >> (8 * i));
    }
    return movie;
}

const Bytes& Plain() {
    static const Bytes movie = MakeClip();
    return movie;
}

const Bytes& Compressed() {
    static const Bytes movie = [] {
        const Bytes& plain = Plain();
        uLongf size = compressBound(uLong(plain.size() - 8));
        Bytes out(8 + size);
        compress(out.data() + 8, &size, plain.data() + 8, uLong(plain.size() - 8));
        out.resize(8 + size);
        std::copy(plain.begin(), plain.begin() + 8, out.begin());
        out[0] = 'C';
        return out;
    }();
    return movie;
}

void Read(benchmark::State& state, const Bytes& movie) {
    Bytes copy(movie);
    CSMemFile file;
    file.Write(copy.data(), uint32_t(copy.size()));
    for (auto _ : state) {
        file.Seek(0, CFile::begin);
        CSwfReader reader;
        std::unique_ptr<CSwf> swf = reader.Read(file, 1);
        if (!swf || swf->GetTags().GetLength() < 2000) {
            state.SkipWithError("the clip did not read");
            break;
        }
        benchmark::DoNotOptimize(swf.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Plain().size()));
    state.SetLabel(std::to_string(movie.size() / 1024) + " KB read");
}

void BM_ReadPlainClip(benchmark::State& state) {
    Read(state, Plain());
}
BENCHMARK(BM_ReadPlainClip)->Unit(benchmark::kMillisecond);

void BM_ReadCompressedClip(benchmark::State& state) {
    Read(state, Compressed());
}
BENCHMARK(BM_ReadCompressedClip)->Unit(benchmark::kMillisecond);

// The peer: inflating the compressed body alone, into a buffer allocated each time as Read does.
void BM_ZlibUncompress(benchmark::State& state) {
    const Bytes& movie = Compressed();
    for (auto _ : state) {
        Bytes out(Plain().size() - 8);
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, movie.data() + 8, uLong(movie.size() - 8)) != Z_OK) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Plain().size()));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

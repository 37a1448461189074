// The bitmap tags of a timeline: definitions record where the data lies; pixels are decoded on
// first use.

#include "player/bitmaps/BitsPtrRegistry.h"
#include "player/bitmaps/JPEGPlayState.h"
#include "player/core/SCharacter.h"
#include "player/core/ScriptPlayer.h"
#include "player/core/ScriptThread.h"
#include "raster/SBitmap.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace {

// Inflates into out until it is full, the stream ends or fails; the byte count produced.
size_t InflateInto(z_stream& z, uint8_t* out, size_t room) {
    size_t produced = 0;
    while (produced < room) {
        const size_t chunk = std::min<size_t>(room - produced, 1u << 30);
        z.next_out = out + produced;
        z.avail_out = static_cast<uInt>(chunk);
        const int result = inflate(&z, Z_NO_FLUSH);
        produced += chunk - z.avail_out;
        if (result != Z_OK)
            break;
        if (z.avail_out != 0 && z.avail_in == 0)
            break;
    }
    return produced;
}

void BuildLossless(SParser& reader, SCharacter* ch) {
    const bool alpha = reader.tagCode == stagDefineBitsLossless2;
    const int format = reader.GetByte();
    const int width = reader.GetWord();
    const int height = reader.GetWord();
    const int colors = format <= bm8Bit ? reader.GetByte() + 1 : 0;
    if (reader.exhausted || format > bm32Bit)
        return;
    z_stream z{};
    z.next_in = const_cast<uint8_t*>(reader.script + reader.pos);
    z.avail_in = static_cast<uInt>(std::max(0, reader.tagEnd - reader.pos));
    if (inflateInit(&z) != Z_OK)
        return;
    SColorTable* table = nullptr;
    if (colors > 0) {
        table = new (std::nothrow) SColorTable{};
        uint8_t entries[256 * 4] = {};
        const size_t entrySize = alpha ? 4 : 3;
        if (table) {
            // A table cut short keeps zeros for its missing entries.
            InflateInto(z, entries, static_cast<size_t>(colors) * entrySize);
            table->count = colors;
            for (int i = 0; i < colors; i++) {
                const uint8_t* e = entries + i * entrySize;
                table->colors[i] = RGB8{e[2], e[1], e[0], alpha ? e[3] : uint8_t{255}};
            }
        }
    }
    SBitmapCore& bitmap = ch->bitmap;
    if ((colors == 0 || table) && bitmap.PICreate(format, width, height, table, false) && bitmap.bitsHandle) {
        bitmap.LockBits();
        const size_t bytes = static_cast<size_t>(bitmap.rowBytes) * static_cast<size_t>(height);
        InflateInto(z, bitmap.baseAddr, bytes);
        SBitmapSwapBits(bitmap.baseAddr, bytes, format);
        bitmap.UnlockBits();
        if (alpha) {
            ch->bitmapAlpha = 1;
            bitmap.transparent = 1;
        }
    } else {
        bitmap.PIFree();
        bitmap.PIInit();
    }
    delete table;
    inflateEnd(&z);
}

// Lowers each pixel's colour to its alpha, which the alpha stream after the JPEG data gives.
void ApplyAlpha(const SParser& reader, int start, SCharacter* ch) {
    SBitmapCore& bitmap = ch->bitmap;
    z_stream z{};
    z.next_in = const_cast<uint8_t*>(reader.script + start);
    z.avail_in = static_cast<uInt>(std::max(0, reader.tagEnd - start));
    if (inflateInit(&z) != Z_OK)
        return;
    bitmap.LockBits();
    const size_t total = static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height);
    uint8_t piece[2048];
    size_t done = 0;
    while (done < total) {
        const size_t n = InflateInto(z, piece, std::min(sizeof piece, total - done));
        for (size_t i = 0; i < n; i++, done++) {
            const size_t x = done % static_cast<size_t>(bitmap.width),
                         y = done / static_cast<size_t>(bitmap.width);
            uint8_t* px = bitmap.baseAddr + y * static_cast<size_t>(bitmap.rowBytes) + 4 * x;
            const uint8_t a = piece[i];
            for (int c = 0; c < 3; c++)
                px[c] = std::min(px[c], a);
            px[3] = a;
        }
        if (n < std::min(sizeof piece, total - done) || n == 0)
            break;
    }
    bitmap.UnlockBits();
    inflateEnd(&z);
    ch->bitmapAlpha = 1;
    bitmap.transparent = 1;
}

} // namespace

void ScriptThread::DefineBits() {
    const int header = tagPos;
    SCharacter* ch = NewCharacter(bitmapChar);
    if (!ch)
        return;
    // The record keeps the whole tag, header included, whichever header form it was written with.
    ch->data = script + header;
    ch->dataLength = tagEnd - header;
    ch->bitmap.PIInit();
}

void ScriptThread::DefineBitsPtr() {
    const uint16_t id = GetWord();
    SBitmapCore* source = FindBitsPtr(GetDWord());
    if (exhausted || !source)
        return;
    SCharacter* ch = player->CreateCharacter(id);
    if (!ch)
        return;
    ch->type = bitmapChar;
    ch->tagCode = static_cast<uint16_t>(tagCode);
    // The same pixels and palette as the application's bitmap, which stays their owner.
    ch->bitmap = *source;
    ch->bitmap.lockCount = 0;
    ch->bitmap.baseAddr = source->bitsExternal ? source->baseAddr : nullptr;
}

void ScriptThread::DefineJPEGTables() {
    if (player->jpegTables)
        return;
    JPEGPlayState* state = new (std::nothrow) JPEGPlayState;
    if (!state)
        return;
    SParser reader;
    reader.Attach(script, pos, tagEnd);
    reader.tagEnd = tagEnd;
    if (ReadJPEGTables(state, &reader)) {
        state->parser = nullptr;
        player->jpegTables = state;
    } else {
        delete state;
    }
}

void ScriptThread::BuildBits(SCharacter* ch) {
    if (!ch || ch->type != bitmapChar || !ch->data || ch->bitmap.bitsHandle)
        return;
    ch->bitmap.PIFree();
    ch->bitmap.PIInit();
    SParser reader;
    reader.Attach(ch->data, 0, ch->dataLength);
    const int code = reader.GetTag(ch->dataLength);
    if (code < 0)
        return;
    reader.dataEnd = reader.tagEnd;
    reader.GetWord();
    switch (code) {
    case stagDefineBits: {
        ScriptPlayer* movie = ch->player;
        JPEGPlayState* tables = movie->jpegTables;
        if (!tables)
            return;
        tables->parser = &reader;
        tables->source.bytes_in_buffer = 0;
        tables->source.next_input_byte = nullptr;
        if (ReadJPEGImage(tables, ch, 0)) {
            tables->parser = nullptr;
        } else {
            // A decoder that failed is not used again.
            delete tables;
            movie->jpegTables = nullptr;
        }
        break;
    }
    case stagDefineBitsJPEG2:
    case stagDefineBitsJPEG3: {
        int alphaStart = reader.tagEnd;
        if (code == stagDefineBitsJPEG3) {
            const uint32_t offset = reader.GetDWord();
            alphaStart = static_cast<int>(std::min<int64_t>(int64_t{reader.pos} + offset, reader.tagEnd));
        }
        const int savedEnd = reader.tagEnd;
        reader.tagEnd = alphaStart;
        JPEGPlayState state;
        const bool decoded = ReadJPEGTables(&state, &reader) && ReadJPEGImage(&state, ch, 0);
        state.Destroy();
        reader.tagEnd = savedEnd;
        if (decoded && code == stagDefineBitsJPEG3 && ch->bitmap.bitsHandle)
            ApplyAlpha(reader, alphaStart, ch);
        break;
    }
    case stagDefineBitsLossless:
    case stagDefineBitsLossless2:
        BuildLossless(reader, ch);
        break;
    default:
        break;
    }
}

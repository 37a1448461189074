#include "utility/images/GifDecoder.h"

#include "utility/images/GifInfo.h"

#include <array>
#include <memory>
#include <cstring>

namespace {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Byte(uint8_t& out) {
        if (m_pos >= m_size)
            return false;
        out = m_data[m_pos++];
        return true;
    }
    bool Take(size_t count, const uint8_t*& out) {
        if (count > m_size - m_pos)
            return false;
        out = m_data + m_pos;
        m_pos += count;
        return true;
    }
    bool SkipSubBlocks() {
        for (;;) {
            uint8_t length = 0;
            const uint8_t* ignored = nullptr;
            if (!Byte(length))
                return false;
            if (length == 0)
                return true;
            if (!Take(length, ignored))
                return false;
        }
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

int32_t LE16(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8;
}

// Variable-width LZW over the concatenated data sub-blocks, least significant bit first.
class LzwDecoder {
public:
    explicit LzwDecoder(int minCodeSize) : m_minCodeSize(minCodeSize) { Reset(); }

    // Feeds one sub-block; false on a code that cannot occur in a valid stream.
    bool Feed(const uint8_t* bytes, size_t count, std::vector<uint8_t>& out, size_t limit) {
        for (size_t i = 0; i < count && !m_ended; ++i) {
            m_bits |= uint32_t(bytes[i]) << m_bitCount;
            m_bitCount += 8;
            while (m_bitCount >= m_codeSize && !m_ended) {
                const int code = int(m_bits & ((1u << m_codeSize) - 1));
                m_bits >>= m_codeSize;
                m_bitCount -= m_codeSize;
                if (!Code(code, out, limit))
                    return false;
            }
        }
        return true;
    }

private:
    static constexpr int kMaxCodes = 4096;

    void Reset() {
        m_codeSize = m_minCodeSize + 1;
        m_next = (1 << m_minCodeSize) + 2;
        m_previous = -1;
    }

    bool Code(int code, std::vector<uint8_t>& out, size_t limit) {
        const int clear = 1 << m_minCodeSize;
        if (code == clear) {
            Reset();
            return true;
        }
        if (code == clear + 1) {
            m_ended = true;
            return true;
        }
        if (m_previous < 0) {
            if (code >= clear)
                return false;
            m_previous = code;
            // With a minimum code size of 1 the first free code already needs a wider code:
            // encoders widen before the second code, although no entry is added for the first.
            WidenWhenFull();
            return Emit(code, out, limit);
        }
        if (code > m_next || (code == m_next && m_next >= kMaxCodes))
            return false;
        const int first = code == m_next ? FirstOf(m_previous) : FirstOf(code);
        if (m_next < kMaxCodes) {
            m_prefix[size_t(m_next)] = int16_t(m_previous);
            m_suffix[size_t(m_next)] = uint8_t(first);
            m_length[size_t(m_next)] = uint16_t(Length(m_previous) + 1);
            ++m_next;
            WidenWhenFull();
        }
        m_previous = code;
        return Emit(code, out, limit);
    }

    void WidenWhenFull() {
        if (m_next == (1 << m_codeSize) && m_codeSize < 12)
            ++m_codeSize;
    }

    int FirstOf(int code) const {
        while (code >= (1 << m_minCodeSize))
            code = m_prefix[size_t(code)];
        return code;
    }
    int Length(int code) const { return code < (1 << m_minCodeSize) ? 1 : m_length[size_t(code)]; }

    // Writes the string of a code; what lies past the image's pixels is dropped.
    bool Emit(int code, std::vector<uint8_t>& out, size_t limit) {
        const size_t length = size_t(Length(code));
        const size_t start = out.size();
        const size_t kept = start + length > limit ? limit - start : length;
        out.resize(start + kept);
        for (size_t i = length; i-- > 0;) {
            const int value = code < (1 << m_minCodeSize) ? code : m_suffix[size_t(code)];
            if (i < kept)
                out[start + i] = uint8_t(value);
            if (code >= (1 << m_minCodeSize))
                code = m_prefix[size_t(code)];
        }
        return true;
    }

    int m_minCodeSize;
    int m_codeSize = 0;
    int m_next = 0;
    int m_previous = -1;
    bool m_ended = false;
    uint32_t m_bits = 0;
    int m_bitCount = 0;
    std::array<int16_t, kMaxCodes> m_prefix{};
    std::array<uint8_t, kMaxCodes> m_suffix{};
    std::array<uint16_t, kMaxCodes> m_length{};
};

// Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1.
void Deinterlace(GifImage& image) {
    const size_t width = size_t(image.imageWidth);
    std::vector<uint8_t> rows(image.indices.size());
    size_t source = 0;
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < image.imageHeight; y += kStep[pass], ++source)
            std::memcpy(rows.data() + size_t(y) * width, image.indices.data() + source * width, width);
    image.indices.swap(rows);
}

int32_t DecodeImage(ByteReader& in, GifImage& image) {
    const uint8_t* descriptor = nullptr;
    if (!in.Take(9, descriptor))
        return kGifFormatError;
    image.imageLeft = LE16(descriptor);
    image.imageTop = LE16(descriptor + 2);
    image.imageWidth = LE16(descriptor + 4);
    image.imageHeight = LE16(descriptor + 6);
    const uint8_t flags = descriptor[8];
    const size_t pixels = size_t(image.imageWidth) * size_t(image.imageHeight);
    if (pixels == 0 || pixels > kGifMaxPixels)
        return kGifFormatError;
    if (flags & 0x80) {
        const uint8_t* table = nullptr;
        if (!in.Take(size_t{3} << ((flags & 7) + 1), table))
            return kGifFormatError;
        image.palette.assign(table, table + (size_t{3} << ((flags & 7) + 1)));
    }
    uint8_t minCodeSize = 0;
    if (image.palette.empty() || !in.Byte(minCodeSize) || minCodeSize < 1 || minCodeSize > 8)
        return kGifFormatError;
    auto lzw = std::make_unique<LzwDecoder>(minCodeSize);
    image.indices.clear();
    image.indices.reserve(pixels);
    for (;;) {
        uint8_t length = 0;
        const uint8_t* block = nullptr;
        if (!in.Byte(length))
            return kGifFormatError;
        if (length == 0)
            break;
        if (!in.Take(length, block) || !lzw->Feed(block, length, image.indices, pixels))
            return kGifFormatError;
    }
    if (image.indices.size() != pixels)
        return kGifFormatError;
    if (flags & 0x40)
        Deinterlace(image);
    return 0;
}

} // namespace

int32_t DecodeGif(const uint8_t* data, size_t size, GifImage& image) {
    image = GifImage{};
    ByteReader in(data, size);
    const uint8_t* header = nullptr;
    if (data == nullptr || !in.Take(13, header) || std::memcmp(header, "GIF", 3) != 0)
        return kGifFormatError;
    image.screenWidth = LE16(header + 6);
    image.screenHeight = LE16(header + 8);
    if (header[10] & 0x80) {
        const size_t tableBytes = size_t{3} << ((header[10] & 7) + 1);
        const uint8_t* table = nullptr;
        if (!in.Take(tableBytes, table))
            return kGifFormatError;
        image.palette.assign(table, table + tableBytes);
    }
    uint8_t marker = 0;
    while (in.Byte(marker)) {
        if (marker == ',')
            return DecodeImage(in, image);
        if (marker == ';')
            break;
        if (marker != '!')
            return kGifFormatError;
        uint8_t label = 0;
        if (!in.Byte(label))
            return kGifFormatError;
        if (label == 0xF9) {
            uint8_t length = 0;
            const uint8_t* block = nullptr;
            if (!in.Byte(length) || !in.Take(length, block))
                return kGifFormatError;
            if (length >= 4 && (block[0] & 1) && image.transparentIndex < 0)
                image.transparentIndex = block[3];
            if (length == 0)
                continue; // that was the terminator
        }
        if (!in.SkipSubBlocks())
            return kGifFormatError;
    }
    return kGifFormatError;
}

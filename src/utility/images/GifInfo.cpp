#include "utility/images/GifInfo.h"

#include <cstring>
#include <memory>

namespace {

constexpr size_t kHeaderBytes = 13;
constexpr size_t kSkipBufferBytes = 64 * 1024;

// Reads a fork through one 64 KB buffer.
class ForkReader {
public:
    explicit ForkReader(int16_t fork)
        : m_fork(fork), m_buffer(new (std::nothrow) uint8_t[kSkipBufferBytes]) {}
    bool Valid() const { return m_buffer != nullptr; }

    // False at the end of the file or on a read error.
    bool Byte(uint8_t& byte) {
        if (m_next == m_filled && !Fill())
            return false;
        byte = m_buffer[m_next++];
        return true;
    }
    bool Bytes(uint8_t* out, size_t count) {
        for (size_t i = 0; i < count; ++i)
            if (!Byte(out[i]))
                return false;
        return true;
    }
    bool Skip(size_t count) {
        while (count > 0) {
            if (m_next == m_filled && !Fill())
                return false;
            const size_t step = std::min(count, m_filled - m_next);
            m_next += step;
            count -= step;
        }
        return true;
    }
    // Data sub-blocks up to and including the zero-length one.
    bool SkipSubBlocks() {
        for (;;) {
            uint8_t length = 0;
            if (!Byte(length))
                return false;
            if (length == 0)
                return true;
            if (!Skip(length))
                return false;
        }
    }

private:
    bool Fill() {
        size_t got = 0;
        const OSErr error = FSReadFork(m_fork, kSkipBufferBytes, m_buffer.get(), &got);
        if ((error != 0 && error != eofErr) || got == 0)
            return false;
        m_next = 0;
        m_filled = got;
        return true;
    }

    int16_t m_fork;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_next = 0;
    size_t m_filled = 0;
};

int32_t LE16(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8;
}

int32_t Scan(ForkReader& reader, GifData* data, int32_t scanAll) {
    uint8_t header[kHeaderBytes];
    if (!reader.Valid() || !reader.Bytes(header, kHeaderBytes) || std::memcmp(header, "GIF", 3) != 0)
        return kGifFormatError;
    if (header[3] >= '0' && header[3] <= '9' && header[4] >= '0' && header[4] <= '9')
        data->version = (header[3] - '0') * 10 + (header[4] - '0');
    const uint8_t screenFlags = header[10];
    data->colorResolution = ((screenFlags >> 4) & 7) + 1;
    data->colorTableBits = (screenFlags & 7) + 1;
    if ((screenFlags & 0x80) && !reader.Skip(size_t{3} << data->colorTableBits))
        return kGifFormatError;

    int32_t result = kGifFormatError;
    bool commentMet = false;
    uint8_t marker = 0;
    while (reader.Byte(marker)) {
        if (marker == ';')
            break;
        if (marker == ',') {
            ++data->imageCount;
            if (data->imageCount >= 2 && !(scanAll && !commentMet))
                break;
            uint8_t descriptor[9];
            if (!reader.Bytes(descriptor, sizeof descriptor))
                return kGifFormatError;
            if (data->imageCount == 1) {
                data->imageLeft = LE16(descriptor);
                data->imageTop = LE16(descriptor + 2);
                data->imageWidth = LE16(descriptor + 4);
                data->imageHeight = LE16(descriptor + 6);
                data->interlaced = (descriptor[8] >> 6) & 1;
                if (descriptor[8] & 0x80)
                    data->colorTableBits = (descriptor[8] & 7) + 1;
            }
            uint8_t codeSize = 0;
            if ((descriptor[8] & 0x80) && !reader.Skip(size_t{3} << ((descriptor[8] & 7) + 1)))
                return kGifFormatError;
            if (!reader.Byte(codeSize))
                return kGifFormatError;
            if (data->imageCount == 1)
                data->codeSize = codeSize;
            data->bitsPerPixel = data->colorTableBits == 1 ? 1 : 8;
            result = 0;
            if (scanAll == 1 && commentMet)
                break;
            if (!reader.SkipSubBlocks())
                return kGifFormatError;
        } else if (marker == '!') {
            uint8_t label = 0;
            if (!reader.Byte(label))
                return kGifFormatError;
            if (label == 0xFE)
                commentMet = true;
            if (label == 0xF9) {
                // The control block: flags, delay (2), transparent index.
                uint8_t length = 0;
                uint8_t block[4];
                if (!reader.Byte(length))
                    return kGifFormatError;
                const size_t known = length >= sizeof block ? sizeof block : 0;
                if (!reader.Bytes(block, known) || !reader.Skip(length - known))
                    return kGifFormatError;
                if (known != 0 && data->imageCount == 0 && data->transparentIndex < 0 && (block[0] & 1))
                    data->transparentIndex = block[3];
                if (length == 0)
                    continue; // that was the terminator
            }
            if (!reader.SkipSubBlocks())
                return kGifFormatError;
        }
    }
    if (result != 0)
        return result;
    const bool single = data->imageCount < 2;
    data->width = single ? data->imageWidth : LE16(header + 6);
    data->height = single ? data->imageHeight : LE16(header + 8);
    return 0;
}

} // namespace

int32_t getGifInfo(const FSRef* file, GifData* data, int32_t scanAll) {
    *data = GifData{};
    data->transparentIndex = -1;
    int16_t fork = 0;
    if (file == nullptr || FSOpenFork(file, fsRdPerm, &fork) != 0)
        return kGifOpenError;
    ForkReader reader(fork);
    const int32_t result = Scan(reader, data, scanAll);
    FSCloseFork(fork);
    return result;
}

#include "imported/codecs/Mp3Decoder.h"

#include "imported/codecs/AvDecoder.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <algorithm>
#include <cstring>
#include <new>

struct MP3DEC {
    AvDecoder decoder{AV_CODEC_ID_MP3, 0, 0};
    uint8_t input[MP3DEC_INPUT_CAPACITY];
    int32_t inputLength = 0;
    bool eof = false;
    bool sawFrame = false;
    MP3DEC_FRAME_INFO last{};
};

bool mp3decParseHeader(const uint8_t* p, MP3DEC_FRAME_INFO* info) {
    static const int kBitrates[2][15] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}, // MPEG 1
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},     // MPEG 2 and 2.5
    };
    static const int kRates[3] = {44100, 48000, 32000};
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0)
        return false;
    const int version = (p[1] >> 3) & 3; // 0: 2.5, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return false;
    const bool mpeg1 = version == 3;
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
    const int padding = (p[2] >> 1) & 1;
    info->sampleRate = rate;
    info->channels = (p[3] >> 6) == 3 ? 1 : 2;
    info->samplesPerFrame = mpeg1 ? 1152 : 576;
    info->frameBytes = (mpeg1 ? 144 : 72) * bitrate / rate + padding;
    return true;
}

uint32_t mp3decOpen(MP3DEC_HANDLE* handle) {
    *handle = new (std::nothrow) MP3DEC;
    if (*handle && !(*handle)->decoder.IsOpen()) {
        delete *handle;
        *handle = nullptr;
    }
    return *handle ? MP3DEC_OK : MP3DEC_OPEN_ERROR;
}

uint32_t mp3decReset(MP3DEC_HANDLE h) {
    h->inputLength = 0;
    h->eof = false;
    h->sawFrame = false;
    h->decoder.Flush();
    return MP3DEC_OK;
}

uint32_t mp3decFill(MP3DEC_HANDLE h, const uint8_t* input, int32_t bytes, int32_t* taken) {
    const int32_t n = std::clamp(bytes, 0, MP3DEC_INPUT_CAPACITY - h->inputLength);
    std::memcpy(h->input + h->inputLength, input, size_t(n));
    h->inputLength += n;
    *taken = n;
    return MP3DEC_OK;
}

uint32_t mp3decGetInputFree(MP3DEC_HANDLE h, int32_t* free) {
    *free = MP3DEC_INPUT_CAPACITY - h->inputLength;
    return MP3DEC_OK;
}

uint32_t mp3decSetInputEof(MP3DEC_HANDLE h) {
    h->eof = true;
    return MP3DEC_OK;
}

uint32_t mp3decDecode(MP3DEC_HANDLE h, uint8_t* output, int32_t outputSize, int32_t* written) {
    *written = 0;
    for (;;) {
        // Find the next header whose whole frame is buffered, dropping bytes that are not one.
        int32_t start = 0;
        MP3DEC_FRAME_INFO info{};
        while (start + 4 <= h->inputLength && !mp3decParseHeader(h->input + start, &info))
            ++start;
        const bool found = start + 4 <= h->inputLength;
        const bool whole = found && start + info.frameBytes <= h->inputLength;
        if (start > 0) {
            std::memmove(h->input, h->input + start, size_t(h->inputLength - start));
            h->inputLength -= start;
        }
        if (!whole) {
            if (!h->eof)
                return found || h->sawFrame ? MP3DEC_NEED_INPUT : MP3DEC_NEED_INPUT_SYNC;
            h->inputLength = 0;
            return h->sawFrame ? MP3DEC_END : MP3DEC_END_NO_FRAME;
        }
        if (outputSize < info.samplesPerFrame * info.channels * 2)
            return MP3DEC_OUTPUT_TOO_SMALL;
        h->sawFrame = true;
        const int32_t samples =
            h->decoder.Decode(h->input, info.frameBytes, reinterpret_cast<int16_t*>(output), outputSize / 2);
        std::memmove(h->input, h->input + info.frameBytes, size_t(h->inputLength - info.frameBytes));
        h->inputLength -= info.frameBytes;
        if (samples < 0)
            return MP3DEC_FRAME_ERROR;
        if (samples > 0) {
            h->last = info;
            *written = samples * 2;
            return MP3DEC_OK;
        }
    }
}

uint32_t mp3decGetFrameInfo(MP3DEC_HANDLE h, MP3DEC_FRAME_INFO* info) {
    *info = h->last;
    return MP3DEC_OK;
}

uint32_t mp3decClose(MP3DEC_HANDLE h) {
    delete h;
    return MP3DEC_OK;
}

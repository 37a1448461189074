#include "player/sound/CSound.h"

#include "player/sound/CSampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

const int kRateShiftTable[4] = {3, 2, 1, 0};
const int kRateTable[4] = {5512, 11025, 22050, 44100};

int MaxSoundFormat(int a, int b) {
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return ((a | b) & ~sndRateMask) | std::max(a & sndRateMask, b & sndRateMask);
}

int MinSoundFormat(int a, int b) {
    if (a < 0 || b < 0)
        return -1;
    return ((a & b) & ~sndRateMask) | std::min(a & sndRateMask, b & sndRateMask);
}

namespace {

// The 80-bit extended float of an AIFF header: sign and 15-bit exponent, then a 64-bit mantissa
// with an explicit integer bit, both big-endian.
double Extended80ToDouble(const uint8_t bytes[10]) {
    const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = (mantissa << 8) | bytes[i];
    if (exponent == 0 && mantissa == 0)
        return 0.0;
    const double value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (bytes[0] & 0x80) ? -value : value;
}

} // namespace

void CSound::Init() {
    *this = CSound();
}

void CSound::InitFrom(const CSound& other) {
    Init();
    format = other.format;
    sampleCount = other.sampleCount;
    dataLength = other.dataLength;
    delay = other.delay;
    noCopy = other.noCopy;
}

int CSound::InitFrom(const CommonChunk* chunk) {
    if (!chunk || (chunk->sampleSize != 8 && chunk->sampleSize != 16) ||
        (chunk->numChannels != 1 && chunk->numChannels != 2))
        return 0;
    format = (chunk->sampleSize == 16 ? snd16Bit : 0) | (chunk->numChannels == 2 ? sndStereo : 0);
    const double rate = Extended80ToDouble(chunk->sampleRate);
    const double n = std::floor((rate + 2756) / 5512);
    int code = 3;
    if (!(n > 1))
        code = 0;
    else if (n == 2)
        code = 1;
    else if (n <= 4)
        code = 2;
    format |= code << 2;
    sampleCount = int32_t(std::min<uint32_t>(chunk->numSampleFrames, INT32_MAX));
    return 1;
}

int CSound::InitFrom(const ExtCommonChunk* chunk) {
    return InitFrom(static_cast<const CommonChunk*>(chunk));
}

int CSound::InitFrom(uint32_t rate, int channels, int bits) {
    int code = -1;
    switch (rate) {
    case 0x15888000u: // 5512.5
        code = 0;
        break;
    case 11025u << 16:
        code = 1;
        break;
    case 22050u << 16:
        code = 2;
        break;
    case 44100u << 16:
        code = 3;
        break;
    }
    if (code < 0 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)) {
        Init();
        return 0;
    }
    format = (code << 2) | (bits == 16 ? snd16Bit : 0) | (channels == 2 ? sndStereo : 0);
    noCopy = 0;
    sampleCount = 0;
    samples = nullptr;
    sampleBuffer = nullptr;
    return 1;
}

uint8_t* CSound::GetSamples() const {
    if (samples)
        return samples;
    if (sampleBuffer)
        return reinterpret_cast<uint8_t*>(static_cast<char*>(*sampleBuffer));
    return nullptr;
}

void CSound::FreeSamples() {
    delete sampleBuffer;
    sampleBuffer = nullptr;
    std::free(samples);
    samples = nullptr;
}

bool CSound::IsCompressed() const {
    const int compression = Compression();
    return compression != sndCompressNone && compression != sndCompressNoneI;
}

int32_t CSound::SizeBytes() const {
    if (dataLength > 0 && IsCompressed())
        return dataLength;
    return sampleCount * BytesPerBlock();
}

int64_t CSound::DataBytes() const {
    if (dataLength > 0)
        return dataLength;
    return int64_t(std::max(sampleCount, 0)) * BytesPerBlock();
}

int32_t CSound::ReadSamples(void* destination, int32_t byteCount, int32_t startFrame) const {
    const int bpb = BytesPerBlock();
    if (startFrame < 0 || byteCount <= 0)
        return 0;
    int64_t frames = std::min<int64_t>(byteCount / bpb, int64_t(sampleCount) - startFrame);
    frames = std::min<int64_t>(frames, DataBytes() / bpb - startFrame);
    if (frames <= 0)
        return 0;
    const uint8_t* data = GetSamples();
    if (destination && !noCopy && data)
        std::memcpy(destination, data + int64_t(startFrame) * bpb, size_t(frames * bpb));
    return int32_t(frames);
}

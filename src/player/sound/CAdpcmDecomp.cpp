#include "player/sound/CAdpcmDecomp.h"

#include "player/sound/AdpcmTables.h"
#include "player/sound/CSound.h"

#include <algorithm>
#include <cstring>

void CAdpcmDecomp::SetupSelf(CSound* sound, int) {
    codeBits = 0;
    frameCount = 0;
    bitBuffer = 0;
    bitCount = 0;
    exhausted = false;
    stereo = sound && (sound->format & sndStereo) ? 1 : 0;
    srcEnd = src ? src + DataBytes() : nullptr;
}

void CAdpcmDecomp::Refill() {
    while (bitCount <= 24 && src < srcEnd) {
        bitBuffer = (bitBuffer << 8) | *src++;
        bitCount += 8;
    }
}

int32_t CAdpcmDecomp::GetBits(int n) {
    if (n == 0)
        return 0;
    Refill();
    if (bitCount < n) {
        exhausted = true;
        return 0;
    }
    bitCount -= n;
    return int32_t((bitBuffer >> bitCount) & ((1u << n) - 1));
}

void CAdpcmDecomp::SkipBits(int64_t n) {
    if (n <= bitCount) {
        bitCount -= int32_t(n);
        return;
    }
    n -= bitCount;
    bitCount = 0;
    if (n / 8 > srcEnd - src) {
        src = srcEnd;
        exhausted = true;
        return;
    }
    src += n / 8;
    GetBits(int(n % 8));
}

int32_t CAdpcmDecomp::Decode(int16_t* destination, int32_t frames) {
    const int channels = stereo ? 2 : 1;
    if (codeBits == 0)
        codeBits = GetBits(2) + 2;
    const int8_t* indexTable = kAdpcmIndexTables[codeBits - 2];
    const int32_t signMask = 1 << (codeBits - 1);
    const int32_t firstBit = 1 << (codeBits - 2);
    int32_t done = 0;
    for (; done < frames && !exhausted; ++done) {
        if (frameCount % kAdpcmBlockFrames == 0) {
            for (int c = 0; c < channels; ++c) {
                predicted[c] = int16_t(GetBits(16));
                stepIndex[c] = GetBits(6);
            }
        } else {
            for (int c = 0; c < channels; ++c) {
                const int32_t code = GetBits(codeBits);
                int32_t step = kAdpcmStepSize[stepIndex[c]];
                int32_t delta = 0;
                for (int32_t bit = firstBit; bit; bit >>= 1, step >>= 1) {
                    if (code & bit)
                        delta += step;
                }
                delta += step;
                predicted[c] = std::clamp(predicted[c] + ((code & signMask) ? -delta : delta), -32768, 32767);
                stepIndex[c] = std::clamp(stepIndex[c] + indexTable[code & (signMask - 1)], 0, 88);
            }
        }
        if (exhausted)
            break;
        for (int c = 0; c < channels; ++c)
            destination[done * channels + c] = int16_t(predicted[c]);
        ++frameCount;
    }
    return done;
}

void CAdpcmDecomp::Skip(int32_t frames) {
    const int channels = stereo ? 2 : 1;
    if (codeBits == 0)
        codeBits = GetBits(2) + 2;
    // Whole blocks are jumped by their size in bits. The decoder state after a jump is only right
    // at a block header, so the jump runs from the next header on and the frames after the last
    // jumped block are decoded.
    const int32_t toHeader = (kAdpcmBlockFrames - frameCount % kAdpcmBlockFrames) % kAdpcmBlockFrames;
    int32_t rest = frames;
    if (frames > toHeader + kAdpcmBlockFrames - 1) {
        const int32_t blocks = (frames - toHeader) / kAdpcmBlockFrames;
        SkipBits(int64_t(channels) * (int64_t(toHeader) * codeBits +
                                      int64_t(blocks) * (int64_t(kAdpcmBlockFrames - 1) * codeBits + 22)));
        frameCount += toHeader + blocks * kAdpcmBlockFrames;
        rest = frames - toHeader - blocks * kAdpcmBlockFrames;
    }
    int16_t scratch[1024];
    const int32_t piece = 1024 / channels;
    while (rest > 0 && !exhausted) {
        const int32_t n = std::min(rest, piece);
        Decode(scratch, n);
        rest -= n;
    }
}

void CAdpcmDecomp::Decompress(void* destination, int32_t frames) {
    if (frames <= 0)
        return;
    if (!destination) {
        Skip(frames);
        return;
    }
    auto* out = static_cast<int16_t*>(destination);
    const int32_t done = exhausted ? 0 : Decode(out, frames);
    const int channels = stereo ? 2 : 1;
    std::fill(out + int64_t(done) * channels, out + int64_t(frames) * channels, int16_t(0));
}

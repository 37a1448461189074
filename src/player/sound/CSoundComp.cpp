#include "player/sound/CSoundComp.h"

#include "framework/archive/CArchive.h"
#include "player/sound/AdpcmTables.h"
#include "player/sound/CSound.h"
#include "player/sound/RecorderByteSink.h"

#include <algorithm>
#include <cstdlib>

CSoundComp::CSoundComp(const CSound* sound, int bits) {
    stereo = sound && (sound->format & sndStereo) ? 1 : 0;
    input8Bit = sound && !(sound->format & snd16Bit) ? 1 : 0;
    codeBits = std::clamp(bits, 2, 5);
}

void CSoundComp::Compress(const void* samples, int32_t frames) {
    if (!input8Bit) {
        Compress16(static_cast<const int16_t*>(samples), frames);
        return;
    }
    const int channels = stereo ? 2 : 1;
    const int32_t chunkFrames = 4096 / channels;
    const uint8_t* in = static_cast<const uint8_t*>(samples);
    int16_t wide[4096];
    while (frames > 0) {
        const int32_t n = std::min(frames, chunkFrames);
        for (int32_t i = 0; i < n * channels; ++i)
            wide[i] = int16_t((in[i] - 128) * 256);
        Compress16(wide, n);
        in += n * channels;
        frames -= n;
    }
}

void CSoundComp::Compress16(const int16_t* samples, int32_t frames) {
    const int channels = stereo ? 2 : 1;
    if (frameCount == 0 && frames > 0)
        WriteBits(uint32_t(codeBits - 2), 2);
    const int8_t* indexTable = kAdpcmIndexTables[codeBits - 2];
    const int32_t signMask = 1 << (codeBits - 1);
    const int32_t firstBit = 1 << (codeBits - 2);
    for (int32_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const int32_t sample = samples[f * channels + c];
            if (frameCount % kAdpcmBlockFrames == 0) {
                // The block starts at the step that covers the move to the next sample.
                const int32_t next = f + 1 < frames ? samples[(f + 1) * channels + c] : sample;
                const int32_t move = std::abs(next - sample);
                int32_t index = 0;
                while (index < 63 && kAdpcmStepSize[index] < move)
                    ++index;
                predicted[c] = sample;
                stepIndex[c] = index;
                WriteBits(uint32_t(uint16_t(sample)), 16);
                WriteBits(uint32_t(index), 6);
                continue;
            }
            int32_t difference = sample - predicted[c];
            int32_t code = 0;
            if (difference < 0) {
                code = signMask;
                difference = -difference;
            }
            int32_t step = kAdpcmStepSize[stepIndex[c]];
            int32_t delta = 0;
            // Without branches: the comparisons depend on the signal and mispredict half the time.
            for (int32_t bit = firstBit; bit; bit >>= 1, step >>= 1) {
                const int32_t taken = -int32_t(difference >= step);
                code |= bit & taken;
                difference -= step & taken;
                delta += step & taken;
            }
            delta += step;
            predicted[c] = std::clamp(predicted[c] + ((code & signMask) ? -delta : delta), -32768, 32767);
            stepIndex[c] = std::clamp(stepIndex[c] + indexTable[code & (signMask - 1)], 0, 88);
            WriteBits(uint32_t(code), codeBits);
        }
        ++frameCount;
    }
}

void CSoundComp::PutByte(uint8_t byte) {
    if (recorder)
        recorder->PutByte(byte);
    else if (archive)
        *archive << byte;
    else if (buffer)
        buffer[bufferLength++] = byte;
    ++byteCount;
}

void CSoundComp::MoveWholeBytes() {
    while (bitCount >= 8) {
        bitCount -= 8;
        PutByte(uint8_t(bitBuffer >> bitCount));
    }
}

void CSoundComp::WriteBits(uint32_t value, int n) {
    if (bitCount + n > 32)
        MoveWholeBytes();
    bitBuffer = (n >= 32 ? 0 : bitBuffer << n) | (value & (n >= 32 ? ~0u : (1u << n) - 1));
    bitCount += n;
}

void CSoundComp::Flush() {
    MoveWholeBytes();
    if (bitCount > 0) {
        PutByte(uint8_t(bitBuffer << (8 - bitCount)));
        bitCount = 0;
    }
}

#include "player/sound/SoundSamples.h"

#include "player/sound/CSound.h"

#include <algorithm>
#include <cstring>

namespace {

int16_t Clamp16(int64_t v) {
    return int16_t(std::clamp<int64_t>(v, -32768, 32767));
}

} // namespace

void Cvt8RateDiv2(uint8_t* data, int32_t frames, bool stereo) {
    const int32_t half = frames / 2;
    if (stereo) {
        for (int32_t k = 0; k < half; ++k) {
            data[2 * k] = uint8_t((data[4 * k] + data[4 * k + 2]) >> 1);
            data[2 * k + 1] = uint8_t((data[4 * k + 1] + data[4 * k + 3]) >> 1);
        }
    } else {
        for (int32_t k = 0; k < half; ++k)
            data[k] = data[2 * k];
    }
}

void Cvt16RateDiv2(int16_t* data, int32_t frames, bool stereo) {
    const int32_t half = frames / 2;
    if (stereo) {
        for (int32_t k = 0; k < half; ++k) {
            data[2 * k] = int16_t((data[4 * k] + data[4 * k + 2]) / 2);
            data[2 * k + 1] = int16_t((data[4 * k + 1] + data[4 * k + 3]) / 2);
        }
    } else {
        for (int32_t k = 0; k < half; ++k)
            data[k] = data[2 * k];
    }
}

namespace {

// Backwards, so that the doubled data can overwrite its source.
template <typename Sample, typename Average>
void RateMul2(Sample* data, int32_t frames, bool stereo, const Sample* lastFrame, Average average) {
    const int ch = stereo ? 2 : 1;
    for (int32_t k = frames - 1; k >= 0; --k) {
        for (int c = ch - 1; c >= 0; --c) {
            const Sample current = data[k * ch + c];
            const Sample previous = k > 0 ? data[(k - 1) * ch + c] : lastFrame[c];
            data[(2 * k + 1) * ch + c] = current;
            data[2 * k * ch + c] = average(previous, current);
        }
    }
}

} // namespace

void Cvt8RateMul2(uint8_t* data, int32_t frames, bool stereo, const uint8_t* lastFrame) {
    RateMul2(data, frames, stereo, lastFrame, [](uint8_t a, uint8_t b) { return uint8_t((a + b) >> 1); });
}

void Cvt16RateMul2(int16_t* data, int32_t frames, bool stereo, const int16_t* lastFrame) {
    RateMul2(data, frames, stereo, lastFrame, [](int16_t a, int16_t b) { return int16_t((a + b) / 2); });
}

void ConvertSound(void* data, int32_t length44, int fromFormat, int toFormat, const void* lastFrame) {
    if (fromFormat == toFormat || length44 == 0)
        return;
    const bool stereoIn = (fromFormat & sndStereo) != 0;
    const bool wideIn = (fromFormat & snd16Bit) != 0;
    int32_t n = length44 >> RateShift(fromFormat);
    int rate = RateCode(fromFormat);
    const int targetRate = RateCode(toFormat);
    uint8_t* bytes = static_cast<uint8_t*>(data);
    int16_t* words = static_cast<int16_t*>(data);
    // Doubling more than once reuses the same previous frame: the best estimate there is.
    for (; rate > targetRate; --rate, n /= 2) {
        if (wideIn)
            Cvt16RateDiv2(words, n, stereoIn);
        else
            Cvt8RateDiv2(bytes, n, stereoIn);
    }
    for (; rate < targetRate; ++rate, n *= 2) {
        if (wideIn)
            Cvt16RateMul2(words, n, stereoIn, static_cast<const int16_t*>(lastFrame));
        else
            Cvt8RateMul2(bytes, n, stereoIn, static_cast<const uint8_t*>(lastFrame));
    }

    const int32_t count = n * (stereoIn ? 2 : 1);
    const bool wideOut = (toFormat & snd16Bit) != 0;
    if (wideIn && !wideOut) {
        for (int32_t i = 0; i < count; ++i)
            bytes[i] = uint8_t(uint16_t(words[i]) >> 8) + 128;
    } else if (!wideIn && wideOut) {
        for (int32_t i = count - 1; i >= 0; --i)
            words[i] = int16_t((bytes[i] - 128) * 256);
    }

    const bool stereoOut = (toFormat & sndStereo) != 0;
    if (stereoIn == stereoOut)
        return;
    if (wideOut) {
        if (stereoOut) {
            for (int32_t i = n - 1; i >= 0; --i)
                words[2 * i] = words[2 * i + 1] = words[i];
        } else {
            for (int32_t i = 0; i < n; ++i)
                words[i] = int16_t((words[2 * i] + words[2 * i + 1]) / 2);
        }
    } else {
        if (stereoOut) {
            for (int32_t i = n - 1; i >= 0; --i)
                bytes[2 * i] = bytes[2 * i + 1] = bytes[i];
        } else {
            for (int32_t i = 0; i < n; ++i)
                bytes[i] = uint8_t((bytes[2 * i] + bytes[2 * i + 1]) >> 1);
        }
    }
}

void ApplyRamp8(uint8_t* data, int32_t count, int stride, int32_t level, int32_t slope) {
    if (slope == 0) {
        if (level == 0x40000000)
            return;
        if (level == 0) {
            for (int32_t i = 0; i < count; ++i)
                data[i * stride] = 128;
            return;
        }
    }
    int64_t current = level;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t sample = int64_t(data[i * stride]) - 128;
        data[i * stride] = uint8_t(std::clamp<int64_t>(((sample * (current >> 15)) >> 15) + 128, 0, 255));
        current += slope;
    }
}

void ApplyRamp16(int16_t* data, int32_t count, int stride, int32_t level, int32_t slope) {
    if (slope == 0) {
        if (level == 0x40000000)
            return;
        if (level == 0) {
            for (int32_t i = 0; i < count; ++i)
                data[i * stride] = 0;
            return;
        }
    }
    int64_t current = level;
    for (int32_t i = 0; i < count; ++i) {
        data[i * stride] = Clamp16((int64_t(data[i * stride]) * (current >> 15)) >> 15);
        current += slope;
    }
}

void ApplyEnvelope(int format, void* data, int32_t length44, int32_t position44,
                   const SoundEnvelope* envelope) {
    if (!envelope || envelope->count <= 0)
        return;
    const int count = std::min(envelope->count, 8);
    const SoundEnvelope::Point* points = envelope->points;
    const int shift = RateShift(format);
    const bool stereo = (format & sndStereo) != 0;
    const bool wide = (format & snd16Bit) != 0;
    const int bpb = BytesPerBlock(format);
    uint8_t* bytes = static_cast<uint8_t*>(data);
    int32_t frames = length44 >> shift;
    int64_t position = position44;
    int i = 0;
    while (frames > 0) {
        while (i < count && points[i].mark <= position)
            ++i;
        int64_t start0, start1, slope0 = 0, slope1 = 0;
        int64_t piece;
        if (i == 0 || i == count) {
            const SoundEnvelope::Point& p = points[i == 0 ? 0 : count - 1];
            start0 = int64_t(p.level0) * 32768;
            start1 = int64_t(p.level1) * 32768;
            piece = i == 0 ? (points[0].mark - position) >> shift : frames;
        } else {
            const SoundEnvelope::Point& a = points[i - 1];
            const SoundEnvelope::Point& b = points[i];
            const int64_t span = (int64_t(b.mark) - a.mark) >> shift;
            if (span > 0) {
                slope0 = (int64_t(b.level0) - a.level0) * 32768 / span;
                slope1 = (int64_t(b.level1) - a.level1) * 32768 / span;
            }
            const int64_t into = (position >> shift) - (int64_t(a.mark) >> shift);
            start0 = int64_t(a.level0) * 32768 + slope0 * into;
            start1 = int64_t(a.level1) * 32768 + slope1 * into;
            piece = (b.mark - position) >> shift;
        }
        if (piece <= 0) {
            // Less than one frame to the next point: step onto it and let it set the levels.
            position = points[i].mark;
            continue;
        }
        piece = std::min<int64_t>(piece, frames);
        const int32_t n = int32_t(piece);
        if (stereo) {
            if (wide) {
                ApplyRamp16(reinterpret_cast<int16_t*>(bytes), n, 2, int32_t(start0), int32_t(slope0));
                ApplyRamp16(reinterpret_cast<int16_t*>(bytes) + 1, n, 2, int32_t(start1), int32_t(slope1));
            } else {
                ApplyRamp8(bytes, n, 2, int32_t(start0), int32_t(slope0));
                ApplyRamp8(bytes + 1, n, 2, int32_t(start1), int32_t(slope1));
            }
        } else {
            const int32_t level = int32_t((start0 + start1) / 2);
            const int32_t slope = int32_t((slope0 + slope1) / 2);
            if (wide)
                ApplyRamp16(reinterpret_cast<int16_t*>(bytes), n, 1, level, slope);
            else
                ApplyRamp8(bytes, n, 1, level, slope);
        }
        bytes += piece * bpb;
        frames -= n;
        position += piece << shift;
    }
}

bool IsStereo(const SoundEnvelope* envelope) {
    const int count = std::min(envelope->count, 8);
    for (int i = 0; i < count; ++i) {
        if (envelope->points[i].level0 != envelope->points[i].level1)
            return true;
    }
    return false;
}

void ConcatSoundXform(SoundXform* out, const SoundXform* a, const SoundXform* b) {
    SoundXform r;
    r.volume = int32_t(int64_t(a->volume) * b->volume / 100);
    r.ll = int32_t((int64_t(a->ll) * b->ll + int64_t(a->rl) * b->lr) / 100);
    r.lr = int32_t((int64_t(a->lr) * b->ll + int64_t(a->rr) * b->lr) / 100);
    r.rl = int32_t((int64_t(a->ll) * b->rl + int64_t(a->rl) * b->rr) / 100);
    r.rr = int32_t((int64_t(a->lr) * b->rl + int64_t(a->rr) * b->rr) / 100);
    *out = r;
}

void ApplySoundXform(int16_t* data, int32_t frames, int format, const SoundXform* xform) {
    if ((format & (snd16Bit | sndStereo)) != (snd16Bit | sndStereo) || !xform || xform->IsIdentity())
        return;
    const int64_t volume = xform->volume;
    for (int32_t i = 0; i < frames; ++i) {
        const int64_t left = data[2 * i];
        const int64_t right = data[2 * i + 1];
        data[2 * i] = Clamp16(volume * (xform->ll * left + xform->lr * right) / 10000);
        data[2 * i + 1] = Clamp16(volume * (xform->rr * right + xform->rl * left) / 10000);
    }
}

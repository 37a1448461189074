#pragma once

#include <cstdint>

// A volume envelope: up to 8 points in ascending mark order; count 0 is no envelope.
struct SoundEnvelope {
    static constexpr int kMaxPoints = 8;
    struct Point {
        int32_t mark;    // [44,100 Hz samples] from the start of playback
        uint16_t level0; // left; 32,768 is unity
        uint16_t level1; // right
        bool operator==(const Point&) const = default;
    };
    int32_t count = 0;
    Point points[kMaxPoints] = {};
    bool operator==(const SoundEnvelope&) const = default;
};

// Percentages: the volume and the 2x2 matrix from input to output channels.
struct SoundXform {
    int32_t volume = 100;
    int32_t ll = 100; // left in to left out
    int32_t lr = 0;   // right in to left out
    int32_t rl = 0;   // left in to right out
    int32_t rr = 100; // right in to right out

    bool IsIdentity() const { return volume == 100 && ll == 100 && lr == 0 && rl == 0 && rr == 100; }
};

// Converts length44 samples' worth of data in place (the buffer must hold the result).
// lastFrame is the source frame before the data, for interpolation when doubling the rate.
void ConvertSound(void* data, int32_t length44, int fromFormat, int toFormat, const void* lastFrame);
void Cvt8RateDiv2(uint8_t* data, int32_t frames, bool stereo);
void Cvt16RateDiv2(int16_t* data, int32_t frames, bool stereo);
void Cvt8RateMul2(uint8_t* data, int32_t frames, bool stereo, const uint8_t* lastFrame);
void Cvt16RateMul2(int16_t* data, int32_t frames, bool stereo, const int16_t* lastFrame);

// level: a level times 32,768 (unity 0x40000000); slope: added to it after each sample.
void ApplyRamp8(uint8_t* data, int32_t count, int stride, int32_t level, int32_t slope);
void ApplyRamp16(int16_t* data, int32_t count, int stride, int32_t level, int32_t slope);
void ApplyEnvelope(int format, void* data, int32_t length44, int32_t position44,
                   const SoundEnvelope* envelope);
bool IsStereo(const SoundEnvelope* envelope);

// out = a followed by b; out may be a.
void ConcatSoundXform(SoundXform* out, const SoundXform* a, const SoundXform* b);
// Only 16-bit stereo data is transformed.
void ApplySoundXform(int16_t* data, int32_t frames, int format, const SoundXform* xform);

#pragma once

#include "player/sound/CSoundDecomp.h"

class CAdpcmDecomp : public CSoundDecomp {
public:
    void Decompress(void* destination, int32_t frames) override;

protected:
    void SetupSelf(CSound* sound, int reset) override;

private:
    // Answers the frames decoded before the data ran out.
    int32_t Decode(int16_t* destination, int32_t frames);
    void Skip(int32_t frames);
    void Refill();
    int32_t GetBits(int n);
    void SkipBits(int64_t n);

    int32_t stereo = 0;
    int32_t codeBits = 0; // 0 until the stream's code-size field is read
    int32_t predicted[2] = {};
    int32_t stepIndex[2] = {};
    int32_t frameCount = 0; // a block header is due at every multiple of 4096
    uint32_t bitBuffer = 0; // most significant bit first
    int32_t bitCount = 0;
    const uint8_t* srcEnd = nullptr;
    bool exhausted = false; // the data ran out: silence from here on
};

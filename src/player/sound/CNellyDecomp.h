#pragma once

#include "imported/codecs/NellyDecoder.h"
#include "player/sound/CSoundDecomp.h"

class CNellyDecomp : public CSoundDecomp {
public:
    CNellyDecomp();
    ~CNellyDecomp() override;

    void Decompress(void* destination, int32_t frames) override;

protected:
    void SetupSelf(CSound* sound, int reset) override;

private:
    NellyDecoder* state = nullptr; // owned; null: silence
    int16_t pcm[kNellyBlockSamples] = {};
    int32_t pcmPos = kNellyBlockSamples; // all taken
    int32_t inputUsed = 0;
};

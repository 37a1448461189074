#pragma once

#include "player/sound/CSoundDecomp.h"

// Uncompressed data, copied in its own sample size.
class CPCMDecomp : public CSoundDecomp {
public:
    void Decompress(void* destination, int32_t frames) override;

protected:
    void SetupSelf(CSound* sound, int reset) override;

private:
    int32_t position = 0; // next frame
    int32_t bytesPerFrame = 1;
};

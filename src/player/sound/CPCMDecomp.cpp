#include "player/sound/CPCMDecomp.h"

#include "player/sound/CSound.h"

#include <cstring>

void CPCMDecomp::SetupSelf(CSound* sound, int) {
    position = 0;
    bytesPerFrame = sound ? sound->BytesPerBlock() : 1;
}

void CPCMDecomp::Decompress(void* destination, int32_t frames) {
    if (frames <= 0)
        return;
    const int32_t taken = snd && src ? snd->ReadSamples(destination, frames * bytesPerFrame, position) : 0;
    position += taken;
    if (destination && taken < frames) {
        const bool wide = snd && (snd->format & snd16Bit);
        std::memset(static_cast<uint8_t*>(destination) + int64_t(taken) * bytesPerFrame, wide ? 0 : 128,
                    size_t(frames - taken) * size_t(bytesPerFrame));
    }
}

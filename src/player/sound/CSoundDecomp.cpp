#include "player/sound/CSoundDecomp.h"

#include "player/sound/CAdpcmDecomp.h"
#include "player/sound/CMp3Decomp.h"
#include "player/sound/CNellyDecomp.h"
#include "player/sound/CPCMDecomp.h"
#include "player/sound/CSound.h"

void CSoundDecomp::Setup(CSound* sound, int reset) {
    snd = sound;
    src = sound ? sound->GetSamples() : nullptr;
    SetupSelf(sound, reset);
}

void CSoundDecomp::Decompress(void*, int32_t) {}

void CSoundDecomp::SetupSelf(CSound*, int) {}

int64_t CSoundDecomp::DataBytes() const {
    return snd && src ? snd->DataBytes() : 0;
}

CSoundDecomp* CreateDecompressor(int compression) {
    switch (compression & sndCompressMask) {
    case sndCompressNone:
    case sndCompressNoneI:
        return new CPCMDecomp;
    case sndCompressADPCM:
        return new CAdpcmDecomp;
    case sndCompressMP3:
        return new CMp3Decomp;
    case sndCompressNelly8:
    case sndCompressNelly:
        return new CNellyDecomp;
    default:
        return nullptr;
    }
}

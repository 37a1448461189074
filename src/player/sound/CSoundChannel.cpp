#include "player/sound/CSoundChannel.h"

#include "player/sound/CSound.h"
#include "player/sound/CSoundDecomp.h"
#include "player/sound/CSoundMix.h"

#include <algorithm>

CSoundChannel::~CSoundChannel() {
    if (mixer) {
        AddRef();
        remove = 1;
        mixer->PurgeList();
        --refCount;
    }
    delete decomp;
}

int32_t CSoundChannel::Release() {
    const int32_t left = --refCount;
    if (left == 0)
        delete this;
    return left;
}

void CSoundChannel::Stop() {
    if (CSoundMix* owner = mixer) {
        remove = 1;
        owner->PurgeList();
    }
}

int32_t CSoundChannel::ElapsedFrames() {
    CSoundMix* owner = mixer;
    if (!owner || !sound || sound->sampleCount <= 0)
        return 0;
    CSoundMix::Lock lock(owner->section);
    const int32_t since = CSoundMix::Time() - lastCallbackTime;
    const int64_t d = std::clamp(since, 0, 63);
    const int64_t extra = stalled ? 0 : (d * 44) >> sound->RateShift();
    return int32_t((int64_t(playedFrames) + extra + sound->sampleCount / 2) / sound->sampleCount);
}

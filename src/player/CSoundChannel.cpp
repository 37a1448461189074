#include "player/CSoundChannel.h"

CSoundChannel::CSoundChannel() = default;

void CSoundChannel::Release() {
    if (--m_refCount == 0)
        delete this;
}

#include "player/sound/CNellyDecomp.h"

#include <algorithm>
#include <cstring>

CNellyDecomp::CNellyDecomp() : state(NellyCreateDecoder()) {}

CNellyDecomp::~CNellyDecomp() {
    NellyDestroyDecoder(state);
}

void CNellyDecomp::SetupSelf(CSound*, int reset) {
    // The codec carries overlap from block to block: a new pass starts from a fresh state.
    if (reset) {
        NellyDestroyDecoder(state);
        state = NellyCreateDecoder();
    }
    inputUsed = 0;
    pcmPos = kNellyBlockSamples;
}

void CNellyDecomp::Decompress(void* destination, int32_t frames) {
    auto* out = static_cast<int16_t*>(destination);
    const int64_t dataBytes = DataBytes();
    while (frames > 0) {
        if (pcmPos >= kNellyBlockSamples) {
            // A block that is not wholly inside the data is not decoded.
            if (!state || !src || inputUsed + kNellyBlockBytes > dataBytes)
                break;
            std::memset(pcm, 0, sizeof pcm);
            NellyDecodeBlock(state, src + inputUsed, pcm);
            inputUsed += kNellyBlockBytes;
            pcmPos = 0;
        }
        const int32_t n = std::min(frames, kNellyBlockSamples - pcmPos);
        if (out) {
            std::memcpy(out, pcm + pcmPos, size_t(n) * sizeof(int16_t));
            out += n;
        }
        pcmPos += n;
        frames -= n;
    }
    if (out && frames > 0)
        std::fill(out, out + frames, int16_t(0));
}

#include "imported/codecs/NellyDecoder.h"

#include "imported/codecs/AvDecoder.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <algorithm>
#include <new>

struct NellyDecoder {
    // The block layout does not depend on the rate, so any rate will do.
    AvDecoder decoder{AV_CODEC_ID_NELLYMOSER, 8000, 1};
};

NellyDecoder* NellyCreateDecoder() {
    auto* decoder = new (std::nothrow) NellyDecoder;
    if (decoder && !decoder->decoder.IsOpen()) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

void NellyDecodeBlock(NellyDecoder* decoder, const uint8_t input[kNellyBlockBytes],
                      int16_t output[kNellyBlockSamples]) {
    const int32_t n =
        decoder ? decoder->decoder.Decode(input, kNellyBlockBytes, output, kNellyBlockSamples) : -1;
    std::fill(output + std::max(n, 0), output + kNellyBlockSamples, int16_t(0));
}

void NellyDestroyDecoder(NellyDecoder* decoder) {
    delete decoder;
}

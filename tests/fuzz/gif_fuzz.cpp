// Feeds arbitrary bytes to the GIF decoder: it must answer success with every pixel of the image
// or a format error, and never read outside the input.
#include "utility/images/GifDecoder.h"
#include "utility/images/GifInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GifImage image;
    const int32_t result = DecodeGif(data, size, image);
    if (result != 0 && result != kGifFormatError)
        std::abort();
    if (result == 0 && image.indices.size() != size_t(image.imageWidth) * size_t(image.imageHeight))
        std::abort();
    return 0;
}

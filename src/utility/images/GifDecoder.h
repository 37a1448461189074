#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The first image of a GIF file, decoded to palette indices over the logical screen.
struct GifImage {
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t imageLeft = 0; // where the first image lies on the screen
    int32_t imageTop = 0;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t transparentIndex = -1; // from a control extension before the image
    std::vector<uint8_t> palette;  // r, g, b per entry: the image's own table, else the global one
    std::vector<uint8_t> indices;  // imageWidth * imageHeight, rows top down, deinterlaced
};

// Decodes the first image of the GIF in data; 0, or kGifFormatError for anything that is not a
// complete, well-formed GIF image (a truncated file, a bad LZW code, an image without a colour
// table or larger than kGifMaxPixels). Never reads outside data.
int32_t DecodeGif(const uint8_t* data, size_t size, GifImage& image);

constexpr size_t kGifMaxPixels = size_t{1} << 26;

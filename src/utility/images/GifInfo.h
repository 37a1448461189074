#pragma once

#include "platform/toolbox/files/Files.h"

#include <cstdint>

// What the header and blocks of a GIF file tell about its first image.
struct GifData {
    int32_t imageWidth;
    int32_t imageHeight;
    int32_t colorResolution;
    int32_t colorTableBits;   // the local table's when the first image has one
    int32_t transparentIndex; // -1 when none precedes the first image
    int32_t interlaced;
    int32_t codeSize;     // the LZW minimum code size
    int32_t version;      // 87 or 89
    int32_t bitsPerPixel; // 1 or 8
    int32_t imageLeft;
    int32_t imageTop;
    int32_t width; // the image's when one image was counted, else the logical screen's
    int32_t height;
    int32_t imageCount;
};

constexpr int32_t kGifOpenError = -4;
constexpr int32_t kGifFormatError = -17;

// 0, kGifOpenError when the file cannot be opened, or kGifFormatError for a file that is not a
// GIF, has no image or ends inside a block. Without scanAll the scan stops at the second image;
// with it, it goes on unless a comment was met.
int32_t getGifInfo(const FSRef* file, GifData* data, int32_t scanAll);

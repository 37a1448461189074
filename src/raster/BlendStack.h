#pragma once

#include "raster/ColorTransform.h"

#include <cstdint>

struct RColor;
struct RColorMap;
struct RGBI;

// Blend modes of a stack level or a colour's blend mode byte; 0 (opaque), 1, 2 and values above
// 14 composite as "normal".
enum {
    blendNormal = 1,
    blendLayer = 2,
    blendMultiply = 3,
    blendScreen = 4,
    blendLighten = 5,
    blendDarken = 6,
    blendDifference = 7,
    blendAdd = 8,
    blendSubtract = 9,
    blendInvert = 10,
    blendAlpha = 11,
    blendErase = 12,
    blendOverlay = 13,
    blendHardLight = 14,
};

constexpr int kBlendMaxLevels = 24;

// A level's colour transform with its lookup tables, built on demand.
struct BlendLevelCX {
    ColorTransform cx;
    RColorMap* colorMap;
};

// The blend groups a colour belongs to, outermost first. Level i of two colours is the same
// group when both stacks have more than i levels and equal identifiers at i. Each colour owns
// its copy; the destructor releases the level transforms.
struct BlendStack {
    uint8_t levelCount = 0;
    uint8_t currentLevel = 0; // bit 7: colour maps are iterated from this level upward
    int16_t ids[kBlendMaxLevels] = {};
    uint8_t modes[kBlendMaxLevels] = {};
    BlendLevelCX* transforms[kBlendMaxLevels] = {};

    BlendStack() = default;
    BlendStack(const BlendStack&) = delete;
    BlendStack& operator=(const BlendStack&) = delete;
    ~BlendStack();

    // Level i gets an identity transform and no colour map.
    void InitCX(int i);
    // Null removes level i's transform.
    void CopyCX(int i, const ColorTransform* cx);
    void DestroyCX(int i);
    void Copy(const BlendStack& other);

    void CreateColorMap(int i);
    // Without an iterator, or when bit 7 of the current level is clear: the current level's map.
    // Otherwise the next map from the current level upward; iterator starts at 0. Null when none.
    RColorMap* GetColorMap(int* iterator);
};

// Blends count pixels of src onto dst with the mode; a single source repeats src[0].
void BlendRGB(const RGBI* src, RGBI* dst, int32_t count, int32_t mode, bool singleSource);

// Slab builders that composite a colour onto what dst already holds.
void CompositeSolidSlab(RColor* color, int32_t x0, int32_t x1, RGBI* dst);
void CompositeGradientSlab(RColor* color, int32_t x0, int32_t x1, RGBI* dst);
void CompositeBitmapSlab(RColor* color, int32_t x0, int32_t x1, RGBI* dst);

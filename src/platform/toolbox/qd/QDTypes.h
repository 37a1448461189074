#pragma once

#include "platform/toolbox/core/MacMemory.h"

#include <cstdint>

// QuickDraw records as the system's code reads them; plain structs of the same fields.

struct Point {
    int16_t v;
    int16_t h;
};

struct Rect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct RGBColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

struct ColorSpec {
    int16_t value;
    RGBColor rgb;
};

// Followed in memory by ctSize + 1 ColorSpec entries (CTabEntries).
struct ColorTable {
    int32_t ctSeed;
    uint16_t ctFlags;
    int16_t ctSize;
};
using CTabPtr = ColorTable*;
using CTabHandle = ColorTable**;

inline ColorSpec* CTabEntries(ColorTable* t) {
    return reinterpret_cast<ColorSpec*>(reinterpret_cast<char*>(t) + sizeof(ColorTable));
}

struct BitMap {
    uint8_t* baseAddr;
    int16_t rowBytes; // top bit set: the record is a PixMap
    Rect bounds;
};

struct PixMap {
    uint8_t* baseAddr;
    int16_t rowBytes; // top bit set marks a PixMap
    Rect bounds;
    int16_t pmVersion;
    int16_t packType;
    int32_t packSize;
    int32_t hRes; // 16.16 [dots per inch]
    int32_t vRes; // 16.16 [dots per inch]
    int16_t pixelType;
    int16_t pixelSize;
    int16_t cmpCount;
    int16_t cmpSize;
    uint32_t pixelFormat;
    CTabHandle pmTable;
    void* pmExt;
};
using PixMapPtr = PixMap*;
using PixMapHandle = PixMap**;

// A fresh seed for every new colour table, so cached inverse tables can tell tables apart.
int32_t GetCTSeed();

constexpr uint32_t k32ARGBPixelFormat = 0x00000020;
constexpr uint32_t k32BGRAPixelFormat = 0x42475241; // 'BGRA'

// CopyBits transfer modes.
constexpr int16_t srcCopy = 0;
constexpr int16_t transparent = 36;

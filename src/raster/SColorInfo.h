#pragma once

#include "platform/toolbox/qd/QDTypes.h"
#include "raster/SBitmap.h"

#include <cstdint>

// A shared palette with its inverse table, reference counted in one registry.
struct SColorInfo {
    SColorInfo* next;
    int32_t refCount;
    SColorTable ctab;
    // Index r4 * 256 + g4 * 16 + b4 (top four bits of each channel) holds the nearest palette entry.
    uint8_t iTab[4096];
};

// Head of the registry, newest first.
extern SColorInfo* firstColorInfo;

extern const uint8_t colorRamp6[6];

int ColorTableEqual(const SColorTable* t1, const SColorTable* t2);
void SetStandardColors(SColorTable* t);
void ConvertColorTable(CTabHandle macTab, SColorTable* t);
// Throws CMemoryException* when the handle cannot be allocated.
CTabHandle CreateMacColorTable(const SColorTable* t);

// Answer null when the record cannot be allocated.
SColorInfo* GetColorInfo(const SColorTable* t);
SColorInfo* CreateColorInfo(const SColorTable* t);
void ReleaseColorInfo(SColorInfo* info);

void BuildInverseTable(const SColorTable* t, uint8_t* table);

#pragma once

#include "framework/objects/CMap.h"
#include "framework/objects/CollectionElements.h"
#include "imported/coretypes/CString.h"
#include "platform/toolbox/qd/QDTypes.h"

#include <cstdint>

// The key of a measured text: the font it was measured in and the text itself.
struct TextToCache {
    int height = 0; // [pixels]
    int16_t family = 0;
    uint8_t style = 0; // 1 bold, 2 italic, 4 underline
    CString text;

    bool operator==(const TextToCache& other) const {
        return height == other.height && family == other.family && style == other.style &&
               text.Compare(other.text) == 0;
    }
};

// What a measurement gave; a result of -1 marks an entry not measured yet.
struct CachedTextSize {
    int result = -1; // 16.16 total width
    Point size{0, 0};
    int16_t ascent = 0;
    int16_t descent = 0;
};

template <> inline UINT HashKey<TextToCache>(TextToCache key) {
    return ((UINT(uint16_t(key.family)) << 16) | key.style) ^ UINT(key.height) ^
           HashKey<const CString&>(key.text);
}

using CTextSizeCache = CMap<TextToCache, TextToCache, CachedTextSize, CachedTextSize&>;

// The process-wide text-size cache: measured sizes of every text measured outside printing.
// Entries are never removed.
CTextSizeCache& TextSizeCache();

#pragma once

#include "framework/objects/CList.h"
#include "framework/objects/WinDef.h"

#include <cairo.h>
#include <cstdint>

// One cached text style: the key (family, size, style bits, colour) and the cairo font that
// measures and draws with it.
class CUnicodeLayout {
public:
    CUnicodeLayout() = default;
    CUnicodeLayout(const CUnicodeLayout&) = delete;
    CUnicodeLayout& operator=(const CUnicodeLayout&) = delete;
    ~CUnicodeLayout();

    // Stores the key and builds the font for it; 0 or an error code.
    int UpdateLayout(int16_t family, int16_t size, int16_t style, COLORREF color, BOOL clear);
    bool Matches(int16_t family, int16_t size, int16_t style, COLORREF color) const {
        return m_family == family && m_size == size && m_style == style && m_color == color;
    }
    cairo_scaled_font_t* GetScaledFont() const { return m_scaledFont; }

    int16_t m_family = 0;
    int16_t m_size = 0;  // [pixels]
    int16_t m_style = 0; // 1 bold, 2 italic, 4 underline
    COLORREF m_color = 0;

private:
    cairo_scaled_font_t* m_scaledFont = nullptr;
};

// The most recently used text styles, most recent first, at most kMaxLayouts of them.
class CUnicodeCache {
public:
    static constexpr int kMaxLayouts = 40;

    CUnicodeCache() : m_layouts(10) {}
    CUnicodeCache(const CUnicodeCache&) = delete;
    CUnicodeCache& operator=(const CUnicodeCache&) = delete;
    ~CUnicodeCache();

    // The layout for the key, moved to the front. isNew tells that it must be set up for the
    // key: a miss recycles the least recently used layout once the cache is full.
    CUnicodeLayout* GetLayoutInfo(int16_t family, int16_t size, int16_t style, COLORREF color, bool& isNew);
    // The layout for the key, set up; the set-up's error goes to error (0 when none).
    CUnicodeLayout* GetStyle(int16_t family, int16_t size, int16_t style, COLORREF color, BOOL clear,
                             int& error);
    int GetCount() const { return m_layouts.GetCount(); }

private:
    CList<CUnicodeLayout*, CUnicodeLayout*> m_layouts;
};

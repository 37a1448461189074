#pragma once

#include "framework/drawing/CGdiObject.h"

#include <cstdint>

// The Windows logical font record with this framework's 256-unit face name (540 bytes).
struct tagLOGFONTW {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[256];
};
using LOGFONTW = tagLOGFONTW;
static_assert(sizeof(tagLOGFONTW) == 540);

// What a font resolves to on the toolbox side.
struct CFontImpl {
    int32_t m_height = 0; // [pixels] the absolute LOGFONT height
    int32_t m_width = 0;
    int32_t m_bold = 0; // LOGFONT weight above 400
    int32_t m_italic = 0;
    int32_t m_underline = 0;
    int32_t m_strikeOut = 0;
    int16_t m_strikeOutThickness = 0; // computed by text output on first use
    int16_t m_strikeOutOffset = 0;
    int32_t m_charSet = 0;
    WCHAR m_faceName[256] = {}; // at most 255 units and a terminator
    int16_t m_family = 0;       // the toolbox font family drawn with
    int32_t m_font = 0;
    int32_t m_style = 0;     // 1 bold, 2 italic, 4 underline
    int32_t m_monoWidth = 0; // 16.16, cached by text measuring; 0 = not yet
    int32_t m_monoHeight = 0;
};

class CFont : public CGdiObject, public CFontImpl {
    DECLARE_DYNAMIC(CFont)

public:
    // Not counted until created: the count is 0.
    CFont();

    BOOL CreateFontIndirect(const tagLOGFONTW* logFont);
    // The size of the record filled, or 0 for none.
    int GetLogFont(tagLOGFONTW* logFont) const;
    void CopyAttributes(const CGdiObject& other) override;

    // The family's name into the buffer, at most capacity units with the terminator.
    static void ATSFontFamilyGetName(int16_t family, WCHAR* buffer, int capacity, uint32_t options);
    static void FMFontFamilyGetName(int16_t family, WCHAR* buffer, int capacity);
};

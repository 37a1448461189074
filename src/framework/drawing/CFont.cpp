#include "framework/drawing/CFont.h"

#include "platform/toolbox/text/FontFamilies.h"

#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CFont, CGdiObject)

namespace {
constexpr int kFaceNameUnits = 255;
constexpr LONG kNormalWeight = 400;
constexpr LONG kBoldWeight = 700;
} // namespace

CFont::CFont() {
    Release();
}

BOOL CFont::CreateFontIndirect(const tagLOGFONTW* logFont) {
    if (logFont == nullptr) {
        return FALSE;
    }
    // The absolute value taken in 64 bits: -INT32_MIN does not fit.
    m_height = int32_t(std::min<int64_t>(std::llabs(int64_t(logFont->lfHeight)), INT32_MAX));
    m_width = logFont->lfWidth;
    m_bold = logFont->lfWeight > kNormalWeight;
    m_italic = logFont->lfItalic;
    m_underline = logFont->lfUnderline;
    m_strikeOut = logFont->lfStrikeOut;
    m_strikeOutThickness = 0;
    m_strikeOutOffset = 0;
    m_charSet = logFont->lfCharSet;
    int n = 0;
    for (; n < kFaceNameUnits && logFont->lfFaceName[n] != 0; ++n) {
        m_faceName[n] = logFont->lfFaceName[n];
    }
    m_faceName[n] = 0;
    // Names with a leading dot are the system's private families, never offered by name.
    const FMFontFamily family =
        m_faceName[0] == '.' ? kInvalidFontFamily
                             : FMGetFontFamilyFromName(std::u16string_view(
                                   reinterpret_cast<const char16_t*>(m_faceName), size_t(n)));
    m_family = family != kInvalidFontFamily ? family : kSystemFontFamily;
    m_font = m_family;
    m_style = (m_bold ? 1 : 0) | (m_italic ? 2 : 0) | (m_underline ? 4 : 0);
    m_monoWidth = 0;
    m_monoHeight = 0;
    m_hObject = static_cast<CGdiObject*>(this);
    AddRef();
    return TRUE;
}

int CFont::GetLogFont(tagLOGFONTW* logFont) const {
    if (logFont == nullptr) {
        return 0;
    }
    *logFont = tagLOGFONTW{};
    logFont->lfHeight = m_height;
    logFont->lfWidth = m_width;
    logFont->lfWeight = m_bold ? kBoldWeight : kNormalWeight;
    logFont->lfItalic = BYTE(m_italic);
    logFont->lfUnderline = BYTE(m_underline);
    logFont->lfStrikeOut = BYTE(m_strikeOut);
    logFont->lfCharSet = BYTE(m_charSet);
    logFont->lfPitchAndFamily = 3;
    for (int i = 0; i < kFaceNameUnits && m_faceName[i] != 0; ++i) {
        logFont->lfFaceName[i] = m_faceName[i];
    }
    return int(sizeof(tagLOGFONTW));
}

void CFont::CopyAttributes(const CGdiObject& other) {
    if (const auto* font = dynamic_cast<const CFont*>(&other)) {
        static_cast<CFontImpl&>(*this) = static_cast<const CFontImpl&>(*font);
        m_hObject = static_cast<CGdiObject*>(this);
    }
}

void CFont::ATSFontFamilyGetName(int16_t family, WCHAR* buffer, int capacity, uint32_t) {
    std::u16string name;
    if (buffer == nullptr || capacity <= 0 || !FMGetFontFamilyName(family, name)) {
        return;
    }
    size_t n = std::min(name.size(), size_t(capacity - 1));
    for (size_t i = 0; i < n; ++i) {
        buffer[i] = WCHAR(name[i]);
    }
    buffer[n] = 0;
}

void CFont::FMFontFamilyGetName(int16_t family, WCHAR* buffer, int capacity) {
    ATSFontFamilyGetName(family, buffer, capacity, 0);
}

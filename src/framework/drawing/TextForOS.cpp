#include "framework/application/CWinApp.h"
#include "framework/drawing/CDC.h"
#include "framework/drawing/TextForOS.h"
#include "platform/toolbox/theme/ThemeText.h"

bool gDOD2AZ_RenderAAFonts = true;

namespace {

constexpr uint32_t kFirstSystemWithThemeText = 0x1000; // 10.0

// The port theme text goes to: the current one when valid, else the context's (made current).
// Null when there is neither.
CGrafPtr ChooseThemePort(CDC* dc) {
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (port != nullptr && IsValidPort(port))
        return port;
    if (dc == nullptr || dc->m_port == nullptr)
        return nullptr;
    SetPort(dc->m_port);
    return dc->m_port;
}

std::u16string_view Units(const WCHAR* text, int start, int count) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(text) + start, static_cast<size_t>(count));
}

} // namespace

bool UseAntiAliasFonts(CDC* dc) {
    const CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_systemVersion >= kFirstSystemWithThemeText && gDOD2AZ_RenderAAFonts &&
           (dc == nullptr || dc->m_isPrintDC == 0);
}

void TextExtentsForOS(CDC* dc, const WCHAR* text, int start, int count, Point* size, int16_t* ascent,
                      int16_t* descent, bool useTheme, uint32_t, bool wrap) {
    *ascent = 0;
    *descent = 0;
    size->v = 0;
    if (!wrap)
        size->h = 0;
    if (text == nullptr || start < 0 || count <= 0)
        return;
    if (!useTheme) {
        if (dc != nullptr)
            dc->MeasureUnicodeText(text, start, count, size, ascent, descent, FALSE);
        return;
    }
    if (ChooseThemePort(dc) == nullptr)
        return;
    Point dimensions{0, wrap ? size->h : int16_t(0)};
    int16_t baseline = 0;
    if (GetThemeTextDimensions(Units(text, start, count), kThemeCurrentPortFont, kThemeStateInactive, wrap,
                               &dimensions, &baseline) != 0)
        return;
    *size = dimensions;
    *descent = static_cast<int16_t>(-baseline);
    *ascent = static_cast<int16_t>(dimensions.v + baseline);
}

void DrawTextForOS(CDC* dc, const WCHAR* text, int start, int count, bool useTheme, uint32_t, int boxWidth,
                   bool wrap) {
    if (text == nullptr || start < 0 || count <= 0)
        return;
    if (!useTheme && dc != nullptr) {
        if (dc->m_port != nullptr)
            dc->RenderUnicodeText(dc->m_port->pnLoc.h, dc->m_port->pnLoc.v, text + start, count);
        return;
    }
    if (ChooseThemePort(dc) == nullptr)
        return;
    const std::u16string_view units = Units(text, start, count);
    Point dimensions{0, static_cast<int16_t>(boxWidth)};
    int16_t baseline = 0;
    if (GetThemeTextDimensions(units, kThemeCurrentPortFont, kThemeStateInactive, wrap, &dimensions,
                               &baseline) != 0)
        return;
    Point pen{};
    GetPen(&pen);
    Rect box{};
    box.top = static_cast<int16_t>(pen.v - dimensions.v - baseline);
    box.left = pen.h;
    box.bottom = static_cast<int16_t>(box.top + dimensions.v);
    box.right = static_cast<int16_t>(pen.h + dimensions.h);
    DrawThemeTextBox(units, kThemeCurrentPortFont, kThemeStateInactive, wrap, &box, teFlushLeft, nullptr);
}

std::u16string_view Getdod2azStringTableName() {
    return u"dod2az";
}

#include "utility/strings/MacHtmlTextRenderer.h"

#include <algorithm>
#include <string>

namespace {

void SetSource(cairo_t* cr, COLORREF color) {
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

RGBColor ToRGB(COLORREF color) {
    return RGBColor{static_cast<uint16_t>(GetRValue(color) * 257),
                    static_cast<uint16_t>(GetGValue(color) * 257),
                    static_cast<uint16_t>(GetBValue(color) * 257)};
}

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

} // namespace

MacHtmlTextRenderer::MacHtmlTextRenderer(ThemeFontID font, ThemeDrawState state, const Rect& rect,
                                         int16_t just, int16_t depth, bool colorDevice)
    : m_font(font), m_state(state), m_rect(rect), m_just(just), m_depth(depth),
      m_colorDevice(colorDevice ? 1 : 0) {}

void MacHtmlTextRenderer::Render(std::u16string_view text) {
    Render(CString(reinterpret_cast<const unsigned short*>(text.data()), static_cast<int>(text.size())));
}

void MacHtmlTextRenderer::DrawStyledText(const CString& text, const TextStyle& style) {
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (text.GetLength() == 0 || port == nullptr || port->surface == nullptr)
        return;
    const std::u16string_view units(
        reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(text)),
        static_cast<size_t>(text.GetLength()));
    const COLORREF foreground = style.hasColor ? style.color : kBlack;
    const COLORREF background = style.hasBackground ? style.background : kWhite;
    const auto font = static_cast<ThemeFontID>(m_font);

    Point size{0, static_cast<int16_t>(m_rect.right - m_rect.left)};
    int16_t baseline = 0;
    GetThemeTextDimensions(units, font, m_state, false, &size, &baseline);
    Rect box = m_rect;
    box.right = static_cast<int16_t>(box.left + size.h);

    cairo_t* cr = cairo_create(port->surface);
    cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    SetSource(cr, background);
    cairo_fill(cr);
    const RGBColor savedFore = port->rgbFgColor;
    const RGBColor savedBack = port->rgbBkColor;
    port->rgbFgColor = ToRGB(foreground);
    port->rgbBkColor = ToRGB(background);
    DrawThemeTextBox(units, font, m_state, false, &box, m_just, nullptr);
    port->rgbFgColor = savedFore;
    port->rgbBkColor = savedBack;

    // Lines cover whole pixels: row y is the band y .. y + 1.
    SetSource(cr, style.underlineColor);
    if (style.underline == 1) {
        cairo_rectangle(cr, box.left, box.bottom, box.right - box.left + 1, 1);
    } else if (style.underline == 2) {
        for (int x = box.left, row = 0; x < box.right; x += 2, row ^= 1)
            cairo_rectangle(cr, x, box.bottom + row, std::min(2, box.right - x), 1);
    }
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(port->surface);
    m_rect.left = box.right;
}

#pragma once

#include "platform/toolbox/theme/ThemeText.h"
#include "utility/strings/HtmlTextRenderer.h"

#include <string_view>

// Draws the runs left to right into a rectangle of the current port with theme text.
class MacHtmlTextRenderer : public HtmlTextRenderer {
public:
    MacHtmlTextRenderer(ThemeFontID font, ThemeDrawState state, const Rect& rect, int16_t just, int16_t depth,
                        bool colorDevice);

    using HtmlTextRenderer::Render;
    void Render(std::u16string_view text);

    // The rectangle still free for runs: its left side advances as runs are drawn.
    const Rect& GetRect() const { return m_rect; }

protected:
    void DrawStyledText(const CString& text, const TextStyle& style) override;

private:
    uint32_t m_font;
    ThemeDrawState m_state;
    Rect m_rect;
    int16_t m_just;
    int16_t m_depth;
    uint8_t m_colorDevice;
};

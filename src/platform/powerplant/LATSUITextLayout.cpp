#include "platform/powerplant/LATSUITextLayout.h"
#include "platform/toolbox/theme/ThemeText.h"

std::vector<size_t> LATSUITextLayout::GetSoftLineBreaks(int width) const {
    CGrafPtr port = nullptr;
    GetPort(&port);
    cairo_scaled_font_t* font = CreateThemeScaledFont(kThemeCurrentPortFont, port);
    std::vector<size_t> breaks;
    for (const ThemeTextLine& line : BreakThemeTextLines(font, m_text, width))
        if (line.start > 0)
            breaks.push_back(line.start);
    cairo_scaled_font_destroy(font);
    return breaks;
}

void LATSUITextLayout::DrawInBox(const Rect& box) const {
    DrawThemeTextBox(m_text, kThemeCurrentPortFont, kThemeStateActive, true, &box, teFlushLeft, nullptr);
}

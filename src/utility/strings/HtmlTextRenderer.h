#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

#include <cstdint>
#include <vector>

// Draws one line of text marked up with a small HTML subset (<b>, <i>, <font color bgcolor>,
// <u color type=squiggle>, &lt; &gt; &amp;) as runs handed to a drawing back end. Malformed
// markup is drawn as text; closing tags are matched by count, not by name.
class HtmlTextRenderer {
public:
    struct TextStyle {
        uint8_t bold = 0;
        uint8_t italic = 0;
        uint8_t hasColor = 0;
        COLORREF color = 0;
        uint8_t hasBackground = 0;
        COLORREF background = 0;
        int32_t underline = 0; // 0 none, 1 single, 2 squiggle
        COLORREF underlineColor = 0;
    };

    virtual ~HtmlTextRenderer() = default;

    void Render(const CString& text);

    // The next attribute of a tag's attribute text from position; false when none remains.
    static bool GetNextAttr(const CString& tag, int& position, CString& name, CString& value);
    // Six hex digits, optionally after "#", as a COLORREF; missing digits count as 0.
    static COLORREF ParseHexValue(const CString& text);

protected:
    virtual void BeginRender() {}
    virtual void DrawStyledText(const CString& text, const TextStyle& style) = 0;
    virtual void EndRender() {}

private:
    void PushTag(const CString& tag);

    std::vector<TextStyle> m_styles;
};

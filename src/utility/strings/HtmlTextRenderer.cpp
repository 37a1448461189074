#include "utility/strings/HtmlTextRenderer.h"

#include "imported/coretypes/char16.h"
#include "utility/strings/HexDigit.h"

void HtmlTextRenderer::Render(const CString& text) {
    m_styles.assign(1, TextStyle{});
    BeginRender();
    const int length = text.GetLength();
    int position = 0;
    while (position < length) {
        int next = position;
        while (next < length && text[next] != '&' && text[next] != '<')
            ++next;
        DrawStyledText(text.Mid(position, next - position), m_styles.back());
        if (next >= length)
            break;
        position = next;
        if (text[position] == '&') {
            const int semicolon = text.Find(';', position);
            if (semicolon < 0) {
                DrawStyledText(CString("&"), m_styles.back());
                ++position;
                continue;
            }
            const CString name = text.Mid(position + 1, semicolon - position - 1);
            const char* literal = nullptr;
            if (name.CompareNoCase(char16_units(u"lt")) == 0)
                literal = "<";
            else if (name.CompareNoCase(char16_units(u"gt")) == 0)
                literal = ">";
            else if (name.CompareNoCase(char16_units(u"amp")) == 0)
                literal = "&";
            if (literal != nullptr) {
                DrawStyledText(CString(literal), m_styles.back());
                position = semicolon + 1;
            } else {
                DrawStyledText(CString("&"), m_styles.back());
                ++position;
            }
            continue;
        }
        const int close = text.Find('>', position);
        if (close < 0) {
            DrawStyledText(CString("<"), m_styles.back());
            ++position;
            continue;
        }
        if (position + 1 < length && text[position + 1] == '/') {
            if (m_styles.size() > 1)
                m_styles.pop_back();
        } else {
            PushTag(text.Mid(position + 1, close - position - 1));
        }
        position = close + 1;
    }
    EndRender();
}

void HtmlTextRenderer::PushTag(const CString& tag) {
    TextStyle style = m_styles.back();
    const int space = tag.Find(' ');
    const CString name = space < 0 ? tag : tag.Left(space);
    const CString attributes = space < 0 ? CString() : tag.Mid(space);
    CString attrName;
    CString attrValue;
    int position = 0;
    if (name.CompareNoCase(char16_units(u"b")) == 0) {
        style.bold = 1;
    } else if (name.CompareNoCase(char16_units(u"i")) == 0) {
        style.italic = 1;
    } else if (name.CompareNoCase(char16_units(u"font")) == 0) {
        while (GetNextAttr(attributes, position, attrName, attrValue)) {
            if (attrName.CompareNoCase(char16_units(u"color")) == 0) {
                style.hasColor = 1;
                style.color = ParseHexValue(attrValue);
            } else if (attrName.CompareNoCase(char16_units(u"bgcolor")) == 0) {
                style.hasBackground = 1;
                style.background = ParseHexValue(attrValue);
            }
        }
    } else if (name.CompareNoCase(char16_units(u"u")) == 0) {
        style.underline = 1;
        while (GetNextAttr(attributes, position, attrName, attrValue)) {
            if (attrName.CompareNoCase(char16_units(u"color")) == 0)
                style.underlineColor = ParseHexValue(attrValue);
            else if (attrName.CompareNoCase(char16_units(u"type")) == 0 &&
                     attrValue.CompareNoCase(char16_units(u"squiggle")) == 0)
                style.underline = 2;
        }
    }
    m_styles.push_back(style);
}

bool HtmlTextRenderer::GetNextAttr(const CString& tag, int& position, CString& name, CString& value) {
    const int length = tag.GetLength();
    int start = position;
    while (start < length && tag[start] == ' ')
        ++start;
    const int equals = tag.Find('=', start);
    if (start >= length || equals < 0)
        return false;
    name = tag.Mid(start, equals - start);
    int end = tag.Find(' ', equals + 1);
    if (end < 0)
        end = length;
    value = tag.Mid(equals + 1, end - equals - 1);
    const int valueLength = value.GetLength();
    if (valueLength >= 2 && value[0] == '"' && value[valueLength - 1] == '"')
        value = value.Mid(1, valueLength - 2);
    position = end;
    return true;
}

COLORREF HtmlTextRenderer::ParseHexValue(const CString& text) {
    int position = text.GetLength() > 0 && text[0] == '#' ? 1 : 0;
    unsigned components[3] = {0, 0, 0};
    // Each component reads up to two digits, as "%2x" does, and the reading stops at a non-digit.
    for (unsigned& component : components) {
        int digits = 0;
        while (digits < 2 && position < text.GetLength() && HexDigitValue(text[position]) >= 0) {
            component = component * 16 + static_cast<unsigned>(HexDigitValue(text[position]));
            ++position;
            ++digits;
        }
        if (digits == 0)
            break;
    }
    return components[0] | components[1] << 8 | components[2] << 16;
}

#pragma once

#include <string>

// The font part of the locale settings: a family name and a style, both empty when made.
class KESTLEFontWrapper {
public:
    KESTLEFontWrapper() = default;

    std::u16string m_familyName;
    std::u16string m_style;
};

#pragma once

#include "platform/toolbox/qd/QDTypes.h"

#include <cstddef>
#include <string>
#include <vector>

// A run of Unicode text laid out in the current port's font.
class LATSUITextLayout {
public:
    explicit LATSUITextLayout(std::u16string text) : m_text(std::move(text)) {}

    // The offsets where lines after the first begin when the text is broken to the width [pixels].
    std::vector<size_t> GetSoftLineBreaks(int width) const;
    // Draws the text broken to the box's width, the first baseline one ascent below its top.
    void DrawInBox(const Rect& box) const;

private:
    std::u16string m_text;
};

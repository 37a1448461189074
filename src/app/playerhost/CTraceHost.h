#pragma once

// The text host of the output panel. FIXME: the panel shows the text once the panel layer
// draws; the text lives in the output sink meanwhile.
class CTraceHost {
public:
    // Appends the zero-terminated text as it is.
    void AppendString(const unsigned short* text);
    // Appends the text and a line break; flag 0 empties the panel first.
    void AppendLine(const unsigned short* text, int flag);
    void Clear();
};

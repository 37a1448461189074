#pragma once

#include <cstdint>

// The class library's text panes: the text engine is started once before any of them is made
// and stopped after the last is gone.
class LMLTEPane {
public:
    static void Initialize(uint32_t options, int16_t defaultFontSize, const void* fontDescriptions,
                           int32_t fontCount, uint32_t usageFlags);
    static void Terminate();
    static bool IsInitialized() { return sInitialized; }

private:
    static inline bool sInitialized = false;
};

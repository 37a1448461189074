#pragma once

#include "framework/drawing/CGdiObject.h"

#include <cstdint>

// A brush only describes how a context fills; it holds no resource.
class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)

public:
    CBrush() = default;
    CBrush(COLORREF color, BOOL hollow);

    BOOL CreateSolidBrush(COLORREF color);
    void CopyAttributes(const CGdiObject& other) override;

    COLORREF m_color = 0xFFFFFF;
    uint8_t m_pattern[8] = {}; // one byte per row of an 8×8 one-bit pattern, bit 7 leftmost
    int32_t m_bPattern = 0;
    int32_t m_bHollow = 0;
    int32_t m_bChanged = 0;
    int32_t m_bHalftone = 0;
};

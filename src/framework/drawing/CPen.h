#pragma once

#include "framework/drawing/CGdiObject.h"

// A pen only describes how a context sets up the port for lines; it holds no resource.
class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)

public:
    CPen() = default;
    CPen(int style, int width, COLORREF color);

    BOOL CreatePen(int style, int width, COLORREF color);
    void CopyAttributes(const CGdiObject& other) override;

    COLORREF m_color = 0xFFFFFF;
    int32_t m_style = 1; // 2 dotted, 5 null, 6 inside frame; the others solid
    int32_t m_width = 1; // [pixels]
};

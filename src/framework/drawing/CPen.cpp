#include "framework/drawing/CPen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

CPen::CPen(int style, int width, COLORREF color) {
    CreatePen(style, width, color);
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    m_style = style;
    m_width = width == 0 ? 1 : width;
    m_color = color;
    m_hObject = this;
    return TRUE;
}

void CPen::CopyAttributes(const CGdiObject& other) {
    if (const auto* pen = dynamic_cast<const CPen*>(&other)) {
        m_color = pen->m_color;
        m_style = pen->m_style;
        m_width = pen->m_width;
        m_hObject = this;
    }
}

#include "framework/drawing/CBrush.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

CBrush::CBrush(COLORREF color, BOOL hollow) : m_color(color), m_bHollow(hollow) {
    m_hObject = this;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_color = color;
    std::fill(std::begin(m_pattern), std::end(m_pattern), uint8_t(0));
    m_bPattern = 0;
    m_bHollow = 0;
    m_bChanged = 0;
    m_bHalftone = 0;
    m_hObject = this;
    return TRUE;
}

void CBrush::CopyAttributes(const CGdiObject& other) {
    const auto* brush = dynamic_cast<const CBrush*>(&other);
    if (brush == nullptr) {
        return;
    }
    m_color = brush->m_color;
    m_bPattern = brush->m_bPattern;
    for (size_t i = 0; i < 8; ++i) {
        m_pattern[i] = m_bPattern != 0 ? brush->m_pattern[i] : uint8_t(0);
    }
    m_bHollow = brush->m_bHollow;
    m_hObject = this;
}

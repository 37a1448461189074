#include "framework/drawing/CPalette.h"

IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

CPaletteImpl::~CPaletteImpl() {
    if (m_hPalette != nullptr) {
        DisposePalette(m_hPalette);
    }
}

CPalette* CPaletteImpl::CreatePaletteFromCTab(CTabHandle table) {
    auto* self = static_cast<CPalette*>(this);
    if (m_hPalette == nullptr) {
        int16_t count = table == nullptr || *table == nullptr ? 0 : int16_t((*table)->ctSize + 1);
        m_hPalette = NewPalette(count < 0 ? 0 : count, nullptr, 0, 0);
    }
    CTab2Palette(table, m_hPalette, 0, 0);
    self->m_hObject = static_cast<CGdiObject*>(self);
    return self;
}

void CPalette::CopyAttributes(const CGdiObject& other) {
    const auto* palette = dynamic_cast<const CPalette*>(&other);
    if (palette == nullptr) {
        return;
    }
    if (m_hPalette == nullptr) {
        m_hPalette = NewPalette(0, nullptr, 0, 0);
    }
    m_hPalette->entries =
        palette->m_hPalette == nullptr ? std::vector<RGBColor>() : palette->m_hPalette->entries;
    m_hObject = static_cast<CGdiObject*>(this);
}

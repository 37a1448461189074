#include "framework/objects/CUnicodeCache.h"

#include "platform/toolbox/text/FontFamilies.h"

namespace {
// [pixels] what a size of 0 stands for.
constexpr int16_t kPreferredFontSize = 12;
constexpr int kNoFontError = -8795;
} // namespace

CUnicodeLayout::~CUnicodeLayout() {
    if (m_scaledFont != nullptr) {
        cairo_scaled_font_destroy(m_scaledFont);
    }
}

int CUnicodeLayout::UpdateLayout(int16_t family, int16_t size, int16_t style, COLORREF color, BOOL) {
    m_family = family;
    m_size = size;
    m_style = style;
    m_color = color;
    if (m_scaledFont != nullptr) {
        cairo_scaled_font_destroy(m_scaledFont);
        m_scaledFont = nullptr;
    }
    cairo_font_face_t* face = CreateCairoFontFace(family, style);
    double pixels = size == 0 ? kPreferredFontSize : size < 0 ? -size : size;
    cairo_matrix_t fontMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&fontMatrix, pixels, pixels);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    m_scaledFont = cairo_scaled_font_create(face, &fontMatrix, &identity, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    if (cairo_scaled_font_status(m_scaledFont) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(m_scaledFont);
        m_scaledFont = nullptr;
        return kNoFontError;
    }
    return 0;
}

CUnicodeCache::~CUnicodeCache() {
    for (POSITION pos = m_layouts.GetHeadPosition(); pos != nullptr;) {
        delete m_layouts.GetNext(pos);
    }
    m_layouts.RemoveAll();
}

CUnicodeLayout* CUnicodeCache::GetLayoutInfo(int16_t family, int16_t size, int16_t style, COLORREF color,
                                             bool& isNew) {
    for (POSITION pos = m_layouts.GetHeadPosition(); pos != nullptr;) {
        POSITION at = pos;
        CUnicodeLayout* layout = m_layouts.GetNext(pos);
        if (layout->Matches(family, size, style, color)) {
            if (at != m_layouts.GetHeadPosition()) {
                m_layouts.RemoveAt(at);
                m_layouts.AddHead(layout);
            }
            isNew = false;
            return layout;
        }
    }
    isNew = true;
    CUnicodeLayout* layout =
        m_layouts.GetCount() >= kMaxLayouts ? m_layouts.RemoveTail() : new CUnicodeLayout;
    m_layouts.AddHead(layout);
    return layout;
}

CUnicodeLayout* CUnicodeCache::GetStyle(int16_t family, int16_t size, int16_t style, COLORREF color,
                                        BOOL clear, int& error) {
    bool isNew = false;
    CUnicodeLayout* layout = GetLayoutInfo(family, size, style, color, isNew);
    error = isNew ? layout->UpdateLayout(family, size, style, color, clear) : 0;
    return layout;
}

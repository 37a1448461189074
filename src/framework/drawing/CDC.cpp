#include "framework/drawing/CDC.h"

#include "framework/drawing/CBitmap.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPalette.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/SwitchPort.h"
#include "framework/drawing/SysColor.h"
#include "framework/drawing/TextToCache.h"
#include "framework/exceptions/CResourceException.h"
#include "framework/objects/CUnicodeCache.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/UScreenPort.h"
#include "platform/toolbox/text/UTF8Text.h"

#include <algorithm>
#include <cmath>
#include <string>

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

int CDC::s_logicalDPI = 96;

namespace {

template <class T> void ReleaseAndDelete(T*& object) {
    if (object != nullptr && object->Release() == 0) {
        delete object;
    }
    object = nullptr;
}

// The 1 × 1 one-bit bitmap, all bits set, that every new context starts with.
CBitmap* SharedDefaultBitmap() {
    static CBitmap* bitmap = [] {
        auto* b = new CBitmap;
        const uint8_t bits[2] = {0xFF, 0xFF};
        b->CreateBitmap(1, 1, 1, 1, bits);
        return b;
    }();
    return bitmap;
}

// Stock objects live for the whole run and are exempt from counting.
template <class T> T* MakeStock(T* object) {
    object->m_bStock = 1;
    return object;
}

CGdiObject* StockObject(int index) {
    static CGdiObject* stock[17] = {};
    if (index < 0 || index >= 17) {
        return nullptr;
    }
    if (stock[index] != nullptr) {
        return stock[index];
    }
    CGdiObject* object = nullptr;
    switch (index) {
    case 0:
        object = MakeStock(new CBrush(0xFFFFFF, FALSE));
        break;
    case 1:
        object = MakeStock(new CBrush(0xB9B9B9, FALSE));
        break;
    case 2:
        object = MakeStock(new CBrush(0x808080, FALSE));
        break;
    case 3:
        object = MakeStock(new CBrush(0x646464, FALSE));
        break;
    case 4:
        object = MakeStock(new CBrush(0, FALSE));
        break;
    case 5:
        object = MakeStock(new CBrush(0, TRUE));
        break;
    case 6:
        object = MakeStock(new CPen(1, 1, 0xFFFFFF));
        break;
    case 7:
        object = MakeStock(new CPen(1, 1, 0));
        break;
    case 8: {
        auto* pen = MakeStock(new CPen(1, 1, 0));
        pen->m_width = 0;
        object = pen;
        break;
    }
    case 13:
    case 16: {
        tagLOGFONTW logFont{};
        logFont.lfWeight = 400;
        if (index == 13) {
            CFont::FMFontFamilyGetName(0, logFont.lfFaceName, 256);
        } else {
            const char16_t face[] = u"monaco";
            std::copy(std::begin(face), std::end(face), logFont.lfFaceName);
        }
        auto* font = MakeStock(new CFont);
        font->CreateFontIndirect(&logFont);
        object = font;
        break;
    }
    default:
        return nullptr;
    }
    stock[index] = object;
    return object;
}

// Selecting releases the old object without deleting it: the caller gets it back to reselect
// or delete.
template <class T> T* Exchange(T*& slot, T* object) {
    T* old = slot;
    if (old == object) {
        return old;
    }
    object->AddRef();
    if (old != nullptr) {
        old->Release();
    }
    slot = object;
    return old;
}

} // namespace

CDC::CDC() {
    Init(static_cast<CGrafPtr>(nullptr));
    m_textColor = GetSysColor(8);
    m_bkColor = GetSysColor(5);
    m_bitmap = static_cast<CBitmap*>(SharedDefaultBitmap()->AddRef());
    if (s_defaultPalette != nullptr) {
        m_palette = static_cast<CPalette*>(s_defaultPalette->AddRef());
    } else {
        m_palette = new CPalette;
        m_palette->m_hPalette = GetNewPalette(0);
        m_palette->m_hObject = static_cast<CGdiObject*>(m_palette);
    }
    m_isPrintDC = 0;
    m_printSession = nullptr;
    m_pageFormat = nullptr;
}

CDC::~CDC() = default;

CDCImpl* CDC::SetDC(int on) {
    m_hDC = on != 0 ? this : nullptr;
    return m_hDC;
}

template <class T> void CDC::SelectCounted(T*& slot, T* object) {
    if (slot == object) {
        return;
    }
    if (object != nullptr) {
        object->AddRef();
    }
    ReleaseAndDelete(slot);
    slot = object;
}

BOOL CDC::Attach(CDCImpl* other) {
    if (other == nullptr) {
        return FALSE;
    }
    auto* from = static_cast<CDC*>(other);
    m_hDC = this;
    m_scaleNum = from->m_scaleNum;
    m_scaleDenom = from->m_scaleDenom;
    m_port = from->m_port;
    m_origin = from->m_origin;
    m_pane = from->m_pane;
    m_imageOffsetH = from->m_imageOffsetH;
    m_imageOffsetV = from->m_imageOffsetV;
    m_isPrintDC = from->m_isPrintDC;
    m_printSession = from->m_printSession;
    m_pageFormat = from->m_pageFormat;
    SelectCounted(m_pen, from->m_pen);
    SelectCounted(m_brush, from->m_brush);
    SelectCounted(m_bitmap, from->m_bitmap);
    SelectCounted(m_font, from->m_font);
    SelectCounted(m_palette, from->m_palette);
    return TRUE;
}

CDCImpl* CDC::Detach() {
    CDCImpl* handle = m_hDC;
    m_hDC = nullptr;
    // Released without deleting: the context they came from still holds them.
    for (CGdiObject* object : {static_cast<CGdiObject*>(m_font), static_cast<CGdiObject*>(m_pen),
                               static_cast<CGdiObject*>(m_brush), static_cast<CGdiObject*>(m_palette),
                               static_cast<CGdiObject*>(m_bitmap)}) {
        if (object != nullptr) {
            object->Release();
        }
    }
    m_detached = 1;
    return handle;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    Init(static_cast<CGrafPtr>(nullptr));
    ReleaseAndDelete(m_bitmap);
    // FIXME: the bitmap's offscreen world becomes the port once bitmaps can be selected as surfaces.
    m_bitmap = new CBitmap;
    m_bitmap->CreateBitmap(1, 1, 1, 32, nullptr);
    SelectStockObject(7);
    SelectStockObject(4);
    SelectStockObject(13);
    m_hDC = this;
    return TRUE;
}

CGdiObject* CDC::SelectStockObject(int index) {
    CGdiObject* object = StockObject(index);
    if (object == nullptr) {
        return nullptr;
    }
    CGdiObject* old = nullptr;
    if (auto* pen = dynamic_cast<CPen*>(object)) {
        old = Exchange(m_pen, pen);
    } else if (auto* brush = dynamic_cast<CBrush*>(object)) {
        old = Exchange(m_brush, brush);
    } else if (auto* font = dynamic_cast<CFont*>(object)) {
        old = Exchange(m_font, font);
    }
    return m_port == nullptr ? nullptr : old;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    COLORREF previous = m_textColor;
    m_textColor = color;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color) {
    COLORREF previous = m_bkColor;
    m_bkColor = color;
    if (m_port != nullptr) {
        SwitchPort switched(this);
        RGBColor rgb{uint16_t(GetRValue(color) * 257), uint16_t(GetGValue(color) * 257),
                     uint16_t(GetBValue(color) * 257)};
        RGBBackColor(&rgb);
    }
    return previous;
}

int CDC::SetMapMode(int mode) {
    int previous = m_mapMode;
    m_mapMode = mode;
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint previous = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    UpdateImageLocation();
    return previous;
}

CUnicodeCache& CDC::GetUnicodeCache() {
    // FIXME: the application object owns this cache once it has the member.
    static CUnicodeCache processCache;
    return processCache;
}

namespace {

// The selected font's key, or the system font's at the preferred size without one.
void FontKey(const CDC& dc, int16_t& family, int16_t& size, int16_t& style) {
    const CFont* font = dc.m_pFont != nullptr ? dc.m_pFont : dc.m_font;
    family = font == nullptr ? 0 : font->m_family;
    size = font == nullptr ? 0 : int16_t(std::min(font->m_height, int32_t(INT16_MAX)));
    style = font == nullptr ? 0 : int16_t(font->m_style);
}

std::string TextRun(const WCHAR* text, int start, int count) {
    if (text == nullptr || start < 0 || count <= 0) {
        return std::string();
    }
    return ToUTF8(std::u16string_view(reinterpret_cast<const char16_t*>(text) + start, size_t(count)));
}

} // namespace

CTextSizeCache& TextSizeCache() {
    static CTextSizeCache& cache = []() -> CTextSizeCache& {
        static CTextSizeCache table;
        table.InitHashTable(7919, FALSE);
        return table;
    }();
    return cache;
}

int32_t CDC::MeasureUnicodeText(const WCHAR* text, int start, int count, Point* size, int16_t* ascent,
                                int16_t* descent, BOOL) {
    *size = Point{0, 0};
    *ascent = 0;
    *descent = 0;
    int16_t family;
    int16_t pixels;
    int16_t style;
    FontKey(*this, family, pixels, style);

    // Printing measures afresh: the printer's metrics are not the screen's.
    CachedTextSize* cached = nullptr;
    if (m_isPrintDC == 0) {
        const CFont* font = m_pFont != nullptr ? m_pFont : m_font;
        TextToCache key;
        key.height = font == nullptr ? 0 : font->m_height;
        key.family = family;
        key.style = uint8_t(style);
        if (text != nullptr && start >= 0 && count > 0)
            key.text = CString(text + start, count);
        cached = &TextSizeCache()[key];
        if (cached->result != -1) {
            *size = cached->size;
            *ascent = cached->ascent;
            *descent = cached->descent;
            return cached->result;
        }
    }

    int32_t result = 0;
    int error = 0;
    CUnicodeLayout* layout = GetUnicodeCache().GetStyle(family, pixels, style, m_textColor, FALSE, error);
    if (error == 0 && layout->GetScaledFont() != nullptr) {
        cairo_font_extents_t fontExtents;
        cairo_scaled_font_extents(layout->GetScaledFont(), &fontExtents);
        std::string utf8 = TextRun(text, start, count);
        cairo_text_extents_t textExtents{};
        if (!utf8.empty()) {
            cairo_scaled_font_text_extents(layout->GetScaledFont(), utf8.c_str(), &textExtents);
        }
        auto clamp16 = [](double v) {
            return int16_t(std::clamp(std::lround(v), long(INT16_MIN), long(INT16_MAX)));
        };
        *ascent = clamp16(fontExtents.ascent);
        *descent = clamp16(fontExtents.descent);
        size->v = clamp16(std::max(fontExtents.height, double(*ascent) + *descent));
        size->h = clamp16(textExtents.x_advance);
        double fixed = std::clamp(textExtents.x_advance * 65536.0, double(INT32_MIN), double(INT32_MAX));
        result = int32_t(std::lround(fixed));
    }
    if (cached != nullptr) {
        cached->result = result;
        cached->size = *size;
        cached->ascent = *ascent;
        cached->descent = *descent;
    }
    return result;
}

int CDC::RenderUnicodeText(int x, int y, const WCHAR* text, int count) {
    if (m_port == nullptr || m_port->surface == nullptr) {
        return -1;
    }
    int16_t family;
    int16_t pixels;
    int16_t style;
    FontKey(*this, family, pixels, style);
    int error = 0;
    CUnicodeLayout* layout = GetUnicodeCache().GetStyle(family, pixels, style, m_textColor, FALSE, error);
    if (error != 0) {
        return error;
    }
    if (layout->GetScaledFont() == nullptr) {
        return -1;
    }
    std::string utf8 = TextRun(text, 0, count);
    if (utf8.empty()) {
        return 0;
    }
    cairo_t* cr = cairo_create(m_port->surface);
    cairo_set_scaled_font(cr, layout->GetScaledFont());
    cairo_set_source_rgb(cr, GetRValue(m_textColor) / 255.0, GetGValue(m_textColor) / 255.0,
                         GetBValue(m_textColor) / 255.0);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, utf8.c_str());
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(m_port->surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : -1;
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd == nullptr ? nullptr : wnd->m_pImpl) {
    CDC* source = ::GetWindowDC(m_hWnd);
    if (source == nullptr || !Attach(source->GetSafeHdc())) {
        ::ReleaseDC(m_hWnd, source);
        AfxThrowResourceException();
    }
}

CWindowDC::~CWindowDC() {
    CDCImpl* handle = GetSafeHdc();
    Detach();
    ::ReleaseDC(m_hWnd, static_cast<CDC*>(handle));
}

namespace {
CDC* gScreenDC = nullptr;
int gScreenDCUses = 0;
} // namespace

CDC* GetWindowDC(CImplBase* wnd) {
    if (wnd != nullptr) {
        return wnd->m_pWnd == nullptr ? nullptr : wnd->m_pWnd->GetWindowDC();
    }
    if (gScreenDC == nullptr) {
        gScreenDC = new CDC;
        gScreenDC->Init(UScreenPort::GetScreenPort());
        ++gScreenDCUses;
    }
    ++gScreenDCUses;
    return gScreenDC;
}

int ReleaseDC(CImplBase* wnd, CDC*) {
    if (wnd == nullptr && gScreenDC != nullptr && --gScreenDCUses == 0) {
        delete gScreenDC;
        gScreenDC = nullptr;
    }
    return 1;
}

BOOL DeleteObject(void*) {
    return FALSE;
}

void LPtoGP(CDCImpl*, tagPOINT*, int) {}

CGrafPtr CheckoutPort(CDC* dc, unsigned int) {
    if (dc == nullptr)
        return nullptr;
    if (dc->m_pane != nullptr && dc->m_port != nullptr)
        SetPort(dc->m_port);
    return dc->m_port;
}

void CheckinPort(CDC*, unsigned int) {}

CBrush* CDC::GetHalftoneBrush() {
    static CBrush* halftone = [] {
        auto* brush = new CBrush;
        brush->m_bHalftone = 1;
        brush->m_bPattern = 1;
        for (int row = 0; row < 8; ++row)
            brush->m_pattern[row] = row % 2 == 0 ? 0xAA : 0x55;
        return brush;
    }();
    return halftone;
}

void CDC::InvertFrame(const CRect& rect, SIZE size, const CBrush* brush) {
    if (m_port == nullptr || m_port->surface == nullptr || size.cx <= 0 || size.cy <= 0)
        return;
    cairo_surface_t* surface = m_port->surface;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    CRect frame = rect;
    OffsetOrigin(frame);
    const bool patterned = brush != nullptr && brush->m_bPattern != 0;
    // 64-bit bounds: rectangles may come from any drag.
    const int64_t top = std::max<int64_t>(frame.top, 0);
    const int64_t bottom = std::min<int64_t>(frame.bottom, height);
    const int64_t left = std::max<int64_t>(frame.left, 0);
    const int64_t right = std::min<int64_t>(frame.right, width);
    for (int64_t y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        const bool band = y < int64_t(frame.top) + size.cy || y >= int64_t(frame.bottom) - size.cy;
        for (int64_t x = left; x < right; ++x) {
            if (!band && x >= int64_t(frame.left) + size.cx && x < int64_t(frame.right) - size.cx)
                continue;
            if (!patterned || (brush->m_pattern[y & 7] & (0x80 >> (x & 7))) != 0)
                row[x] ^= 0x00FFFFFF;
        }
    }
    cairo_surface_mark_dirty(surface);
}

void CDC::DrawDragRect(const CRect* rect, SIZE size, const CRect* lastRect, SIZE lastSize, CBrush* brush,
                       CBrush* lastBrush) {
    if (lastRect != nullptr)
        InvertFrame(*lastRect, lastSize, lastBrush != nullptr ? lastBrush : GetHalftoneBrush());
    if (rect != nullptr)
        InvertFrame(*rect, size, brush != nullptr ? brush : GetHalftoneBrush());
}

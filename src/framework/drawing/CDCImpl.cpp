#include "framework/drawing/CDCImpl.h"

#include "framework/drawing/CBitmap.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDC.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPalette.h"
#include "framework/drawing/CPen.h"
#include "platform/powerplant/LView.h"

CPalette* CDCImpl::s_defaultPalette = nullptr;

namespace {

template <class T> void ReleaseAndDelete(T*& object) {
    if (object != nullptr && object->Release() == 0) {
        delete object;
    }
    object = nullptr;
}

// Gives up the context's reference; an object that nobody else holds is kept for reuse.
template <class T> T* ReleaseForReuse(T*& object) {
    if (object != nullptr && object->Release() != 0) {
        object = nullptr;
    }
    return object;
}

// Port locks that hold for one query.
class StPortBits {
public:
    explicit StPortBits(CGrafPtr port) : m_port(port) { LockPortBits(port); }
    ~StPortBits() { UnlockPortBits(m_port); }
    StPortBits(const StPortBits&) = delete;
    StPortBits& operator=(const StPortBits&) = delete;

private:
    CGrafPtr m_port;
};

} // namespace

CDCImpl::~CDCImpl() {
    if (m_detached == 0) {
        ReleaseAndDelete(m_bitmap);
        ReleaseAndDelete(m_palette);
        ReleaseAndDelete(m_pen);
        ReleaseAndDelete(m_brush);
        ReleaseAndDelete(m_font);
    }
}

void CDCImpl::Init(CGrafPtr port) {
    if (port != nullptr && port == m_port && static_cast<const CDC*>(this)->m_hDC != nullptr) {
        return;
    }
    if (port != nullptr) {
        CGrafPtr savedPort;
        GDHandle savedDevice;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(port, nullptr);

        if (ReleaseForReuse(m_pen) != nullptr) {
            m_pen->Detach();
            m_pen->CreatePen(1, 1, 0);
            m_pen->AddRef();
        } else {
            m_pen = new CPen(1, 1, 0);
        }
        if (ReleaseForReuse(m_brush) != nullptr) {
            m_brush->Detach();
            m_brush->CreateSolidBrush(0xFFFFFF);
            m_brush->AddRef();
        } else {
            m_brush = new CBrush;
            m_brush->CreateSolidBrush(0xFFFFFF);
        }
        // A reused font is at count 0 like a new one; creating it below counts the context.
        if (ReleaseForReuse(m_font) != nullptr) {
            m_font->Detach();
        } else {
            m_font = new CFont;
        }

        tagLOGFONTW logFont{};
        int16_t face = GetPortTextFace(port);
        logFont.lfHeight = GetPortTextSize(port);
        logFont.lfWeight = (face & 1) != 0 ? 700 : 400;
        logFont.lfItalic = BYTE((face >> 1) & 1);
        logFont.lfUnderline = BYTE((face >> 2) & 1);
        CFont::FMFontFamilyGetName(GetPortTextFont(port), logFont.lfFaceName, 256);
        m_font->CreateFontIndirect(&logFont);

        if (m_palette == nullptr) {
            m_palette = new CPalette;
            StPortBits bits(port);
            PixMapHandle pm = GetPortPixMap(port);
            m_palette->CreatePaletteFromCTab(pm == nullptr ? nullptr : (*pm)->pmTable);
        }
        if (m_bitmap == nullptr) {
            m_bitmap = new CBitmap;
        }
        SetDC(1);
        SetGWorld(savedPort, savedDevice);
    } else {
        SetDC(0);
    }
    m_detached = 0;
    m_imageOffsetH = 0;
    m_imageOffsetV = 0;
    m_clipChanged = 0;
    m_port = port;
}

void CDCImpl::Init(LPane* pane) {
    Init(pane == nullptr ? nullptr : pane->GetMacPort());
    m_pane = pane;
    UpdateImageLocation();
}

int32_t CDCImpl::UpdateImageLocation() {
    m_imageOffsetH = 0;
    m_imageOffsetV = 0;
    if (auto* view = dynamic_cast<LView*>(m_pane)) {
        SPoint32 image;
        SPoint32 frame;
        view->GetImageLocation(image);
        view->GetFrameLocation(frame);
        m_imageOffsetH = int32_t(uint32_t(image.h) - uint32_t(frame.h));
        m_imageOffsetV = int32_t(uint32_t(image.v) - uint32_t(frame.v));
    }
    return m_imageOffsetV;
}

int CDCImpl::GetDeviceCaps(int index) const {
    if (index == LOGPIXELSX || index == LOGPIXELSY) {
        return CDC::s_logicalDPI;
    }
    PixMapHandle pm = GetPortPixMap(m_port);
    if (pm == nullptr || *pm == nullptr) {
        return -1;
    }
    StPortBits bits(m_port);
    int width;
    int height;
    PMRect page;
    if (m_isPrintDC != 0 && PMGetAdjustedPageRect(m_pageFormat, &page) == 0) {
        width = int(page.right - page.left);
        height = int(page.bottom - page.top);
    } else {
        Rect bounds;
        GetPortBounds(m_port, &bounds);
        width = bounds.right - bounds.left;
        height = bounds.bottom - bounds.top;
    }
    switch (index) {
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case BITSPIXEL:
        return (*pm)->pixelSize;
    case PLANES:
        return (*pm)->cmpCount;
    case NUMCOLORS: {
        CTabHandle table = (*pm)->pmTable;
        return table == nullptr || *table == nullptr ? 0 : (*table)->ctSize + 1;
    }
    default:
        return -1;
    }
}

void CDCImpl::OffsetOrigin(int& x, int& y) const {
    x = int(int64_t(x) + m_viewportOrg.x - m_imageOffsetH);
    y = int(int64_t(y) + m_viewportOrg.y - m_imageOffsetV);
    if (auto* view = dynamic_cast<const LView*>(m_pane)) {
        SPoint32 image;
        view->GetImageLocation(image);
        x = int(int64_t(x) + image.h);
        y = int(int64_t(y) + image.v);
    }
}

void CDCImpl::OffsetOrigin(CRect& rect) const {
    int l = rect.left;
    int t = rect.top;
    int r = rect.right;
    int b = rect.bottom;
    OffsetOrigin(l, t);
    OffsetOrigin(r, b);
    rect = CRect(l, t, r, b);
}

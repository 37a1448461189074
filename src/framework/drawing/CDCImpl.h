#pragma once

#include "framework/drawing/CRect.h"
#include "platform/powerplant/StRegion.h"
#include "platform/toolbox/print/Printing.h"
#include "platform/toolbox/qd/Port.h"

#include <cstdint>

class CBitmap;
class CBrush;
class CFont;
class CPalette;
class CPen;
class LPane;

// What binds a device context to a port, and the drawing objects selected into it. Each
// selected object is counted once for the context.
class CDCImpl {
public:
    CDCImpl() = default;
    CDCImpl(const CDCImpl&) = delete;
    CDCImpl& operator=(const CDCImpl&) = delete;
    virtual ~CDCImpl();
    // Binds (on = 1) or unbinds (on = 0) the context's handle.
    virtual CDCImpl* SetDC(int on) = 0;

    // Prepares the context for the port: a black pen, a white brush and a font from the port's
    // text settings. A null port only unbinds.
    void Init(CGrafPtr port);
    void Init(LPane* pane);
    // The view's image location minus the pane's frame location; returns the vertical part.
    int32_t UpdateImageLocation();
    // Width and height are the page's for a print context and the port's otherwise.
    int GetDeviceCaps(int index) const;

    // Context coordinates to port coordinates, in place.
    void OffsetOrigin(int& x, int& y) const;
    void OffsetOrigin(CRect& rect) const;

    CGrafPtr m_port = nullptr;
    CPen* m_pen = nullptr;
    CBrush* m_brush = nullptr;
    CBitmap* m_bitmap = nullptr;
    CFont* m_font = nullptr;
    CPalette* m_palette = nullptr;
    LPane* m_pane = nullptr;
    StRegion m_clipRgn; // [port pixels]
    uint8_t m_hasClipRgn = 0;
    uint8_t m_detached = 0; // the objects belong to another context: the destructor leaves them
    CPoint m_viewportOrg;
    int32_t m_clipChanged = 0;
    uint8_t m_isPrintDC = 0;
    // The printing job's session and page; they belong to the job, not to the context.
    PMPrintSession m_printSession = nullptr;
    PMPageFormat m_pageFormat = nullptr;
    int32_t m_imageOffsetH = 0;
    int32_t m_imageOffsetV = 0;

    // Selected by every new context when set.
    static CPalette* s_defaultPalette;
};

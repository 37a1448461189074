#pragma once

#include "framework/drawing/CDCImpl.h"
#include "framework/objects/CObject.h"
#include "framework/objects/WinDef.h"

#include <cstdint>

class CGdiObject;
class CImplBase;
class CUnicodeCache;
class CWnd;

// The framework's Windows-style drawing surface over a port.
class CDC : public CDCImpl, public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    // [dots per inch] the logical resolution every context reports.
    static int s_logicalDPI;

    CDC();
    ~CDC() override;

    CDCImpl* SetDC(int on) override;
    CDCImpl* GetSafeHdc() const { return m_hDC; }

    // Takes over another context's port, pane and selected objects; 0 for none.
    BOOL Attach(CDCImpl* other);
    // Gives the objects back to their owner: the destructor then leaves them alone.
    CDCImpl* Detach();
    // Makes this a memory context over a new 1 × 1 bitmap; the argument is not used.
    BOOL CreateCompatibleDC(CDC* other);
    CGdiObject* SelectStockObject(int index);

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    int SetMapMode(int mode);
    CPoint SetViewportOrg(int x, int y);

    // The width (16.16) of count characters from start in the selected font; size gets the
    // line height (v) and the rounded width (h).
    int32_t MeasureUnicodeText(const WCHAR* text, int start, int count, Point* size, int16_t* ascent,
                               int16_t* descent, BOOL antiAliased);
    // Draws count characters with the baseline starting at (x, y) [port pixels]; 0 or an error.
    int RenderUnicodeText(int x, int y, const WCHAR* text, int count);

    // The text styles of the process.
    static CUnicodeCache& GetUnicodeCache();

    // The 50% checkerboard brush that drag frames are drawn with.
    static CBrush* GetHalftoneBrush();
    // Removes the last drag frame and draws the new one, each by inverting the port's pixels
    // where its brush's pattern is set (a solid brush inverts all); a frame is size.cx wide at the
    // sides and size.cy at top and bottom, so a zero size draws nothing. Either rect may be null.
    void DrawDragRect(const CRect* rect, SIZE size, const CRect* lastRect, SIZE lastSize, CBrush* brush,
                      CBrush* lastBrush);

    CDCImpl* m_hDC = nullptr;
    int32_t m_scaleNum = 1;
    int32_t m_scaleDenom = 1;
    int32_t m_bkMode = 1; // 1 transparent, 2 opaque
    int32_t m_rop2 = 1;
    int32_t m_mapMode = 1;
    UINT m_textAlign = 0;
    CPoint m_origin;
    CPoint m_windowOrg;
    CPoint m_textPos;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0;
    CFont* m_pFont = nullptr; // set by SetFont: text uses it instead of the selected font

private:
    template <class T> void SelectCounted(T*& slot, T* object);
    void InvertFrame(const CRect& rect, SIZE size, const CBrush* brush);
};

// A context for a window's frame, or for the screen when there is no window.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)

public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

    CImplBase* m_hWnd;
};

// The context of a window implementation, or the shared screen context for none. The screen
// context is counted: the creating call counts twice, so it stays cached after all callers released it.
CDC* GetWindowDC(CImplBase* wnd);
// Always 1. For the screen context, removes one use and deletes it at the last.
int ReleaseDC(CImplBase* wnd, CDC* dc);
// The Win32-style global: drawing objects are deleted by their holders, so this does nothing.
BOOL DeleteObject(void* object);

// Logical points are device points here: both are left unchanged.
void LPtoGP(CDCImpl* dc, tagPOINT* points, int count);
// Makes the context's port current for drawing and answers it; null for no context.
CGrafPtr CheckoutPort(CDC* dc, unsigned int flags);
// Nothing to give back: contexts keep their ports.
void CheckinPort(CDC* dc, unsigned int flags);

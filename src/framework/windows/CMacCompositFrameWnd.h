#pragma once

#include "framework/windows/CFrameWnd.h"
#include "platform/toolbox/windows/MacWindows.h"

// The floating, composited window that shows a composite view's content over the view.
class CMacCompositFrameWnd : public CFrameWnd {
public:
    DECLARE_DYNCREATE(CMacCompositFrameWnd)

    // A frame over the rectangle [screen pixels] that stays up while the application is
    // suspended; the result of the creation.
    virtual BOOL Create(const tagRECT& rect, CWnd* parent);
    BOOL HandleCreateEx(tagCREATESTRUCTW& cs) override;
    // The toolbox window, or null before creation.
    WindowRef GetMacWindow() const;
};

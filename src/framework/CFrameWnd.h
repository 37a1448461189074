#pragma once

#include "framework/CWnd.h"
#include "framework/ListClasses.h"

// A top-level window with its control bars. Every frame is listed, newest first.
class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    BOOL IsFrameWnd() const override { return TRUE; }
    // Shows the frame with the show code given, or the normal one (-1).
    virtual void ActivateFrame(int nCmdShow = -1);

    int32_t m_bAutoMenuEnable = 1;
    CPtrList m_listControlBars; // the bars (CControlBar*) docked in this frame
    CFrameWnd* m_pNextFrameWnd = nullptr;

    static CFrameWnd* m_frameList;
};

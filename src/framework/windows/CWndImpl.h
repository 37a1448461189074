#pragma once

#include "framework/windows/CImplBase.h"
#include "imported/coretypes/CString.h"
#include "platform/powerplant/LCommander.h"
#include "platform/powerplant/LListener.h"
#include "platform/powerplant/LView.h"

class CWnd;

// Where a new pane goes and how it starts.
struct SPaneInfo {
    PaneIDT paneID = 0;
    int16_t width = 0;
    int16_t height = 0;
    bool visible = false;
    bool enabled = true;
    int32_t left = 0;
    int32_t top = 0;
    LView* superView = nullptr;
};

// The implementation of a plain window: a view of the class library that is also a commander.
class CWndImpl : public LView, public LCommander, public CImplBase, public LListener {
public:
    CWndImpl(CWnd* wnd, const SPaneInfo& paneInfo);
    ~CWndImpl() override;

    void ResizeFrameBy(int16_t dh, int16_t dv, bool refresh) override;

    Boolean AllowBeTarget(LCommander* newTarget) override;
    Boolean AllowDontBeTarget(LCommander* newTarget) override;
    void BeTarget() override;
    void DontBeTarget() override;
    LCommander* HandleGetLCommander() override { return this; }

    void ListenToMessage(MessageT, void*) override {}

    void SetWindowText(const WCHAR* text) { m_strWindowText = text == nullptr ? CString() : CString(text); }
    const CString& GetWindowText() const { return m_strWindowText; }

private:
    CString m_strWindowText;
    bool m_bInResize = false; // re-entry guard of the size notification
};

#pragma once

#include "framework/windows/CWnd.h"
#include "platform/toolbox/windows/WindowGroups.h"

class CMacCompositFrameWnd;

// A child window whose content shows in a composited window floating exactly over it. The two
// toolbox windows share one window group, so they move, layer and activate together; showing,
// sizing and moving the view are passed on to the floating frame.
class CMacCompositeView : public CWnd {
public:
    DECLARE_DYNCREATE(CMacCompositeView)

    CMacCompositeView() = default;
    ~CMacCompositeView() override;

    // -1 when the frame cannot be made or grouped with the view's window.
    int OnCreate(tagCREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove(int x, int y) override;

    CMacCompositFrameWnd* GetFrame() const { return m_pFrame; }
    WindowGroupRef GetGroup() const { return m_group; }

private:
    void ReleaseGroup();

    CMacCompositFrameWnd* m_pFrame = nullptr;
    WindowGroupRef m_group = nullptr;
};

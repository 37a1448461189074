#pragma once

#include "framework/windows/CFrameWnd.h"

class CMDIContainerWnd;

// A document frame of a main window with child frames, possibly held by a tabbed container.
class CMDIChildWnd : public CFrameWnd {
public:
    // Also becomes the main window's active child.
    void ActivateFrame(int nCmdShow = -1) override;
    void OnNcDestroy() override;

    CMDIContainerWnd* GetParentContainer() const { return m_pParentContainer; }

    CMDIContainerWnd* m_pParentContainer = nullptr;
};

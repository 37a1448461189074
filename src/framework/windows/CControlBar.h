#pragma once

#include "framework/windows/CWnd.h"

class CFrameWnd;

// A bar docked in a frame window.
// FIXME: docking, layout and floating join with the frame windows' bars.
class CControlBar : public CWnd {
public:
    CFrameWnd* m_pDockSite = nullptr; // the frame the bar belongs to
};

#pragma once

#include "framework/objects/WinDef.h"
#include "framework/windows/CFrameWnd.h"

// The message that hands the output panel a text from elsewhere.
constexpr UINT WM_OUTPUTWINDOWTEXT = 0x42A;

// The application's main window. FIXME: its panels, menus and tool bars join as they arrive.
class CMainFrame : public CFrameWnd {
public:
    // lParam: a zero-terminated UTF-16 text from new[] that the handler takes over and frees;
    // wParam not 0 empties the panel first. Shows the output panel.
    LRESULT OnOutputWindowText(WPARAM wParam, LPARAM lParam);
};

#pragma once

#include "imported/coretypes/CString.h"
#include "platform/powerplant/LPaneClasses.h"

// A tool-bar window as its pane description makes it; both texts start empty.
class CToolBarWnd : public LWindow {
public:
    using LWindow::LWindow;

    CString m_strTitle;
    CString m_strHelp;
};

#include "framework/CFrameWnd.h"

#include "framework/CControlBar.h"

CFrameWnd* CFrameWnd::m_frameList = nullptr;

CFrameWnd::CFrameWnd() : m_listControlBars(10) {
    m_pNextFrameWnd = m_frameList;
    m_frameList = this;
}

CFrameWnd::~CFrameWnd() {
    for (CFrameWnd** link = &m_frameList; *link != nullptr; link = &(*link)->m_pNextFrameWnd) {
        if (*link == this) {
            *link = m_pNextFrameWnd;
            break;
        }
    }
    // The bars outlive their frame in some teardown orders; they must not point back to it.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar != nullptr && bar->m_pDockSite == this) {
            bar->m_pDockSite = nullptr;
        }
    }
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    WinShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
}

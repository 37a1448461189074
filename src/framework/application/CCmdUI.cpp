#include "framework/application/CCmdUI.h"

#include "framework/application/CCmdTarget.h"

void CCmdUI::Enable(BOOL on) {
    m_bEnableChanged = TRUE;
    m_bEnabled = on;
}

void CCmdUI::SetCheck(int check) {
    m_nCheck = check != 0 ? 1 : 0;
}

void CCmdUI::SetRadio(BOOL on) {
    SetCheck(on);
}

void CCmdUI::SetText(const unsigned short* text) {
    m_strText = text != nullptr ? CString(text) : CString();
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (m_nID == 0 || (m_nID & 0xFFFFu) == 0xFFFFu)
        return TRUE;
    m_bEnableChanged = FALSE;
    const BOOL result = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return result;
}

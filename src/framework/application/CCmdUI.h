#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

// The command-update record: an update handler records on it whether the command is enabled,
// checked and what its text is; the menu or bar that asked applies what was recorded.
class CCmdUI {
public:
    CCmdUI() = default;
    CCmdUI(const CCmdUI&) = delete;
    CCmdUI& operator=(const CCmdUI&) = delete;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const unsigned short* text);

    // Asks target for the state of m_nID. With disableIfNoHandler, a command that no update
    // handler enabled is enabled exactly when some target has a command handler for it.
    // Separators (0) and identifiers whose low half is 0xFFFF are never updated.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE; // set by an update handler to let the query travel on
    int m_nIndex = 0;
    int m_nIndexMax = 0;
    CMenu* m_pParentMenu = nullptr;
    BOOL m_bEnabled = FALSE;
    int m_nCheck = 0;
    CString m_strText; // empty: the text stays as it is
};

#pragma once

#include "framework/windows/CWnd.h"
#include "imported/coretypes/CString.h"

#include <map>

// A dialog made from a resource template. On the headless host a modal run logs the caption and
// takes its button from the host's scripted answers (unscripted: OK); item texts live here.
class CDialog : public CWnd {
public:
    CDialog() = default;
    CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

    virtual int DoModal();
    // Runs the initialisation only, as for a dialog that serves as a text source.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd);
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void EndDialog(int nResult);
    virtual void OnOK() { EndDialog(1); }
    virtual void OnCancel() { EndDialog(2); }
    virtual void OnActivate(UINT, CWnd*, BOOL) {}
    virtual void OnKeyDown(UINT, UINT, UINT) {}

    void SetDlgItemText(int nID, const unsigned short* lpszText) { m_itemTexts[nID] = lpszText; }
    CString GetDlgItemText(int nID) const;
    void SetCaption(const unsigned short* lpszCaption) { m_strCaption = lpszCaption; }
    const CString& GetCaption() const { return m_strCaption; }

    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;
    int m_nModalResult = -1;

private:
    CString m_strCaption;
    std::map<int, CString> m_itemTexts;
};

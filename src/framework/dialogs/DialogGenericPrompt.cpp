#include "framework/dialogs/DialogGenericPrompt.h"

DialogGenericPrompt::DialogGenericPrompt(CWnd* pParent, const unsigned short* lpszTitle,
                                         const unsigned short* lpszPrompt, const unsigned short* lpszText)
    : COrvexDialog(kIDD, pParent), m_strTitle(lpszTitle), m_strPrompt(lpszPrompt), m_strText(lpszText) {}

BOOL DialogGenericPrompt::OnInitDialog() {
    COrvexDialog::OnInitDialog();
    if (!m_strTitle.IsEmpty())
        SetCaption(m_strTitle);
    SetDlgItemText(kIDPrompt, m_strPrompt);
    SetDlgItemText(kIDText, m_strText);
    return FALSE;
}

void DialogGenericPrompt::OnOK() {
    m_strPrompt = GetDlgItemText(kIDPrompt);
    m_strText = GetDlgItemText(kIDText);
    COrvexDialog::OnOK();
}

#include "framework/dialogs/CDialog.h"

#include "platform/host/HeadlessHost.h"

#include <string_view>

namespace {

constexpr int kIDOK = 1;

} // namespace

int CDialog::DoModal() {
    m_nModalResult = -1;
    OnInitDialog();
    if (m_nModalResult != -1)
        return m_nModalResult;
    const int answer =
        HeadlessHost::RunModal(std::u16string_view(reinterpret_cast<const char16_t*>(
                                                       static_cast<const unsigned short*>(m_strCaption)),
                                                   size_t(m_strCaption.GetLength())),
                               kIDOK);
    if (answer == kIDOK)
        OnOK();
    else
        EndDialog(answer);
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
    m_nModalResult = -1;
    OnInitDialog();
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
}

CString CDialog::GetDlgItemText(int nID) const {
    const auto found = m_itemTexts.find(nID);
    return found != m_itemTexts.end() ? found->second : CString();
}

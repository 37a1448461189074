#include "framework/dialogs/CFileDialog.h"

#include "platform/host/HeadlessHost.h"

#include <string_view>

namespace {

constexpr int kIDOK = 1;
constexpr int kIDCancel = 2;

} // namespace

std::deque<CString> CFileDialog::s_scriptedPaths;

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const unsigned short* lpszDefExt,
                         const unsigned short* lpszFileName, DWORD dwFlags, const unsigned short* lpszFilter)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt), m_strFileName(lpszFileName),
      m_dwFlags(dwFlags), m_strFilter(lpszFilter) {}

int CFileDialog::DoModal() {
    // The log shows the title and, on the next line, the filter the type menu offers.
    CString shown = m_strTitle;
    shown += u"\n";
    shown += m_strFilter;
    const std::u16string_view text(
        reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(shown)),
        size_t(shown.GetLength()));
    const int answer = HeadlessHost::RunModal(text, kIDCancel);
    if (answer != kIDOK)
        return answer;
    if (s_scriptedPaths.empty())
        return kIDCancel;
    m_strPathName = s_scriptedPaths.front();
    s_scriptedPaths.pop_front();
    return kIDOK;
}

void CFileDialog::ScriptNextPath(const CString& path) {
    s_scriptedPaths.push_back(path);
}

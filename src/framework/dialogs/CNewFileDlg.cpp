#include "framework/dialogs/CNewFileDlg.h"

#include "framework/documents/CDocManager.h"
#include "framework/documents/CDocTemplate.h"
#include "platform/host/HeadlessHost.h"

namespace {

constexpr int kIDOK = 1;

} // namespace

std::deque<CString> CNewFileDlg::s_scriptedChoices;

int CNewFileDlg::DoModal() {
    const int answer = HeadlessHost::RunModal(u"New", kIDOK);
    if (!s_scriptedChoices.empty()) {
        m_strSelectedName = s_scriptedChoices.front();
        s_scriptedChoices.pop_front();
    } else if (POSITION pos = m_pDocManager->GetFirstDocTemplatePosition()) {
        m_pDocManager->GetNextDocTemplate(pos)->GetDocString(m_strSelectedName, CDocTemplate::fileNewName);
    }
    return answer;
}

void CNewFileDlg::ScriptNextChoice(const CString& name) {
    s_scriptedChoices.push_back(name);
}

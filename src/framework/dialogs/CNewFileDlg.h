#pragma once

#include "imported/coretypes/CString.h"

#include <deque>

class CDocManager;

// Asks which kind of document New makes: the new-file names of the manager's templates. On the
// headless host the button comes from the scripted modal answers (unscripted: OK) and the choice
// from the queue filled by ScriptNextChoice (none: the first template's name).
class CNewFileDlg {
public:
    explicit CNewFileDlg(CDocManager* pDocManager) : m_pDocManager(pDocManager) {}
    virtual ~CNewFileDlg() = default;

    virtual int DoModal();
    const CString& GetSelectedName() const { return m_strSelectedName; }

    static void ScriptNextChoice(const CString& name);

private:
    CDocManager* m_pDocManager;
    CString m_strSelectedName;
    static std::deque<CString> s_scriptedChoices;
};

#include "scriptcompiler/QsCaseCheck.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsMessageNumbers.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QsScan.h"

bool QsCaseCheck::CheckIdentifier(const char16string& name, bool inClassBody) {
    if (inClassBody || name.empty())
        return true;
    char16string proper;
    if (!QsMsgsInternal::CheckIdentifierForConflict(name.c_str(), proper))
        return true;
    if (!m_warned.insert(proper).second)
        return false;
    bool strict = (m_compiler->GetOptions() & kQsOptionStrict) || m_compiler->GetPlayerVersion() > 6;
    QsScan* scan = m_compiler->GetScanner();
    m_compiler->ReportWarning(scan->GetTopStream(),
                              strict ? kQsMsgObjectNameCaseStrict : kQsMsgObjectNameCase,
                              scan->GetLineNumber(), name.c_str(), proper.c_str());
    return false;
}

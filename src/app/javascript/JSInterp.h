#pragma once

#include "imported/coretypes/CString.h"

#include <vector>

class CZadozuDoc;

// The extensibility script host.
// FIXME: no engine runs the scripts yet; each text is kept where tests read it.
class JSInterp {
public:
    // Runs the script against the document; throws what the script raised.
    static void ExecuteScript(CZadozuDoc* doc, void* element, const CString& script,
                              const unsigned short* fileName);

    static std::vector<CString>& GetExecutedScripts();
    // Makes the next call throw this exception instead of running.
    static void FailNextCall(class CException* e) { s_pNextFailure = e; }

private:
    static class CException* s_pNextFailure;
};

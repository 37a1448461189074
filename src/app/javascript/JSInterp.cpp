#include "app/javascript/JSInterp.h"

#include "framework/exceptions/CException.h"

CException* JSInterp::s_pNextFailure = nullptr;

std::vector<CString>& JSInterp::GetExecutedScripts() {
    static std::vector<CString> scripts;
    return scripts;
}

void JSInterp::ExecuteScript(CZadozuDoc*, void*, const CString& script, const unsigned short*) {
    if (CException* failure = s_pNextFailure) {
        s_pNextFailure = nullptr;
        throw failure;
    }
    GetExecutedScripts().push_back(script);
}

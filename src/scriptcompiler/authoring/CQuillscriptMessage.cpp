#include "scriptcompiler/authoring/CQuillscriptMessage.h"

#include "platform/toolbox/resources/Resources.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QscFile.h"

#include <string>
#include <vector>

void CQuillscriptMessage::SetErrorPath() {
    if (QsMsgsInternal::IsLoaded())
        return;
    std::vector<uint8_t> data;
    if (!GetResourceData(kQsMessagesResType, kQsMessagesResID, data))
        return;
    std::string bytes(data.begin(), data.end());
    QsMsgsInternal::LoadMessages(QscDecodeText(bytes, 1).c_str());
}

bool CQuillscriptMessage::GetErrorMessage(int number, CString& out) {
    SetErrorPath();
    char16string text;
    bool found = QsMsgsInternal::GetErrorMessage(number, text);
    out = text.c_str();
    return found;
}

CString CQuillscriptMessage::GetErrorMessage(int number) {
    CString text;
    GetErrorMessage(number, text);
    return text;
}

CString CQuillscriptMessage::GetFieldText(int number) {
    SetErrorPath();
    return CString(QsMsgsInternal::GetFieldText(number).c_str());
}

void CQuillscriptMessage::ConvertNewlinesInText(CString& text) {
    char16string wide(text.GetAsUniCharStr());
    QsMsgsInternal::ConvertNewlinesInText(wide);
    text = wide.c_str();
}

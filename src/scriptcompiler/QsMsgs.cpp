#include "scriptcompiler/QsMsgs.h"

#include "scriptcompiler/QsMsgsInternal.h"

bool QsMsgs::GetErrorMessage(int number, char16string& out) {
    return QsMsgsInternal::GetErrorMessage(number, out);
}

char16string QsMsgs::GetErrorMessage(int number) {
    return QsMsgsInternal::GetErrorMessage(number);
}

char16string QsMsgs::GetFieldText(int number) {
    return QsMsgsInternal::GetFieldText(number);
}

void QsMsgs::ConvertNewlinesInText(char16string& text) {
    QsMsgsInternal::ConvertNewlinesInText(text);
}

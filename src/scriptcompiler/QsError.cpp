#include "scriptcompiler/QsError.h"

namespace {
void Store(char16string& target, bool& present, const unsigned short* text) {
    present = text != nullptr;
    target = text ? char16string(text) : char16string();
}
} // namespace

void QsError::SetErrorMessage(const unsigned short* text) {
    Store(m_message, m_hasMessage, text);
}

void QsError::SetErrorSource(const unsigned short* text) {
    Store(m_source, m_hasSource, text);
}

void QsError::SetFileName(const unsigned short* text) {
    Store(m_fileName, m_hasFileName, text);
}

#pragma once

#include "imported/coretypes/char16.h"

// One reported compile error or warning.
class QsError {
public:
    explicit QsError(bool isWarning) : m_isWarning(isWarning) {}

    unsigned GetErrorNumber() const { return m_number; }
    int GetLine() const { return m_line; }
    bool IsWarning() const { return m_isWarning; }
    // Null while not set.
    const unsigned short* GetErrorMessage() const { return m_hasMessage ? m_message.c_str() : nullptr; }
    const unsigned short* GetErrorSource() const { return m_hasSource ? m_source.c_str() : nullptr; }
    const unsigned short* GetFileName() const { return m_hasFileName ? m_fileName.c_str() : nullptr; }

    void SetErrorNumber(unsigned number) { m_number = number; }
    void SetLine(int line) { m_line = line; }
    void SetErrorMessage(const unsigned short* text);
    void SetErrorSource(const unsigned short* text);
    void SetFileName(const unsigned short* text);

private:
    unsigned m_number = static_cast<unsigned>(-1);
    int m_line = -1;
    char16string m_message;
    char16string m_source;
    char16string m_fileName;
    bool m_hasMessage = false;
    bool m_hasSource = false;
    bool m_hasFileName = false;
    bool m_isWarning;
};

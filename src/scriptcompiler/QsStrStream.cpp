#include "scriptcompiler/QsStrStream.h"

#include <utility>

QsStrStream::QsStrStream(const unsigned short* text, const char16string& path, int moduleNumber,
                         unsigned scriptTag)
    : QsStream(path, moduleNumber, scriptTag), m_text(text), m_pos(text) {}

QsStrStream::QsStrStream(char16string ownedText, const char16string& path, int moduleNumber,
                         unsigned scriptTag)
    : QsStream(path, moduleNumber, scriptTag), m_owned(std::move(ownedText)), m_text(m_owned.c_str()),
      m_pos(m_text) {}

unsigned short QsStrStream::GetChar() {
    unsigned short c = *m_pos;
    if (c == 0)
        return 0xFFFF;
    ++m_pos;
    if (c == 13) {
        if (*m_pos == 10)
            ++m_pos;
        return 10;
    }
    return c == 0xFFFF ? 0xFFFD : c;
}

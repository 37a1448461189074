#pragma once

#include "imported/coretypes/char16.h"

#include <cstddef>

// A source of script text for the tokenizer, with its path, module number and line count.
class QsStream {
public:
    QsStream(const char16string& path, int moduleNumber, unsigned scriptTag)
        : m_path(path), m_moduleNumber(moduleNumber), m_scriptTag(scriptTag) {}
    virtual ~QsStream() = default;

    // The next unit, or 0xFFFF at the end.
    virtual unsigned short GetChar() = 0;
    // The units of the text read so far; a CR LF pair counts two.
    virtual size_t GetOffset() const = 0;

    const char16string& GetPath() const { return m_path; }
    int GetModuleNumber() const { return m_moduleNumber; }
    unsigned GetScriptTag() const { return m_scriptTag; }
    int GetLineNumber() const { return m_line; }
    void SetLineNumber(int line) { m_line = line; }

private:
    char16string m_path;
    int m_moduleNumber;
    unsigned m_scriptTag;
    int m_line = 1;
};

// A stream over NUL-terminated UTF-16 text, owned or borrowed. CR, LF and CR LF each read as one
// LF. A U+FFFF unit inside the text reads as U+FFFD, so that it cannot pass for the end.
class QsStrStream : public QsStream {
public:
    QsStrStream(const unsigned short* text, const char16string& path, int moduleNumber, unsigned scriptTag);
    QsStrStream(char16string ownedText, const char16string& path, int moduleNumber, unsigned scriptTag);

    unsigned short GetChar() override;
    size_t GetOffset() const override { return static_cast<size_t>(m_pos - m_text); }
    const unsigned short* GetText() const { return m_text; }

private:
    char16string m_owned;
    const unsigned short* m_text;
    const unsigned short* m_pos;
};

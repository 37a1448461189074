#pragma once

#include "imported/coretypes/char16.h"

#include <set>

class QsCompiler;

// Warns, once per parser and object, of a known object name written in the wrong letter case.
class QsCaseCheck {
public:
    explicit QsCaseCheck(QsCompiler* compiler) : m_compiler(compiler) {}

    // False when the name is a known object name in the wrong case (warned about the first time).
    bool CheckIdentifier(const char16string& name, bool inClassBody);

private:
    QsCompiler* m_compiler;
    std::set<char16string> m_warned; // proper spellings already warned about
};

#pragma once

#include "imported/coretypes/char16.h"

#include <set>

// The names of one declaration list, to find the ones given twice.
class QsUniqueCheck {
public:
    // Bit 0 of the options makes names that differ in letter case different names.
    explicit QsUniqueCheck(unsigned options) : m_caseSensitive(options & 1) {}

    // False when the name was there already; a new name is recorded.
    bool Insert(const char16string& name);

private:
    bool m_caseSensitive;
    std::set<char16string> m_names;
};

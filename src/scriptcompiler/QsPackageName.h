#pragma once

#include "imported/coretypes/char16.h"

#include <vector>

// A dotted class or package name and its components.
class QsPackageName {
public:
    // Every "." ends a component, so "a..b" has an empty middle one; text after the last "."
    // is a component only when it is not empty.
    explicit QsPackageName(const char16string& fullName);

    const char16string& GetFullName() const { return m_fullName; }
    size_t GetCount() const { return m_components.size(); }
    // Empty past the end.
    char16string GetAt(size_t index) const;
    // The components but the last level - 1, joined: "a/b/C" at level 1 for a.b.C, "a/b" at 2;
    // empty with fewer than `level` components.
    char16string GetQSPathAtLevel(size_t level, unsigned short separator = '/') const;
    // Each component but the last `level`, followed by the separator, then the whole name when
    // asked: "a/b/a.b.C" at level 1 for a.b.C, "a/b/" without the name.
    char16string GetQSOPathAtLevel(size_t level, bool withName, unsigned short separator = '/') const;

private:
    char16string m_fullName;
    std::vector<char16string> m_components;
};

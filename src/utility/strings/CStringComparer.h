#pragma once

#include "imported/coretypes/CString.h"

#include <memory>

struct UCollator;

// A sort predicate: true when a sorts before b ignoring letter case, in the locale given (or,
// when no locale could be made, in the default one).
class CStringComparer {
public:
    // The identifier is text such as "de_DE".
    explicit CStringComparer(const char* localeIdentifier);
    CStringComparer(const CStringComparer& other);
    CStringComparer& operator=(const CStringComparer& other);
    ~CStringComparer();

    bool Compare(const CString& a, const CString& b) const;
    bool operator()(const CString& a, const CString& b) const { return Compare(a, b); }
    bool HasLocale() const { return m_collator != nullptr; }

private:
    UCollator* m_collator = nullptr;
};

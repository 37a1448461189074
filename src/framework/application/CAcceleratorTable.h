#pragma once

#include "imported/coretypes/CString.h"

#include <vector>

// The application's keyboard shortcuts as far as menu labels need them: the first entry bound to
// a command and its display text. Entries are filled by whoever owns the shortcut set.
class CAcceleratorTable {
public:
    struct Entry {
        UINT m_command;
        CString m_keyText; // the key combination as shown in menus
    };

    // The application's table, which it registers at start-up; null while it has none.
    static CAcceleratorTable* GetApplicationTable();
    static void SetApplicationTable(CAcceleratorTable* table);

    void AddEntry(UINT command, const CString& keyText);
    // The first entry bound to the command, or null.
    const Entry* GetEntryByCmd(UINT command) const;
    // The display text of the entry's key combination; empty for no entry.
    CString AcceleratorString(const Entry* entry, bool forMenu) const;

private:
    std::vector<Entry> m_entries;
};

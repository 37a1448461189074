#include "framework/application/CAcceleratorTable.h"

namespace {
CAcceleratorTable* sApplicationTable = nullptr;
}

CAcceleratorTable* CAcceleratorTable::GetApplicationTable() {
    return sApplicationTable;
}

void CAcceleratorTable::SetApplicationTable(CAcceleratorTable* table) {
    sApplicationTable = table;
}

void CAcceleratorTable::AddEntry(UINT command, const CString& keyText) {
    m_entries.push_back(Entry{command, keyText});
}

const CAcceleratorTable::Entry* CAcceleratorTable::GetEntryByCmd(UINT command) const {
    for (const Entry& entry : m_entries) {
        if (entry.m_command == command) {
            return &entry;
        }
    }
    return nullptr;
}

CString CAcceleratorTable::AcceleratorString(const Entry* entry, bool) const {
    return entry != nullptr ? entry->m_keyText : CString();
}

#include "framework/dialogs/CSftTree.h"

#include <algorithm>

int CSftTree::AddItem(int level, const unsigned short* text) {
    const int deepest = m_items.empty() ? 0 : m_items.back().level + 1;
    m_items.push_back(Item{std::clamp(level, 0, deepest), text == nullptr ? CString() : CString(text)});
    return GetCount() - 1;
}

void CSftTree::SetCaretIndex(int index) {
    if (IsValid(index))
        m_nCaret = index;
}

int CSftTree::GetParentIndex(int index) const {
    if (!IsValid(index))
        return -1;
    for (int i = index - 1; i >= 0; --i)
        if (m_items[size_t(i)].level < m_items[size_t(index)].level)
            return i;
    return -1;
}

int CSftTree::GetDependentCount(int index, BOOL allLevels) const {
    if (!IsValid(index))
        return 0;
    const int level = m_items[size_t(index)].level;
    int count = 0;
    for (int i = index + 1; i < GetCount() && m_items[size_t(i)].level > level; ++i)
        count += allLevels || m_items[size_t(i)].level == level + 1 ? 1 : 0;
    return count;
}

int CSftTree::GetDependent(int index, int which) const {
    if (GetDependentCount(index, FALSE) == 0)
        return -1;
    const int first = index + 1;
    return which == kLast ? GetSibling(first, kLast) : first;
}

int CSftTree::GetSibling(int index, int which) const {
    if (!IsValid(index))
        return -1;
    const int parent = GetParentIndex(index);
    const int level = m_items[size_t(index)].level;
    const int start = which == kNext ? index + 1 : parent + 1;
    int found = -1;
    for (int i = start; i < GetCount() && m_items[size_t(i)].level >= level; ++i) {
        if (m_items[size_t(i)].level != level)
            continue;
        if (which != kLast)
            return i;
        found = i;
    }
    return found;
}

BOOL CSftTree::GetItemExpand(int index) const {
    return IsValid(index) && m_items[size_t(index)].expanded;
}

void CSftTree::SetItemExpand(int index, BOOL expand) {
    if (IsValid(index))
        m_items[size_t(index)].expanded = expand != FALSE;
}

void CSftTree::SetTopIndex(int index) {
    m_nTop = std::max(index, 0);
}

int CSftTree::GetShownCount() const {
    tagRECT client;
    GetClientRect(&client);
    return std::max(0, (client.bottom - client.top) / kRowHeight);
}

int CSftTree::GetRow(int index) const {
    if (!IsValid(index))
        return -1;
    for (int up = GetParentIndex(index); up >= 0; up = GetParentIndex(up))
        if (!m_items[size_t(up)].expanded)
            return -1;
    int row = 0;
    for (int i = 0; i < index; ++i) {
        bool shown = true;
        for (int up = GetParentIndex(i); up >= 0 && shown; up = GetParentIndex(up))
            shown = m_items[size_t(up)].expanded;
        row += shown ? 1 : 0;
    }
    return row;
}

void CSftTree::SetSel(int index, BOOL select) {
    if (IsValid(index))
        m_items[size_t(index)].selected = select != FALSE;
}

BOOL CSftTree::GetSel(int index) const {
    return IsValid(index) && m_items[size_t(index)].selected;
}

void CSftTree::SetCurSel(int index) {
    for (Item& item : m_items)
        item.selected = false;
    SetSel(index, TRUE);
}

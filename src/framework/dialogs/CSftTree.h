#pragma once

#include "framework/windows/CWnd.h"
#include "imported/coretypes/CString.h"

#include <vector>

// The multi-column tree's window: an outline of items in display order, each one level deeper
// than its parent at most, with expanded states, a caret and a selection. Rows are shown from
// the top index down; collapsed items hide their descendants.
class CSftTree : public CWnd {
public:
    static constexpr int kRowHeight = 16; // [pixels]
    // Which relative GetDependent and GetSibling answer.
    static constexpr int kFirst = 1;
    static constexpr int kLast = 2;
    static constexpr int kNext = 4;
    // The style that lets several items be selected at once.
    static constexpr DWORD kMultipleSelection = 0x100;

    // Appends an item at the end of the outline; a level deeper than the last item's + 1 is
    // taken as that. Answers its index.
    int AddItem(int level, const unsigned short* text);
    int GetCount() const { return int(m_items.size()); }

    int GetCaretIndex() const { return m_nCaret; }
    void SetCaretIndex(int index);
    // -1 for a top-level item or an index outside the tree.
    int GetParentIndex(int index) const;
    // The item's children, or all its descendants.
    int GetDependentCount(int index, BOOL allLevels) const;
    // The first or last child; -1 when there is none.
    int GetDependent(int index, int which) const;
    // The first, last or next item of the same parent; -1 when there is none.
    int GetSibling(int index, int which) const;
    BOOL GetItemExpand(int index) const;
    void SetItemExpand(int index, BOOL expand);

    // Rows: the shown items, numbered from 0 at the top of the outline.
    int GetTopIndex() const { return m_nTop; }
    void SetTopIndex(int index);
    // Rows that fit the window completely.
    int GetShownCount() const;
    // -1 for an item a collapsed ancestor hides.
    int GetRow(int index) const;

    void SetSel(int index, BOOL select);
    BOOL GetSel(int index) const;
    // Makes the item the only selected one.
    void SetCurSel(int index);

private:
    struct Item {
        int level;
        CString text;
        bool expanded = false;
        bool selected = false;
    };
    bool IsValid(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<Item> m_items;
    int m_nCaret = -1;
    int m_nTop = 0;
};

#pragma once

#include "framework/windows/CWnd.h"
#include "imported/coretypes/CString.h"

#include <vector>

// A combo box's framework window: its list of items with their data, and, for an owner-drawn
// box, the measuring and drawing of each item.
class CComboBox : public CWnd {
public:
    // The box's implementation is a combo-box pane.
    BOOL HandleCreateEx(tagCREATESTRUCTW& cs) override;
    // The index of the new item.
    int AddString(const unsigned short* text);
    int GetCount() const { return int(m_items.size()); }
    CString GetItemText(int index) const;
    // 0 for an index outside the list.
    unsigned long GetItemData(int index) const;
    // -1 (CB_ERR) for an index outside the list.
    int SetItemData(int index, unsigned long data);

    virtual void MeasureItem(tagMEASUREITEMSTRUCT*) {}
    virtual void DrawItem(tagDRAWITEMSTRUCT*) {}

private:
    struct Item {
        CString text;
        unsigned long data;
    };
    std::vector<Item> m_items;
};

#pragma once

#include "framework/windows/CWnd.h"

#include <vector>

// A tab control. FIXME: drawn with the controls of the framework once they arrive; it keeps the
// tabs' texts and images in order meanwhile.
class CTabCtrl : public CWnd {
public:
    // The index of the new tab (at the end when the index lies beyond it), or -1 for a negative
    // index or a null text.
    int InsertItem(int index, const unsigned short* text, int image = -1);
    int GetItemCount() const { return int(m_tabs.size()); }
    CString GetItemText(int index) const;

private:
    struct Tab {
        CString text;
        int image;
    };
    std::vector<Tab> m_tabs;
};

#include "framework/dialogs/CTabCtrl.h"

#include <algorithm>

int CTabCtrl::InsertItem(int index, const unsigned short* text, int image) {
    if (index < 0 || text == nullptr)
        return -1;
    const size_t at = std::min(size_t(index), m_tabs.size());
    m_tabs.insert(m_tabs.begin() + std::ptrdiff_t(at), Tab{CString(text), image});
    return int(at);
}

CString CTabCtrl::GetItemText(int index) const {
    return index >= 0 && size_t(index) < m_tabs.size() ? m_tabs[size_t(index)].text : CString();
}

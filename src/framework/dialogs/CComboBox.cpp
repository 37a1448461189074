#include "framework/dialogs/CComboBox.h"

#include "framework/dialogs/CComboBoxImpl.h"

BOOL CComboBox::HandleCreateEx(tagCREATESTRUCTW& cs) {
    new CComboBoxImpl(this, PaneInfoFromCreate(cs));
    return TRUE;
}

int CComboBox::AddString(const unsigned short* text) {
    m_items.push_back(Item{text == nullptr ? CString() : CString(text), 0});
    return int(m_items.size()) - 1;
}

CString CComboBox::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? m_items[size_t(index)].text : CString();
}

unsigned long CComboBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? m_items[size_t(index)].data : 0;
}

int CComboBox::SetItemData(int index, unsigned long data) {
    if (index < 0 || index >= GetCount())
        return -1;
    m_items[size_t(index)].data = data;
    return 0;
}

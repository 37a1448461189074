#pragma once

#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/qd/Port.h"

#include <memory>

class CComboBox;
class CustomMenu;

// The toolbox side of a combo box: the pop-up menu that shows its list, drawn by a CustomMenu
// whose item content comes from the box's framework window.
class CComboBoxImpl {
public:
    static constexpr int16_t kMenuID = -12345;

    CComboBoxImpl(CComboBox* owner, int ctrlID);
    ~CComboBoxImpl();
    CComboBoxImpl(const CComboBoxImpl&) = delete;
    CComboBoxImpl& operator=(const CComboBoxImpl&) = delete;

    // Makes the menu's items again from the box's list.
    void RebuildMenu();
    // Gives the menu its custom definition (made once and kept).
    CustomMenu* SetMenuCallback();

    MenuRef GetMenu() const { return m_menu; }
    CustomMenu* GetCustomMenu() const { return m_customMenu.get(); }
    CComboBox* GetOwnerWnd() const { return m_pOwner; }
    // The port of the box's own window, or null while it has none.
    CGrafPtr GetPort() const;
    int GetDlgCtrlID() const { return m_nCtrlID; }
    int GetCount() const;
    unsigned long GetItemData(int index) const;

private:
    CComboBox* m_pOwner;
    int m_nCtrlID;
    MenuRef m_menu;
    std::unique_ptr<CustomMenu> m_customMenu;
};

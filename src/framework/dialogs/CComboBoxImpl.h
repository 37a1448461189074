#pragma once

#include "framework/windows/CWndImpl.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/qd/Port.h"

#include <memory>

class CComboBox;
class CustomMenu;
class LStream;

// The toolbox side of a combo box: the box's pane, and the pop-up menu that shows its list, drawn
// by a CustomMenu whose item content comes from the box's framework window.
class CComboBoxImpl : public CWndImpl {
public:
    static constexpr int16_t kMenuID = -12345;

    // From a pane description: the box's framework window is attached later, and the menu is
    // filled once it is.
    explicit CComboBoxImpl(LStream* stream);
    // For a box made in code; the pane's identifier is the box's control identifier.
    CComboBoxImpl(CComboBox* owner, const SPaneInfo& info);
    ~CComboBoxImpl() override;

    // Makes the menu's items again from the box's list.
    void RebuildMenu();
    // Gives the menu its custom definition (made once and kept).
    CustomMenu* SetMenuCallback();

    MenuRef GetMenu() const { return m_menu; }
    CustomMenu* GetCustomMenu() const { return m_customMenu.get(); }
    // The box's framework window, or null while none is attached.
    CComboBox* GetOwnerWnd() const;
    // The port the box's pane draws into, or null while it has none.
    CGrafPtr GetPort() const { return GetMacPort(); }
    int GetDlgCtrlID() const { return int(GetPaneID()); }
    int GetCount() const;
    unsigned long GetItemData(int index) const;

private:
    MenuRef m_menu;
    std::unique_ptr<CustomMenu> m_customMenu;
};

#include "framework/dialogs/CComboBoxImpl.h"

#include "framework/dialogs/CComboBox.h"
#include "framework/menus/CustomMenu.h"
#include "framework/windows/CStreamedWndImpl.h"
#include "platform/powerplant/LPaneClasses.h"
#include "platform/toolbox/qd/Icons.h"
#include "platform/toolbox/resources/Resources.h"

#include <string>

namespace {

// The menu's item icons belong to it: each is cleared from its item before it is released the
// way its kind was loaded. Kinds this code never loads are left to their owners.
void CleanupMenuIcons(MenuRef menu) {
    const uint16_t count = CountMenuItems(menu);
    for (uint16_t item = 1; item <= count; ++item) {
        uint8_t type = kMenuNoIcon;
        void* icon = nullptr;
        if (GetMenuItemIconHandle(menu, item, &type, &icon) != noErr || icon == nullptr)
            continue;
        SetMenuItemIconHandle(menu, item, kMenuNoIcon, nullptr);
        if (type >= kMenuIconType && type <= kMenuSmallIconType)
            ReleaseResource(static_cast<Handle>(icon));
        else if (type == kMenuColorIconType)
            DisposeCIcon(static_cast<CIconHandle>(icon));
    }
}

std::u16string Text(const CString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(text)),
                          size_t(text.GetLength()));
}

} // namespace

CComboBoxImpl::CComboBoxImpl(LStream* stream)
    : CWndImpl(nullptr, PaneInfoFromStream(*stream)), m_menu(NewMenu(kMenuID, u"")) {
    const SViewRecord view = ReadViewRecord(*stream);
    SetImageLocation(SPoint32{-view.scrollH, -view.scrollV});
}

CComboBoxImpl::CComboBoxImpl(CComboBox* owner, const SPaneInfo& info)
    : CWndImpl(owner, info), m_menu(NewMenu(kMenuID, u"")) {
    RebuildMenu();
}

CComboBoxImpl::~CComboBoxImpl() {
    // The box hears of its end while its menu still exists.
    SendOnDestroy();
    m_customMenu.reset();
    CleanupMenuIcons(m_menu);
    DisposeMenu(m_menu);
}

void CComboBoxImpl::RebuildMenu() {
    CleanupMenuIcons(m_menu);
    while (CountMenuItems(m_menu) > 0)
        DeleteMenuItem(m_menu, 1);
    for (int i = 0; i < GetCount(); ++i)
        InsertMenuItemText(m_menu, Text(GetOwnerWnd()->GetItemText(i)), uint16_t(i));
}

CustomMenu* CComboBoxImpl::SetMenuCallback() {
    if (m_customMenu == nullptr) {
        m_customMenu = std::make_unique<CustomMenu>(m_menu);
        m_customMenu->m_pComboBox = this;
    }
    return m_customMenu.get();
}

CComboBox* CComboBoxImpl::GetOwnerWnd() const {
    return dynamic_cast<CComboBox*>(GetWnd());
}

int CComboBoxImpl::GetCount() const {
    const CComboBox* owner = GetOwnerWnd();
    return owner == nullptr ? 0 : owner->GetCount();
}

unsigned long CComboBoxImpl::GetItemData(int index) const {
    const CComboBox* owner = GetOwnerWnd();
    return owner == nullptr ? 0 : owner->GetItemData(index);
}

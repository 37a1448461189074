#include "platform/toolbox/menus/Menus.h"

#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/text/UTF8Text.h"

#include <algorithm>
#include <cstring>

namespace {

MenuItemRecord* Item(MenuRef menu, uint16_t item) {
    if (!menu || item == 0 || item > menu->items.size())
        return nullptr;
    return &menu->items[item - 1u];
}

const MenuItemRecord& ItemOrEmpty(MenuRef menu, uint16_t item) {
    static const MenuItemRecord empty;
    const MenuItemRecord* record = Item(menu, item);
    return record ? *record : empty;
}

struct ListEntry {
    MenuRef menu;
    bool hierarchical;
};

std::vector<ListEntry>& MenuList() {
    static std::vector<ListEntry> list;
    return list;
}

uint32_t sMenuBarInvalidations = 0;

} // namespace

MenuRef NewMenu(int16_t menuID, const std::u16string& title) {
    auto* menu = new MenuRecord;
    menu->menuID = menuID;
    menu->title = title;
    return menu;
}

namespace {

class MenuResourceReader {
public:
    explicit MenuResourceReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Read(size_t width, uint32_t& value) {
        if (width > m_bytes.size() - m_pos)
            return false;
        value = 0;
        for (size_t i = 0; i < width; ++i)
            value = value << 8 | m_bytes[m_pos++];
        return true;
    }
    bool ReadText(std::u16string& text) {
        uint32_t length = 0;
        if (!Read(1, length) || length > m_bytes.size() - m_pos)
            return false;
        const auto* begin = reinterpret_cast<const char*>(m_bytes.data() + m_pos);
        text = FromUTF8(std::string_view(begin, length));
        m_pos += length;
        return true;
    }
    bool AtEnd() const { return m_pos == m_bytes.size(); }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

bool ParseMenuResource(const std::vector<uint8_t>& bytes, MenuRecord& menu) {
    MenuResourceReader in(bytes);
    uint32_t id = 0, skipped = 0, enableFlags = 0;
    if (!in.Read(2, id) || !in.Read(2, skipped) || !in.Read(2, skipped) || !in.Read(2, skipped) ||
        !in.Read(2, skipped) || !in.Read(4, enableFlags) || !in.ReadText(menu.title))
        return false;
    menu.menuID = static_cast<int16_t>(id);
    menu.enabled = (enableFlags & 1) != 0;
    for (;;) {
        std::u16string text;
        if (!in.ReadText(text))
            return false;
        if (text.empty())
            break;
        uint32_t icon = 0, key = 0, mark = 0, style = 0;
        if (!in.Read(1, icon) || !in.Read(1, key) || !in.Read(1, mark) || !in.Read(1, style) ||
            menu.items.size() >= 0xFFFF)
            return false;
        MenuItemRecord item;
        const size_t number = menu.items.size() + 1;
        item.enabled = number > 31 || (enableFlags >> number & 1) != 0;
        if (key == kHierarchicalMenuKey) {
            item.hierarchicalID = static_cast<int16_t>(mark);
        } else {
            item.commandKey = static_cast<uint16_t>(key);
            item.mark = static_cast<uint16_t>(mark);
        }
        if (text[0] == u'-')
            item.attributes |= kMenuItemAttrSeparator;
        item.text = std::move(text);
        menu.items.push_back(std::move(item));
    }
    return in.AtEnd();
}

} // namespace

MenuRef GetMenu(int16_t resourceID) {
    std::vector<uint8_t> bytes;
    if (!GetResourceData(kMenuResType, resourceID, bytes))
        return nullptr;
    auto* menu = new MenuRecord;
    // A menu whose own id differs from its resource's could not be found again by its submenu items.
    if (!ParseMenuResource(bytes, *menu) || menu->menuID != resourceID) {
        delete menu;
        return nullptr;
    }
    return menu;
}

void DisposeMenu(MenuRef menu) {
    std::erase_if(MenuList(), [menu](const ListEntry& e) { return e.menu == menu; });
    delete menu;
}

uint16_t CountMenuItems(MenuRef menu) {
    return menu ? static_cast<uint16_t>(menu->items.size()) : 0;
}

void InsertMenuItemText(MenuRef menu, const std::u16string& text, uint16_t afterItem) {
    if (!menu || menu->items.size() >= 0xFFFF)
        return;
    const size_t at = afterItem < menu->items.size() ? afterItem : menu->items.size();
    MenuItemRecord record;
    record.text = text;
    menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), record);
}

void SetMenuItemTextWithCFString(MenuRef menu, uint16_t item, const std::u16string& text) {
    if (MenuItemRecord* record = Item(menu, item))
        record->text = text;
}

std::u16string GetMenuItemText(MenuRef menu, uint16_t item) {
    return ItemOrEmpty(menu, item).text;
}

void SetMenuItemCommandID(MenuRef menu, uint16_t item, uint32_t commandID) {
    if (MenuItemRecord* record = Item(menu, item))
        record->commandID = commandID;
}

uint32_t GetMenuItemCommandID(MenuRef menu, uint16_t item) {
    return ItemOrEmpty(menu, item).commandID;
}

void SetItemCmd(MenuRef menu, uint16_t item, uint16_t key) {
    SetMenuItemCommandKey(menu, item, false, key);
}

void SetMenuItemCommandKey(MenuRef menu, uint16_t item, bool virtualKey, uint16_t key) {
    if (MenuItemRecord* record = Item(menu, item)) {
        record->commandKey = key;
        record->commandKeyIsVirtual = virtualKey;
    }
}

uint16_t GetMenuItemCommandKey(MenuRef menu, uint16_t item, bool* virtualKey) {
    const MenuItemRecord& record = ItemOrEmpty(menu, item);
    if (virtualKey)
        *virtualKey = record.commandKeyIsVirtual;
    return record.commandKey;
}

void SetMenuItemModifiers(MenuRef menu, uint16_t item, uint8_t modifiers) {
    if (MenuItemRecord* record = Item(menu, item))
        record->modifiers = modifiers;
}

uint8_t GetMenuItemModifiers(MenuRef menu, uint16_t item) {
    return ItemOrEmpty(menu, item).modifiers;
}

void SetMenuItemKeyGlyph(MenuRef menu, uint16_t item, uint16_t glyph) {
    if (MenuItemRecord* record = Item(menu, item))
        record->keyGlyph = glyph;
}

uint16_t GetMenuItemKeyGlyph(MenuRef menu, uint16_t item) {
    return ItemOrEmpty(menu, item).keyGlyph;
}

void DeleteMenuItem(MenuRef menu, uint16_t item) {
    if (Item(menu, item))
        menu->items.erase(menu->items.begin() + (item - 1));
}

void EnableMenuItem(MenuRef menu, uint16_t item) {
    if (item == 0 && menu)
        menu->enabled = true;
    else if (MenuItemRecord* record = Item(menu, item))
        record->enabled = true;
}

void DisableMenuItem(MenuRef menu, uint16_t item) {
    if (item == 0 && menu)
        menu->enabled = false;
    else if (MenuItemRecord* record = Item(menu, item))
        record->enabled = false;
}

bool IsMenuItemEnabled(MenuRef menu, uint16_t item) {
    if (item == 0)
        return menu && menu->enabled;
    const MenuItemRecord* record = Item(menu, item);
    return record && record->enabled;
}

void SetItemMark(MenuRef menu, uint16_t item, uint16_t mark) {
    if (MenuItemRecord* record = Item(menu, item))
        record->mark = mark;
}

uint16_t GetItemMark(MenuRef menu, uint16_t item) {
    return ItemOrEmpty(menu, item).mark;
}

void SetMenuItemHierarchicalID(MenuRef menu, uint16_t item, int16_t menuID) {
    if (MenuItemRecord* record = Item(menu, item))
        record->hierarchicalID = menuID;
}

int16_t GetMenuItemHierarchicalID(MenuRef menu, uint16_t item) {
    return ItemOrEmpty(menu, item).hierarchicalID;
}

void SetMenuItemRefCon(MenuRef menu, uint16_t item, uintptr_t refCon) {
    if (MenuItemRecord* record = Item(menu, item))
        record->refCon = refCon;
}

void ChangeMenuItemAttributes(MenuRef menu, uint16_t item, uint32_t set, uint32_t clear) {
    if (MenuItemRecord* record = Item(menu, item))
        record->attributes = (record->attributes & ~clear) | set;
}

uint32_t GetMenuItemAttributes(MenuRef menu, uint16_t item) {
    return ItemOrEmpty(menu, item).attributes;
}

void MacInsertMenu(MenuRef menu, int16_t beforeID) {
    std::vector<ListEntry>& list = MenuList();
    if (!menu || std::any_of(list.begin(), list.end(), [menu](const ListEntry& e) { return e.menu == menu; }))
        return;
    auto at = list.end();
    if (beforeID > 0)
        at = std::find_if(list.begin(), list.end(), [beforeID](const ListEntry& e) {
            return !e.hierarchical && e.menu->menuID == beforeID;
        });
    list.insert(at, ListEntry{menu, beforeID == -1});
}

void MacDeleteMenu(int16_t menuID) {
    std::vector<ListEntry>& list = MenuList();
    std::erase_if(list, [menuID](const ListEntry& e) { return e.menu->menuID == menuID; });
}

MenuRef GetMenuHandle(int16_t menuID) {
    for (const ListEntry& e : MenuList())
        if (e.menu->menuID == menuID)
            return e.menu;
    return nullptr;
}

std::vector<int16_t> GetMenuBarIDs() {
    std::vector<int16_t> ids;
    for (const ListEntry& e : MenuList())
        if (!e.hierarchical)
            ids.push_back(e.menu->menuID);
    return ids;
}

void InvalMenuBar() {
    ++sMenuBarInvalidations;
}

uint32_t GetMenuBarInvalidations() {
    return sMenuBarInvalidations;
}

MenuRef HMGetHelpMenu(uint16_t* firstProgramItem) {
    static MenuRecord* help = [] {
        MenuRecord* menu = NewMenu(-16490, u"Help");
        InsertMenuItemText(menu, u"Search", 0);
        return menu;
    }();
    if (firstProgramItem)
        *firstProgramItem = 2;
    return help;
}

namespace {
PopUpMenuSelectScript sPopUpScript = nullptr;
} // namespace

void SetPopUpMenuSelectScript(PopUpMenuSelectScript script) {
    sPopUpScript = script;
}

int32_t PopUpMenuSelect(MenuRef menu, int16_t top, int16_t left, int16_t popUpItem) {
    return sPopUpScript ? sPopUpScript(menu, top, left, popUpItem) : 0;
}

namespace {
MenuSelectScript sMenuSelectScript = nullptr;
int16_t sHilitedMenu = 0;

void SendMenuTrackingEvent(uint32_t kind, MenuRef menu) {
    CarbonEvent event;
    event.eventClass = kEventClassMenu;
    event.kind = kind;
    event.menuContext = kMenuContextMenuBar;
    event.menu = menu;
    SendEventToApplication(std::make_shared<const CarbonEvent>(event));
}
} // namespace

void SetMenuSelectScript(MenuSelectScript script) {
    sMenuSelectScript = script;
}

int32_t MenuSelect(Point where) {
    SendMenuTrackingEvent(kEventMenuBeginTracking, nullptr);
    const int32_t choice = sMenuSelectScript ? sMenuSelectScript(where) : 0;
    if (MenuRef menu = GetMenuHandle(int16_t(choice >> 16))) {
        SendMenuTrackingEvent(kEventMenuOpening, menu);
        SendMenuTrackingEvent(kEventMenuClosed, menu);
        HiliteMenu(menu->menuID);
    }
    SendMenuTrackingEvent(kEventMenuEndTracking, nullptr);
    return choice;
}

void HiliteMenu(int16_t menuID) {
    sHilitedMenu = menuID;
}

int16_t GetHilitedMenu() {
    return sHilitedMenu;
}

OSStatus SetMenuItemProperty(MenuRef menu, uint16_t item, uint32_t creator, uint32_t tag, size_t size,
                             const void* data) {
    if (!menu || item > menu->items.size())
        return menuItemNotFoundErr;
    if (size != 0 && data == nullptr)
        return paramErr;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (MenuItemProperty& property : menu->properties)
        if (property.item == item && property.creator == creator && property.tag == tag) {
            property.data.assign(bytes, bytes + size);
            return noErr;
        }
    menu->properties.push_back({item, creator, tag, std::vector<uint8_t>(bytes, bytes + size)});
    return noErr;
}

OSStatus GetMenuItemProperty(MenuRef menu, uint16_t item, uint32_t creator, uint32_t tag, size_t bufferSize,
                             size_t* actualSize, void* buffer) {
    if (!menu || item > menu->items.size())
        return menuItemNotFoundErr;
    for (const MenuItemProperty& property : menu->properties)
        if (property.item == item && property.creator == creator && property.tag == tag) {
            if (actualSize != nullptr)
                *actualSize = property.data.size();
            if (buffer != nullptr && bufferSize != 0)
                std::memcpy(buffer, property.data.data(), std::min(bufferSize, property.data.size()));
            return noErr;
        }
    return menuPropertyNotFoundErr;
}

void InstallMenuEventHandler(MenuRef menu, MenuEventHandlerProc handler, void* userData) {
    if (menu) {
        menu->handler = handler;
        menu->handlerData = userData;
    }
}

void RemoveMenuEventHandler(MenuRef menu) {
    InstallMenuEventHandler(menu, nullptr, nullptr);
}

int32_t SendMenuEvent(MenuRef menu, const MenuEvent& event) {
    return menu && menu->handler ? menu->handler(menu, event, menu->handlerData) : kMenuEventNotHandled;
}

OSErr SetMenuItemIconHandle(MenuRef menu, uint16_t item, uint8_t iconType, void* iconHandle) {
    MenuItemRecord* record = Item(menu, item);
    if (record == nullptr)
        return OSErr(menuItemNotFoundErr);
    record->iconType = iconHandle == nullptr ? kMenuNoIcon : iconType;
    record->iconHandle = iconHandle;
    return noErr;
}

OSErr GetMenuItemIconHandle(MenuRef menu, uint16_t item, uint8_t* iconType, void** iconHandle) {
    const MenuItemRecord* record = Item(menu, item);
    if (record == nullptr)
        return OSErr(menuItemNotFoundErr);
    if (iconType != nullptr)
        *iconType = record->iconType;
    if (iconHandle != nullptr)
        *iconHandle = record->iconHandle;
    return noErr;
}

uint32_t GetMenuAttributes(MenuRef menu) {
    return menu ? menu->menuAttributes : 0;
}

void ChangeMenuAttributes(MenuRef menu, uint32_t set, uint32_t clear) {
    if (menu)
        menu->menuAttributes = (menu->menuAttributes & ~clear) | set;
}

int16_t GetMenuWidth(MenuRef menu) {
    return menu ? menu->width : 0;
}

int16_t GetMenuHeight(MenuRef menu) {
    return menu ? menu->height : 0;
}

void SetMenuWidth(MenuRef menu, int16_t width) {
    if (menu)
        menu->width = width;
}

void SetMenuHeight(MenuRef menu, int16_t height) {
    if (menu)
        menu->height = height;
}

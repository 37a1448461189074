#include "framework/application/CIdler.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuCommandMap.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "platform/host/HeadlessHost.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/resources/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ItemPlan {
    std::string text;
    uint8_t key = 0;
    uint8_t mark = 0;
};

void PutBE(std::vector<uint8_t>& out, uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.push_back(uint8_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

std::vector<uint8_t> MenuBytes(int16_t id, const std::string& title, const std::vector<ItemPlan>& items,
                               uint32_t enableFlags = 0xFFFFFFFF) {
    std::vector<uint8_t> out;
    PutBE(out, uint16_t(id), 2);
    for (int i = 0; i < 4; ++i)
        PutBE(out, 0, 2);
    PutBE(out, enableFlags, 4);
    PutText(out, title);
    for (const ItemPlan& item : items) {
        PutText(out, item.text);
        out.insert(out.end(), {0, item.key, item.mark, 0});
    }
    out.push_back(0);
    return out;
}

std::vector<uint8_t> Commands(const std::vector<int32_t>& commands) {
    std::vector<uint8_t> out;
    PutBE(out, uint32_t(commands.size()), 2);
    for (int32_t command : commands)
        PutBE(out, uint32_t(command), 4);
    return out;
}

std::vector<uint8_t> Bar(const std::vector<int16_t>& ids) {
    std::vector<uint8_t> out;
    PutBE(out, uint32_t(ids.size()), 2);
    for (int16_t id : ids)
        PutBE(out, uint16_t(id), 2);
    return out;
}

// Application menu 128, File 201 (Open 10, separator, Recent > 220 {Clear 12}), Edit 202 (Undo 20,
// disabled Redo 21); bar 300 = 128, 201, 202.
class MenuResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Add(kMenuResType, 128, MenuBytes(128, "\x14", {{"About"}}));
        Add(kMenuResType, 201, MenuBytes(201, "File", {{"Open"}, {"-"}, {"Recent", 0x1B, 220}}));
        Add(kMenuCommandsResType, 201, Commands({10, 0, 0}));
        Add(kMenuResType, 220, MenuBytes(220, "Recent", {{"Clear"}}));
        Add(kMenuCommandsResType, 220, Commands({12}));
        Add(kMenuResType, 202, MenuBytes(202, "Edit", {{"Undo", 'Z'}, {"Redo"}}, ~(1u << 2)));
        Add(kMenuCommandsResType, 202, Commands({20, 21}));
        Add(kMenuBarResType, 300, Bar({128, 201, 202}));
    }
    void TearDown() override {
        for (auto [type, id] : m_added)
            RemoveApplicationResource(type, id);
    }
    void Add(ResType type, int16_t id, std::vector<uint8_t> bytes) {
        AddApplicationResource(type, id, std::move(bytes));
        m_added.emplace_back(type, id);
    }

private:
    std::vector<std::pair<ResType, int16_t>> m_added;
};

TEST_F(MenuResourceTest, MenuLoadsItemsCommandsAndSubmenus) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(201));
    ASSERT_EQ(menu.GetMenuItemCount(), 3);
    EXPECT_EQ(menu.GetMenuItemID(0), 10);
    EXPECT_EQ(menu.GetMenuItemID(1), 0);  // separator
    EXPECT_EQ(menu.GetMenuItemID(2), -1); // opens a submenu
    EXPECT_TRUE(menu.GetSafeHmenu()->IsMenuItemPopup(2));
    CMenuImplAsLMenu* found = nullptr;
    int position = -1;
    ASSERT_TRUE(menu.GetSafeHmenu()->FindLMenuForCommand(12, found, position, nullptr));
    EXPECT_EQ(found->GetMenuID(), 220);
    EXPECT_EQ(position, 0);
    CString text;
    EXPECT_EQ(menu.GetMenuString(10, text, 0), 4);
    EXPECT_EQ(text, CString(u"Open"));
    EXPECT_FALSE(menu.LoadMenu(202)); // the wrapper already holds a menu
    EXPECT_EQ(menu.GetMenuItemCount(), 3);
}

TEST_F(MenuResourceTest, BarLoadsFromMenuBarResourceAndSkipsApplicationMenu) {
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(300));
    EXPECT_EQ(bar.GetMenuItemCount(), 2);
    CMenu* edit = bar.GetSubMenu(1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetMenuItemID(0), 20);
    EXPECT_EQ(edit->GetMenuState(21, 0) & 3, 3); // the enable flags disable Redo
    EXPECT_EQ(edit->GetMenuState(20, 0) & 3, 0);
    CMenuCommandMap map;
    bar.BuildMenuCommandMap(map);
    CMenuImplBase* holder = nullptr;
    int position = -1;
    ASSERT_TRUE(map.Lookup(12, holder, position));
    EXPECT_EQ(static_cast<CMenuImplAsLMenu*>(holder)->GetMenuID(), 220);
    // Nothing of a loaded bar is in the toolbox list until it is installed.
    EXPECT_FALSE(bar.GetSafeHmenu()->IsInstalledInMacMenuList());
    // The submenu's temporary wrapper goes at the next idle time.
    HeadlessHost::AdvanceClock(20);
    CIdler::DevoteTimeToIdlers();
}

TEST_F(MenuResourceTest, InstalledBarIsSharedByLoadMenu) {
    CMenuImplBase* installed = CMenu::LoadMacMenuBar(300, 0);
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(installed->IsInstalledInMacMenuList());
    EXPECT_EQ(GetMenuBarIDs(), (std::vector<int16_t>{128, 201, 202}));
    {
        CMenu wrapper;
        ASSERT_TRUE(wrapper.LoadMenu(300));
        EXPECT_EQ(wrapper.GetSafeHmenu(), installed);
        EXPECT_EQ(wrapper.m_ownsImpl, 0);
    }
    EXPECT_TRUE(installed->IsInstalledInMacMenuList()); // the wrapper did not delete it
    // A bar that cannot load leaves the installed one in place.
    EXPECT_EQ(CMenu::LoadMacMenuBar(399, 0), nullptr);
    EXPECT_TRUE(installed->IsInstalledInMacMenuList());
    delete installed;
    EXPECT_TRUE(GetMenuBarIDs().empty());
}

TEST_F(MenuResourceTest, BrokenResourcesFailWithoutLeaks) {
    std::vector<uint8_t> truncated = MenuBytes(230, "T", {{"A"}});
    truncated.resize(truncated.size() - 3);
    struct Case {
        const char* name;
        ResType type;
        int16_t id;
        std::vector<uint8_t> bytes;
        UINT load;
    };
    const std::vector<Case> cases = {
        {"missing menu", kMenuResType, 0, {}, 231},
        {"truncated menu", kMenuResType, 230, truncated, 230},
        {"id differs from resource", kMenuResType, 232, MenuBytes(233, "X", {{"A"}}), 232},
        {"text runs past the end",
         kMenuResType,
         234,
         {0, 234, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 'a'},
         234},
        {"submenu holds its parent", kMenuResType, 235, MenuBytes(235, "L", {{"Loop", 0x1B, 235}}), 235},
        {"two items open one submenu", kMenuResType, 236,
         MenuBytes(236, "D", {{"A", 0x1B, 220}, {"B", 0x1B, 220}}), 236},
        {"missing submenu", kMenuResType, 237, MenuBytes(237, "M", {{"A", 0x1B, 238}}), 237},
        {"commands past the items", kMenuCommandsResType, 220, Commands({12, 13}), 201},
        {"bar count past the end", kMenuBarResType, 301, {0, 5, 0, 128}, 301},
        {"bar names a missing menu", kMenuBarResType, 302, Bar({128, 201, 239}), 302},
        {"bar names a menu twice", kMenuBarResType, 303, Bar({128, 201, 201}), 303},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty())
            Add(c.type, c.id, c.bytes);
        CMenu menu;
        EXPECT_FALSE(menu.LoadMenu(c.load));
        EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
        if (c.type == kMenuCommandsResType)
            Add(kMenuCommandsResType, 220, Commands({12}));
    }
}

} // namespace

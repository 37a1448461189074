#include "framework/menus/KeyNameToMenuGlyphMap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MenuFixture : ::testing::Test {
    void SetUp() override {
        menu = NewMenu(128, u"Edit");
        InsertMenuItemText(menu, u"old", 0);
        // A previous keyboard equivalent, to see what a new text keeps.
        SetMenuItemCommandKey(menu, 1, false, u'Q');
        SetMenuItemKeyGlyph(menu, 1, 0x99);
        SetMenuItemModifiers(menu, 1, kMenuShiftModifier);
        SetMenuItemCommandID(menu, 1, 77);
    }
    void TearDown() override { DisposeMenu(menu); }
    MenuRef menu = nullptr;
};

} // namespace

TEST_F(MenuFixture, WinTextSetsLabelModifiersKeyAndGlyph) {
    struct Case {
        const char16_t* text;
        const char16_t* label;
        uint8_t modifiers;
        uint16_t key;
        uint16_t glyph;
        uint32_t commandID;
    } cases[] = {
        {u"Open...\t\x11O", u"Open...", 0, u'O', 0, 0},
        {u"Go\tF3", u"Go", kMenuNoCommandModifier, 0, 0x71, kBareKeyCommandID},
        {u"Next\t\x11\x05Page Down", u"Next", kMenuShiftModifier, 0, 0x6B, 0},
        {u"All\t\x11\x07\x06\x05"
         u"A",
         u"All", 15 & ~kMenuNoCommandModifier, u'A', 0, 0},
        {u"Plain", u"Plain", kMenuNoCommandModifier, u' ', 0, 0},
        {u"Lower\t\x11page up", u"Lower", 0, u'p', 0, 0},
        {u"Sep\tSeparator", u"Sep", kMenuNoCommandModifier, u'=', 0, kBareKeyCommandID},
        {u"Sep2\t\x11\x05Separator", u"Sep2", kMenuShiftModifier, u'=', 0, 0},
        {u"Help\tHelp", u"Help", kMenuNoCommandModifier, 0, 0x67, kBareKeyCommandID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label, c.label + std::char_traits<char16_t>::length(c.label)));
        SetMenuItemTextWin(menu, 1, CString(c.text));
        EXPECT_EQ(GetMenuItemText(menu, 1), c.label);
        EXPECT_EQ(GetMenuItemModifiers(menu, 1), c.modifiers);
        bool virtualKey = true;
        EXPECT_EQ(GetMenuItemCommandKey(menu, 1, &virtualKey), c.key);
        EXPECT_FALSE(virtualKey);
        EXPECT_EQ(GetMenuItemKeyGlyph(menu, 1), c.glyph);
        EXPECT_EQ(GetMenuItemCommandID(menu, 1), c.commandID);
    }
}

TEST_F(MenuFixture, SeparatorAndEmptyEquivalentKeepTheOldKey) {
    for (const char16_t* text : {u"-", u"Label\t"}) {
        SCOPED_TRACE(static_cast<int>(text[0]));
        SetMenuItemTextWin(menu, 1, CString(text));
        EXPECT_EQ(GetMenuItemCommandID(menu, 1), 0u);
        EXPECT_EQ(GetMenuItemCommandKey(menu, 1), u'Q');
        EXPECT_EQ(GetMenuItemKeyGlyph(menu, 1), 0x99);
        EXPECT_EQ(GetMenuItemModifiers(menu, 1), kMenuShiftModifier);
        SetMenuItemCommandID(menu, 1, 77);
    }
}

TEST(KeyNameGlyphs, EveryNamedKeyHasItsGlyphAndNoCharacter) {
    int rows = 0;
    for (const KeyNameToMenuGlyphMap::Entry* e = KeyNameToMenuGlyphMap::s_entries; e->name; ++e, ++rows) {
        BYTE virtualKey = 1;
        uint16_t key = 1, glyph = 0;
        EXPECT_TRUE(GetCommandKeyFromAccelerator(CString(e->name), virtualKey, key, glyph));
        EXPECT_EQ(glyph, e->glyph);
        EXPECT_EQ(key, 0);
        EXPECT_EQ(virtualKey, 0);
    }
    EXPECT_EQ(rows, 31);
    BYTE virtualKey = 1;
    uint16_t key = 1, glyph = 1;
    EXPECT_TRUE(GetCommandKeyFromAccelerator(CString(), virtualKey, key, glyph));
    EXPECT_EQ(key + glyph + virtualKey, 0);
}

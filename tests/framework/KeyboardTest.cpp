#include "framework/application/CCmdUI.h"
#include "framework/application/CEventDispatcher.h"
#include "framework/application/UDOD2AZKeyboard.h"
#include "framework/application/WinAccelerators.h"
#include "framework/application/WinSystem.h"
#include "framework/menus/CMenu.h"
#include "framework/menus/CMenuImplAsLMenu.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/char16.h"
#include "platform/host/HeadlessHost.h"
#include "platform/powerplant/LCommander.h"
#include "platform/toolbox/events/Keyboard.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/text/KeyboardLayouts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetCurrentKeyboardLayout(GetUSKeyboardLayout());
        UDOD2AZKeyboard::DestroyInstance();
        HeadlessHost::Reset();
    }
    static UDOD2AZKeyboard* Keys() { return UDOD2AZKeyboard::GetInstance(); }
    static void Press(uint16_t what, uint8_t keyCode, uint16_t modifiers) {
        HeadlessHost::InjectEvent(EventRecord{what, uint32_t(keyCode) << 8, 0, {0, 0}, modifiers});
        HeadlessHost::RunUntilIdle();
    }
};

} // namespace

TEST_F(KeyboardTest, FixedKeysTakeTheFirstRowAndShiftTurnsClearAndHelp) {
    struct Case {
        uint32_t macKey;
        uint32_t modifiers;
        uint32_t winKey;
    } cases[] = {
        {36, 0, 13},   {52, 0, 13},         {76, 0, 13},       {114, 0, 47},        {53, 0, 27},
        {71, 0, 12},   {71, shiftKey, 144}, {71, 0x2000, 144}, {114, shiftKey, 45}, {53, shiftKey, 27},
        {122, 0, 112}, {113, 0, 126},       {117, 0, 46},      {0, 0, 'A'},         {12, shiftKey, 'Q'},
        {49, 0, 32},   {27, 0, 189},        {50, 0, 192},      {42, 0, 220},        {39, 0, 222},
        {10, 0, 0},    {127, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Mac key " << c.macKey << " modifiers " << c.modifiers);
        EXPECT_EQ(Keys()->MacToWinKeyCode(c.macKey, c.modifiers), c.winKey);
    }
    EXPECT_EQ(Keys()->WinToMacKeyCode(13), 36u);
    EXPECT_EQ(Keys()->WinToMacKeyCode(47), 114u);
    EXPECT_EQ(Keys()->WinToMacKeyCode(45), 114u);
    EXPECT_EQ(Keys()->WinToMacKeyCode(3), 53u);
    EXPECT_EQ(Keys()->WinToMacKeyCode('S'), 1u);
    EXPECT_EQ(Keys()->WinToMacKeyCode(0xE8), 0xE8u); // no mapping: itself
}

TEST_F(KeyboardTest, TheNumberRowKeepsItsDigitsOnEveryLayout) {
    const uint32_t row[][2] = {{18, '1'}, {19, '2'}, {20, '3'}, {21, '4'}, {23, '5'},
                               {22, '6'}, {26, '7'}, {28, '8'}, {25, '9'}, {29, '0'}};
    for (KeyboardLayoutRef layout : {GetUSKeyboardLayout(), GetShiftedDigitsKeyboardLayout()}) {
        SetCurrentKeyboardLayout(layout);
        for (const auto& key : row)
            EXPECT_EQ(Keys()->MacToWinKeyCode(key[0], 0), key[1]);
    }
    // The other layout types punctuation there, which the maps must not have picked up.
    EXPECT_NE(GetCharFromKeyCode(18, 0), uint32_t('1'));
    EXPECT_EQ(GetCharFromKeyCode(18, shiftKey), uint32_t('1'));
    EXPECT_EQ(Keys()->WinToMacKeyCode(219), 33u); // '[' stays the bracket key
}

TEST_F(KeyboardTest, CharactersComeFromTheCurrentLayoutUpperCased) {
    EXPECT_EQ(GetCharFromKeyCode(0, 0), uint32_t('A'));
    EXPECT_EQ(GetCharFromKeyCode(0, cmdKey), uint32_t('A'));
    EXPECT_EQ(GetCharFromKeyCode(27, 0), uint32_t('-'));
    EXPECT_EQ(GetCharFromKeyCode(27, shiftKey), uint32_t('_'));
    EXPECT_EQ(GetCharFromKeyCode(76, 0), 13u); // Enter
    EXPECT_EQ(GetCharFromKeyCode(36, 0), 13u);
    EXPECT_EQ(GetCharFromKeyCode(10, 0), 0u);
    SetCurrentKeyboardLayout(nullptr);
    EXPECT_EQ(GetCharFromKeyCode(0, 0), 0u);
}

TEST_F(KeyboardTest, KeyStateFollowsModifiersTheKeyMapAndToggles) {
    Press(keyDown, 1, cmdKey);
    EXPECT_LT(GetKeyState(18), 0);
    EXPECT_LT(GetKeyState(164), 0);
    EXPECT_GE(GetKeyState(245), 0);
    EXPECT_LT(GetKeyState('S'), 0); // key code 1 is the S key
    EXPECT_GE(GetKeyState('A'), 0);
    Press(keyUp, 1, optionKey);
    EXPECT_GE(GetKeyState(18), 0);
    EXPECT_LT(GetKeyState(245), 0);
    EXPECT_GE(GetAsyncKeyState('S'), 0);
    Press(keyDown, 2, 0x2000 | 0x8000);
    EXPECT_LT(GetKeyState(16), 0);
    EXPECT_LT(GetKeyState(161), 0);
    EXPECT_GE(GetKeyState(160), 0);
    EXPECT_LT(GetKeyState(17), 0);
    EXPECT_LT(GetKeyState(163), 0);
    EXPECT_GE(GetKeyState(162), 0);

    // Caps Lock is never down; its toggle bit is the key's state.
    Press(keyUp, 2, alphaLock);
    EXPECT_EQ(GetKeyState(20), 1);
    Press(keyUp, 2, 0);
    EXPECT_EQ(GetKeyState(20), 0);

    const EventRecord sDown{keyDown, 's' | 1 << 8, 0, {0, 0}, 0};
    Keys()->NotifyKeyToggled(sDown);
    EXPECT_EQ(GetKeyState('S'), 1);
    Keys()->NotifyKeyToggled(sDown);
    EXPECT_EQ(GetKeyState('S'), 0);
    // A modifier-key record names its virtual key in place of a key code.
    Keys()->NotifyKeyToggled(EventRecord{keyDown, 16 << 8, 0, {0, 0}, shiftKey});
    EXPECT_EQ(GetKeyState(16) & 1, 1);

    HeadlessHost::InjectEvent(EventRecord{mouseDown, 0, 0, {5, 5}, 0});
    HeadlessHost::RunUntilIdle();
    EXPECT_LT(GetKeyState(1), 0);
}

TEST_F(KeyboardTest, MapVirtualKeyGivesPunctuationCharactersForTypeTwoOnly) {
    const uint32_t pairs[][2] = {{186, ';'},  {187, '='}, {188, ','}, {189, '-'},  {190, '.'},
                                 {191, '/'},  {192, '`'}, {219, '['}, {220, '\\'}, {221, ']'},
                                 {222, '\''}, {'A', 'A'}, {32, 32}};
    for (const auto& pair : pairs)
        EXPECT_EQ(MapVirtualKey(pair[0], 2), pair[1]);
    EXPECT_EQ(MapVirtualKey(186, 0), 186u);
}

TEST_F(KeyboardTest, AcceleratorTablesAreCreatedCopiedLoadedAndDestroyed) {
    const ACCEL entries[5] = {
        {FALT, 'S', 1}, {FALT | FSHIFT, 'S', 2}, {FCONTROL, 'X', 3}, {0, 112, 4}, {0, 13, 5}};
    EXPECT_EQ(CreateAcceleratorTable(entries, 0), nullptr);
    EXPECT_EQ(CreateAcceleratorTable(entries, -3), nullptr);
    HACCEL table = CreateAcceleratorTable(entries, 5);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 5);
    ACCEL copy[2] = {};
    EXPECT_EQ(CopyAcceleratorTable(table, copy, 2), 2);
    EXPECT_EQ(copy[1].fVirt, FALT | FSHIFT);
    EXPECT_EQ(copy[1].cmd, 2u);
    EXPECT_EQ(CopyAcceleratorTable(nullptr, copy, 2), 0);
    EXPECT_EQ(DestroyAcceleratorTable(table), 1);
    EXPECT_EQ(DestroyAcceleratorTable(nullptr), 0);

    // Big-endian entries; a trailing partial entry is not an entry.
    AddApplicationResource(kAcceleratorResType, 130,
                           {0x00, 0x10, 0x00, 'S', 0x00, 0x01, 0x23, 0x45, 0x00, 0x0C, 0x00, 'Z', 0x00, 0x00,
                            0x00, 0x07, 0xAA, 0xBB});
    HACCEL loaded = LoadAccelerators(nullptr, 130);
    ASSERT_NE(loaded, nullptr);
    ACCEL read[3] = {};
    EXPECT_EQ(CopyAcceleratorTable(loaded, read, 3), 2);
    EXPECT_EQ(read[0].fVirt, FALT);
    EXPECT_EQ(read[0].key, 'S');
    EXPECT_EQ(read[0].cmd, 0x12345u);
    EXPECT_EQ(read[1].fVirt, FSHIFT | FCONTROL);
    EXPECT_EQ(read[1].cmd, 7u);
    DestroyAcceleratorTable(loaded);
    RemoveApplicationResource(kAcceleratorResType, 130);
    EXPECT_EQ(LoadAccelerators(nullptr, 130), nullptr);
}

namespace {

constexpr UINT kSave = 1200;
constexpr UINT kCut = 1201;

class CCommandWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnUpdateCut(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
    std::vector<WPARAM> commands;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
ON_UPDATE_COMMAND_UI(kCut, OnUpdateCut)
END_MESSAGE_MAP()

} // namespace

TEST_F(KeyboardTest, TranslateAcceleratorMatchesModifiersExactlyAndSwallowsDisabledCommands) {
    CCommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, nullptr, 0));
    const ACCEL entries[] = {
        {FALT, 'S', kSave}, {FALT | FSHIFT, 'S', kSave + 0x10000 + 1}, {FALT, 'X', kCut}};
    HACCEL table = CreateAcceleratorTable(entries, 3);

    struct Case {
        const char* name;
        UINT message;
        WPARAM key;
        uint16_t modifiers;
        int answer;
        std::vector<WPARAM> sent;
    } cases[] = {
        {"Command-S", WM_KEYDOWN, 'S', cmdKey, 1, {kSave | 0x10000}},
        {"system key", WM_SYSKEYDOWN, 'S', cmdKey, 1, {kSave | 0x10000}},
        {"Shift-Command-S takes its own entry",
         WM_KEYDOWN,
         'S',
         cmdKey | shiftKey,
         1,
         {(kSave + 1) | 0x10000}},
        {"Option-Command-S", WM_KEYDOWN, 'S', cmdKey | optionKey, 0, {}},
        {"plain S", WM_KEYDOWN, 'S', 0, 0, {}},
        {"Control-Command-S", WM_KEYDOWN, 'S', cmdKey | controlKey, 0, {}},
        {"key up", WM_KEYUP, 'S', cmdKey, 0, {}},
        {"Command alone", WM_KEYDOWN, 18, cmdKey, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventRecord event{keyDown, 0, 0, {0, 0}, c.modifiers};
        CCurrentEvent::sEvent = &event;
        MSG msg{wnd.GetSafeHwnd(), c.message, c.key, 0, 0, {0, 0}};
        wnd.commands.clear();
        EXPECT_EQ(TranslateAccelerator(wnd.GetSafeHwnd(), table, &msg), c.answer);
        EXPECT_EQ(wnd.commands, c.sent);
    }

    const EventRecord command{keyDown, 0, 0, {0, 0}, cmdKey};
    CCurrentEvent::sEvent = &command;
    MSG cut{wnd.GetSafeHwnd(), WM_KEYDOWN, 'X', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(wnd.GetSafeHwnd(), nullptr, &cut), 0);
    EXPECT_EQ(TranslateAccelerator(nullptr, table, &cut), 0);

    // Cut is an item of the installed bar that its update handler disables: swallowed.
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenuBar());
    auto* edit = new CMenuImplAsLMenu(nullptr, 301, CString(u"Edit"), nullptr, nullptr);
    edit->WinAppendMenu(MF_GRAYED, kCut, char16_units(u"Cut"));
    edit->WinAppendMenu(0, kSave, char16_units(u"Save"));
    ASSERT_TRUE(bar.WinAppendMenu(MF_POPUP, reinterpret_cast<uintptr_t>(edit), nullptr));
    ASSERT_TRUE(static_cast<CMenuImplAsLMenuBar*>(bar.GetSafeHmenu())->InstallAsMenuBar());
    LCommander::SetUpdateCommandStatus(false);
    wnd.commands.clear();
    EXPECT_EQ(TranslateAccelerator(wnd.GetSafeHwnd(), table, &cut), 1);
    EXPECT_TRUE(wnd.commands.empty());
    // An enabled item goes through and asks for a menu update afterwards.
    MSG save{wnd.GetSafeHwnd(), WM_KEYDOWN, 'S', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(wnd.GetSafeHwnd(), table, &save), 1);
    EXPECT_EQ(wnd.commands, std::vector<WPARAM>{kSave | 0x10000});
    EXPECT_TRUE(LCommander::GetUpdateCommandStatus());

    CCurrentEvent::sEvent = nullptr;
    bar.DestroyMenu();
    DestroyAcceleratorTable(table);
    wnd.DestroyWindow();
}

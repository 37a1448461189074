#include "platform/host/HeadlessHost.h"
#include "platform/toolbox/events/Keyboard.h"
#include "platform/toolbox/text/KeyboardLayouts.h"

#include <gtest/gtest.h>

namespace {

CarbonEvent RawKey(uint32_t kind, uint32_t keyCode, uint32_t modifiers) {
    CarbonEvent event;
    event.eventClass = kEventClassKeyboard;
    event.kind = kind;
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    return event;
}

} // namespace

TEST(KeyboardStateTest, InjectedEventsBecomeTheKeyMapModifiersAndButton) {
    KeyMap keys;
    HeadlessHost::InjectCarbonEvent(RawKey(kEventRawKeyDown, 12, shiftKey));
    HeadlessHost::InjectEvent(EventRecord{keyDown, 'w' | 13 << 8, 0, {0, 0}, shiftKey | cmdKey});
    // Nothing changes before the events are handled.
    GetKeys(keys);
    EXPECT_FALSE(IsKeyInMap(keys, 12));
    HeadlessHost::RunUntilIdle();
    GetKeys(keys);
    EXPECT_TRUE(IsKeyInMap(keys, 12));
    EXPECT_TRUE(IsKeyInMap(keys, 13));
    EXPECT_FALSE(IsKeyInMap(keys, 14));
    // The modifier keys are in the map too: 55 Command, 56 Shift.
    EXPECT_TRUE(IsKeyInMap(keys, 55));
    EXPECT_TRUE(IsKeyInMap(keys, 56));
    EXPECT_FALSE(IsKeyInMap(keys, 58));
    EXPECT_EQ(GetCurrentKeyModifiers(), uint32_t(shiftKey | cmdKey));
    EXPECT_FALSE(IsKeyInMap(keys, 200)); // beyond the map

    HeadlessHost::InjectCarbonEvent(RawKey(kEventRawKeyUp, 12, 0));
    CarbonEvent press;
    press.eventClass = kEventClassMouse;
    press.kind = kEventMouseDown;
    press.mouseLocation = HIPoint{30, 40};
    HeadlessHost::InjectCarbonEvent(press);
    HeadlessHost::RunUntilIdle();
    GetKeys(keys);
    EXPECT_FALSE(IsKeyInMap(keys, 12));
    EXPECT_TRUE(IsKeyInMap(keys, 13));
    EXPECT_EQ(GetCurrentKeyModifiers(), 0u);
    EXPECT_TRUE(Button());
    Point where{0, 0};
    GetGlobalMouse(&where);
    EXPECT_EQ(where.h, 30);
    EXPECT_EQ(where.v, 40);

    // A key code beyond the map is ignored rather than stored.
    HeadlessHost::InjectCarbonEvent(RawKey(kEventRawKeyDown, 300, 0));
    HeadlessHost::RunUntilIdle();

    HeadlessHost::Reset();
    GetKeys(keys);
    EXPECT_FALSE(IsKeyInMap(keys, 13));
    EXPECT_FALSE(Button());
}

TEST(KeyboardLayoutTest, LayoutsTranslateWithShiftAndCapsLock) {
    struct Case {
        KeyboardLayoutRef layout;
        uint16_t keyAndModifiers;
        uint8_t character;
    } cases[] = {
        {GetUSKeyboardLayout(), 0, 'a'},
        {GetUSKeyboardLayout(), 0x0200, 'A'},
        {GetUSKeyboardLayout(), 0x0400, 'A'}, // Caps Lock
        {GetUSKeyboardLayout(), 0x0400 | 18, '1'},
        {GetUSKeyboardLayout(), 0x0200 | 18, '!'},
        {GetUSKeyboardLayout(), 0x0100 | 27, '-'}, // Command changes nothing
        {GetUSKeyboardLayout(), 36, 13},
        {GetUSKeyboardLayout(), 76, 3},
        {GetUSKeyboardLayout(), 10, 0},
        {GetUSKeyboardLayout(), 0x80 | 1, 's'}, // the key-up bit is not part of the code
        {GetShiftedDigitsKeyboardLayout(), 18, '&'},
        {GetShiftedDigitsKeyboardLayout(), 0x0200 | 18, '1'},
        {GetShiftedDigitsKeyboardLayout(), 0x0200 | 29, '0'},
        {GetShiftedDigitsKeyboardLayout(), 0, 'a'},
        {nullptr, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyTranslate(c.layout, c.keyAndModifiers), c.character) << c.keyAndModifiers;
    EXPECT_EQ(GetCurrentKeyboardLayout(), GetUSKeyboardLayout());
}

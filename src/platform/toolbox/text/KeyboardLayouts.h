#pragma once

#include <cstdint>

// Keyboard layouts: what character a key code types with a set of modifiers. Two are built in:
// the standard US layout, and one whose number row types punctuation unless Shift is down. The
// script system's current layout is the US one until another is selected; its identity is the
// layout's address, which stays the same for the life of the process.
struct KeyboardLayout;
using KeyboardLayoutRef = const KeyboardLayout*;

KeyboardLayoutRef GetUSKeyboardLayout();
KeyboardLayoutRef GetShiftedDigitsKeyboardLayout();

KeyboardLayoutRef GetCurrentKeyboardLayout();
void SetCurrentKeyboardLayout(KeyboardLayoutRef layout);

// The character (Mac Roman) that the key code in the low 7 bits types with the modifier byte in
// bits 8 to 15 (Shift 0x02, Caps Lock 0x04; Command and Option change nothing here); 0 for a
// key that types nothing, or for no layout. Enter types 3, Return 13.
uint8_t KeyTranslate(KeyboardLayoutRef layout, uint16_t keyCodeAndModifiers);

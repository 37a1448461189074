#include "platform/toolbox/text/KeyboardLayouts.h"

#include <cctype>

struct KeyboardLayout {
    char plain[128];
    char shifted[128];
};

namespace {

// Key codes 0 to 127 of the ANSI keyboard; the function and arrow keys type their toolbox
// control characters.
constexpr KeyboardLayout MakeUS() {
    KeyboardLayout layout{};
    const char* plain = "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\rlj'k;\\,/nm.\t `\b\x03\x1b";
    const char* shifted = "ASDFHGZXCV\0BQWERYT!@#$^%+(&_*)}OU{IP\rLJ\"K:|<?NM>\t ~\b\x03\x1b";
    for (int i = 0; i < 54; ++i) {
        layout.plain[i] = plain[i];
        layout.shifted[i] = shifted[i];
    }
    struct {
        uint8_t code;
        char plain;
    } keypad[] = {
        {65, '.'}, {67, '*'}, {69, '+'}, {71, '\x1b'}, {75, '/'}, {76, '\x03'}, {78, '-'}, {81, '='},
        {82, '0'}, {83, '1'}, {84, '2'}, {85, '3'},    {86, '4'}, {87, '5'},    {88, '6'}, {89, '7'},
        {91, '8'}, {92, '9'}, {114, 5},  {115, 1},     {116, 11}, {117, 127},   {119, 4},  {121, 12},
        {123, 28}, {124, 29}, {125, 31}, {126, 30},    {96, 16},  {97, 16},     {98, 16},  {99, 16},
        {100, 16}, {101, 16}, {103, 16}, {105, 16},    {107, 16}, {109, 16},    {111, 16}, {113, 16},
        {118, 16}, {120, 16}, {122, 16},
    };
    for (const auto& key : keypad) {
        layout.plain[key.code] = key.plain;
        layout.shifted[key.code] = key.plain;
    }
    return layout;
}

constexpr KeyboardLayout MakeShiftedDigits() {
    KeyboardLayout layout = MakeUS();
    // The number row (key codes 18 to 29, without 24 and 27) types digits only with Shift.
    const char* digits = "123465\0\x39\x37\0\x38\x30";
    const char* punctuation = "&[{}(=\0*)\0+]";
    for (int i = 0; i < 12; ++i) {
        if (digits[i] == 0)
            continue;
        layout.plain[18 + i] = punctuation[i];
        layout.shifted[18 + i] = digits[i];
    }
    return layout;
}

constexpr KeyboardLayout kUS = MakeUS();
constexpr KeyboardLayout kShiftedDigits = MakeShiftedDigits();

KeyboardLayoutRef gCurrent = &kUS;

} // namespace

KeyboardLayoutRef GetUSKeyboardLayout() {
    return &kUS;
}

KeyboardLayoutRef GetShiftedDigitsKeyboardLayout() {
    return &kShiftedDigits;
}

KeyboardLayoutRef GetCurrentKeyboardLayout() {
    return gCurrent;
}

void SetCurrentKeyboardLayout(KeyboardLayoutRef layout) {
    gCurrent = layout;
}

uint8_t KeyTranslate(KeyboardLayoutRef layout, uint16_t keyCodeAndModifiers) {
    if (layout == nullptr)
        return 0;
    const unsigned code = keyCodeAndModifiers & 0x7F;
    const unsigned modifiers = keyCodeAndModifiers >> 8;
    const auto plain = uint8_t(layout->plain[code]);
    if (modifiers & 0x02)
        return uint8_t(layout->shifted[code]);
    if ((modifiers & 0x04) && std::islower(plain))
        return uint8_t(std::toupper(plain));
    return plain;
}

#include "framework/application/WinSystem.h"

#include "platform/toolbox/text/KeyboardLayouts.h"

#include <cctype>

uint32_t GetCharFromKeyCode(uint16_t keyCode, uint16_t modifiers) {
    const uint8_t character = KeyTranslate(GetCurrentKeyboardLayout(), uint16_t((keyCode & 0x7F) | (modifiers & 0xFF00)));
    if (character == 3)
        return 13;
    return uint32_t(std::toupper(character));
}

#include "platform/toolbox/events/Keyboard.h"

#include "platform/host/HostInput.h"
#include "platform/toolbox/events/MacEvents.h"

#include <cstring>

namespace {

struct SModifierKey {
    uint8_t keyCode;
    uint32_t modifier;
};

constexpr SModifierKey kModifierKeys[] = {
    {55, cmdKey},     {56, shiftKey}, {57, alphaLock}, {58, optionKey},
    {59, controlKey}, {60, 0x2000},   {61, 0x4000},    {62, 0x8000},
};

} // namespace

void GetKeys(KeyMap keys) {
    std::memset(keys, 0, sizeof(KeyMap));
    const uint32_t modifiers = HostInput::Modifiers();
    for (uint8_t code = 0; code < 128; ++code)
        if (HostInput::IsKeyDown(code))
            keys[code >> 3] |= uint8_t(1u << (code & 7));
    for (const SModifierKey& key : kModifierKeys)
        if (modifiers & key.modifier)
            keys[key.keyCode >> 3] |= uint8_t(1u << (key.keyCode & 7));
}

uint32_t GetCurrentKeyModifiers() {
    return HostInput::Modifiers();
}

bool Button() {
    return HostInput::IsButtonDown();
}

void GetGlobalMouse(Point* where) {
    if (where != nullptr)
        *where = HostInput::MouseLocation();
}

uint32_t GetCaretTime() {
    return 32;
}

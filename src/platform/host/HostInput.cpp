#include "platform/host/HostInput.h"

#include <bitset>

namespace {

struct State {
    std::bitset<128> keys;
    uint32_t modifiers = 0;
    bool button = false;
    Point mouse{0, 0};
};

State& Input() {
    static State state;
    return state;
}

void NoteKey(uint32_t keyCode, bool down) {
    if (keyCode < 128)
        Input().keys[keyCode] = down;
}

// Toolbox coordinates are 16-bit; a location outside them (or not a number) is pinned.
int16_t ToCoordinate(float value) {
    if (!(value > -32768.0f))
        return -32768;
    return value < 32767.0f ? int16_t(value) : int16_t(32767);
}

} // namespace

void HostInput::NoteEvent(const EventRecord& event) {
    State& input = Input();
    switch (event.what) {
    case keyDown:
    case autoKey:
    case keyUp:
        NoteKey((event.message >> 8) & 0xFF, event.what != keyUp);
        break;
    case mouseDown:
    case mouseUp:
        input.button = event.what == mouseDown;
        input.mouse = event.where;
        break;
    default:
        return;
    }
    input.modifiers = event.modifiers & ~uint32_t(btnState | activeFlag);
}

void HostInput::NoteEvent(const CarbonEvent& event) {
    State& input = Input();
    if (event.eventClass == kEventClassKeyboard) {
        if (event.keyCode && event.kind != kEventRawKeyModifiersChanged)
            NoteKey(*event.keyCode, event.kind != kEventRawKeyUp);
    } else if (event.eventClass == kEventClassMouse) {
        if (event.kind == kEventMouseDown || event.kind == kEventMouseUp)
            input.button = event.kind == kEventMouseDown;
        input.mouse = Point{ToCoordinate(event.mouseLocation.y), ToCoordinate(event.mouseLocation.x)};
    } else {
        return;
    }
    if (event.modifiers)
        input.modifiers = *event.modifiers & ~uint32_t(btnState | activeFlag);
}

bool HostInput::IsKeyDown(uint8_t keyCode) {
    return keyCode < 128 && Input().keys[keyCode];
}

uint32_t HostInput::Modifiers() {
    return Input().modifiers;
}

bool HostInput::IsButtonDown() {
    return Input().button;
}

Point HostInput::MouseLocation() {
    return Input().mouse;
}

void HostInput::Reset() {
    Input() = State();
}

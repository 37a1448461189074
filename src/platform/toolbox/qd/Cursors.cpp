#include "platform/toolbox/qd/Cursors.h"

namespace {

SCursorState& State() {
    static SCursorState state;
    return state;
}

} // namespace

void SetThemeCursor(ThemeCursor cursor) {
    State().isTheme = true;
    State().themeCursor = cursor;
}

void SetCursor(const Cursor* cursor) {
    if (cursor == nullptr)
        return;
    State().isTheme = false;
    State().image = *cursor;
}

void ShowCursor() {
    if (State().hideLevel > 0)
        --State().hideLevel;
}

void HideCursor() {
    ++State().hideLevel;
}

const SCursorState& GetCursorStateForTesting() {
    return State();
}

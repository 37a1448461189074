#pragma once

#include "platform/toolbox/resources/CursorResources.h"

#include <cstdint>

// The cursor shown on screen. The headless host shows none; it records what was set, for tests.
using ThemeCursor = uint32_t;
constexpr ThemeCursor kThemeArrowCursor = 0;
constexpr ThemeCursor kThemeCrossCursor = 5;
constexpr ThemeCursor kThemeIBeamCursor = 4;
constexpr ThemeCursor kThemeWatchCursor = 7;

void SetThemeCursor(ThemeCursor cursor);
void SetCursor(const Cursor* cursor);
void ShowCursor();
void HideCursor();

// What the host was last asked to show: a theme cursor, or a cursor image (then its copy).
struct SCursorState {
    bool isTheme = true;
    ThemeCursor themeCursor = kThemeArrowCursor;
    Cursor image{};
    int hideLevel = 0; // 0 while shown; each HideCursor adds one, each ShowCursor takes one off
};
const SCursorState& GetCursorStateForTesting();

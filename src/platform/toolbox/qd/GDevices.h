#pragma once

#include "platform/toolbox/qd/GWorld.h"

#include <cstdint>
#include <vector>

// Screen devices over a virtual screen list: by default one 1920 x 1080 main screen with a
// 22-pixel menu bar. Tests and the host may set another list.

constexpr int16_t screenDevice = 13;
constexpr int16_t screenActive = 15;

GDHandle GetMainDevice();
// Null after the last device.
GDHandle GetNextDevice(GDHandle device);
bool TestDeviceAttribute(GDHandle device, int16_t attribute);
int16_t GetMBarHeight();
// -50 for a null device or one whose available bounds are unknown.
int32_t GetAvailableWindowPositioningBounds(GDHandle device, Rect* bounds);
// The rectangle spanning all screens; false when there are none.
bool GetScreenPortBounds(Rect* bounds);

namespace plat {
// The first screen is the main one.
void SetVirtualScreens(const std::vector<GDevice>& screens, int16_t menuBarHeight);
// A screen of the list at its place on the desktop.
GDevice MakeScreen(const Rect& bounds, const Rect& available, bool active = true);
void ResetVirtualScreens();
} // namespace plat

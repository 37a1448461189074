#pragma once

#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/qd/Regions.h"
#include "platform/toolbox/theme/Theme.h"

#include <cstdint>

// The appearance's menus: fixed metrics and flat drawing into the current port.
using ThemeMenuType = uint16_t;
constexpr ThemeMenuType kThemeMenuTypePullDown = 0;
constexpr ThemeMenuType kThemeMenuTypePopUp = 1;

using ThemeMenuItemType = uint16_t;
constexpr ThemeMenuItemType kThemeMenuItemPlain = 0;
constexpr ThemeMenuItemType kThemeMenuItemHierarchical = 1;
constexpr ThemeMenuItemType kThemeMenuItemScrollUpArrow = 2;
constexpr ThemeMenuItemType kThemeMenuItemScrollDownArrow = 3;
constexpr ThemeMenuItemType kThemeMenuItemAtTop = 0x0100;
constexpr ThemeMenuItemType kThemeMenuItemAtBottom = 0x0200;
constexpr ThemeMenuItemType kThemeMenuItemHasIcon = 0x8000;

using ThemeMenuState = uint16_t;
constexpr ThemeMenuState kThemeMenuActive = 0;
constexpr ThemeMenuState kThemeMenuSelected = 1;
constexpr ThemeMenuState kThemeMenuDisabled = 3;

constexpr int32_t kThemeMetricMenuMarkColumnWidth = 63;

// Draws an item's content inside the bounds the theme leaves for it.
using MenuItemDrawingUPP = void (*)(const Rect* inBounds, int16_t inDepth, bool inIsColorDevice,
                                    void* inUserData);

OSStatus GetThemeMetric(int32_t metric, int32_t* value);
// [pixels] what the theme adds to an item's content.
OSStatus GetThemeMenuItemExtra(ThemeMenuItemType itemType, int16_t* outHeight, int16_t* outWidth);
OSStatus GetThemeMenuBackgroundRegion(const Rect* menuRect, ThemeMenuType menuType, RgnHandle region);
OSStatus DrawThemeMenuBackground(const Rect* menuRect, ThemeMenuType menuType);
OSStatus DrawThemeMenuSeparator(const Rect* itemRect);
// Draws the item's background for its state (an arrow for the scroll types) and calls the
// drawing procedure for its content, unless the item lies wholly outside the menu.
OSStatus DrawThemeMenuItem(const Rect* menuRect, const Rect* itemRect, int16_t virtualTop,
                           int16_t virtualBottom, ThemeMenuState state, ThemeMenuItemType itemType,
                           MenuItemDrawingUPP drawProc, void* userData);

#pragma once

#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <cstdint>

// Window groups: windows that move, layer and activate together. A group lives while it is
// retained; every window class has a group of its own that is never released.
struct OpaqueWindowGroupRef;
using WindowGroupRef = OpaqueWindowGroupRef*;
using WindowGroupAttributes = uint32_t;
constexpr WindowGroupAttributes kWindowGroupAttrSelectAsLayer = 1;
constexpr WindowGroupAttributes kWindowGroupAttrMoveTogether = 2;
constexpr WindowGroupAttributes kWindowGroupAttrLayerTogether = 4;
constexpr WindowGroupAttributes kWindowGroupAttrSharedActivation = 8;
constexpr OSStatus errInvalidWindowGroup = -5626;

// A new group with one retain.
OSStatus CreateWindowGroup(WindowGroupAttributes attributes, WindowGroupRef* group);
OSStatus RetainWindowGroup(WindowGroupRef group);
// The last release disposes of the group; its windows then belong to no group.
OSStatus ReleaseWindowGroup(WindowGroupRef group);
// 0 for a group that is gone.
uint32_t GetWindowGroupRetainCount(WindowGroupRef group);
OSStatus SetWindowGroupParent(WindowGroupRef group, WindowGroupRef parent);
WindowGroupRef GetWindowGroupParent(WindowGroupRef group);
OSStatus ChangeWindowGroupAttributes(WindowGroupRef group, WindowGroupAttributes set,
                                     WindowGroupAttributes clear);
WindowGroupAttributes GetWindowGroupAttributes(WindowGroupRef group);
WindowGroupRef GetWindowGroupOfClass(WindowClass windowClass);
// A window is in one group at a time; null takes it out of its group.
OSStatus SetWindowGroup(WindowRef window, WindowGroupRef group);
WindowGroupRef GetWindowGroup(WindowRef window);
// Called when a window goes away.
void RemoveWindowFromGroups(WindowRef window);

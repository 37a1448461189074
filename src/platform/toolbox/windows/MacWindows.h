#pragma once

#include "platform/toolbox/events/MacEvents.h"
#include "platform/toolbox/qd/Port.h"

#include <cstdint>
#include <string>

// Toolbox windows of the headless host: kept in memory, front to back, each drawing into its
// own port over an ARGB32 surface.
using WindowClass = uint32_t;
constexpr WindowClass kDocumentWindowClass = 6;
constexpr WindowClass kModalWindowClass = 1;
constexpr WindowClass kMovableModalWindowClass = 3;
constexpr WindowClass kFloatingWindowClass = 5;

using WindowModality = uint32_t;
constexpr WindowModality kWindowModalityNone = 0;
constexpr WindowModality kWindowModalitySystemModal = 1;
constexpr WindowModality kWindowModalityAppModal = 2;
constexpr WindowModality kWindowModalityWindowModal = 3;

struct OpaqueWindowPtr;
using WindowRef = OpaqueWindowPtr*;

// A hidden window in front of the others; bounds in global pixels. Null when its surface cannot be made.
WindowRef NewHeadlessWindow(WindowClass windowClass, const Rect& bounds);
void DisposeWindow(WindowRef window);
CGrafPtr GetWindowPort(WindowRef window);
WindowClass GetWindowClass(WindowRef window);
void SetWindowModality(WindowRef window, WindowModality modality);
WindowModality GetWindowModality(WindowRef window);
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
bool IsWindowVisible(WindowRef window);
void SelectWindow(WindowRef window);
// Moves the window behind another one, or behind every window for null; the front changes only
// when the window was in front.
void SendBehind(WindowRef window, WindowRef behindWindow);
// The frontmost visible window, or null.
WindowRef FrontWindow();
// The window behind (visible or not), or null; with null, the frontmost window.
WindowRef GetNextWindow(WindowRef window);
Rect GetWindowBounds(WindowRef window);

// The toolbox's own window attributes (the class library keeps others of its own).
using WindowAttributes = uint32_t;
constexpr WindowAttributes kWindowHideOnSuspendAttribute = 0x01000000;
void ChangeWindowAttributes(WindowRef window, WindowAttributes set, WindowAttributes clear);
WindowAttributes GetWindowAttributes(WindowRef window);

// Global to current-port coordinates: a window's port lies at its bounds; any other port (the
// screen's, an offscreen world's) at the global origin.
void GlobalToLocal(Point* pt);

// A document window's proxy: the absolute path of the file its title stands for; empty for none.
void SetWindowProxyPath(WindowRef window, const std::string& path);
std::string GetWindowProxyPath(WindowRef window);
// A Command-click in the title of a window with a proxy asks for the path menu.
bool IsWindowPathSelectClick(WindowRef window, const EventRecord* event);
// Shows the menu of the proxy's path, the file first and then each enclosing folder; the host
// answers with the item chosen (0 for none) in *itemChosen. The toolbox opens a chosen folder
// itself, so the caller has nothing more to do.
void WindowPathSelect(WindowRef window, int32_t* itemChosen);

// The program's own value on a window (the framework keeps its window implementation there).
void SetWRefCon(WindowRef window, void* refCon);
void* GetWRefCon(WindowRef window);

// Window parts of a point, front to back over the visible windows.
using WindowPartCode = int16_t;
constexpr WindowPartCode inDesk = 0;
constexpr WindowPartCode inMenuBar = 1;
constexpr WindowPartCode inContent = 3;
constexpr WindowPartCode inDrag = 4;
constexpr WindowPartCode inGrow = 5;
constexpr WindowPartCode inProxyIcon = 12;
constexpr int16_t kTitleBarHeight = 22; // [pixels] above the content
constexpr int16_t kGrowBoxSize = 15;    // [pixels] the content's bottom-right corner
constexpr int16_t kMenuBarHeight = 22;  // [pixels] the top of the main screen
// The part under a global point and its window (null on the desktop and the menu bar).
WindowPartCode FindWindow(Point where, WindowRef* window);

#pragma once

#include "framework/objects/WinDef.h"
#include "framework/windows/CDeferWindowPosList.h"
#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <cstdint>

class CImplBase;
class CMenuImplBase;
struct tagPOINT;

// The Windows-style calls over window handles. A handle is the window's implementation; the
// calls forward to its framework window and answer 0 or null for a dead or missing handle.
// 0xFFFF is the broadcast handle of WinSendMessage.
inline CImplBase* const HWND_BROADCAST = reinterpret_cast<CImplBase*>(uintptr_t(0xFFFF));
// Insert-after markers of SetWindowPos.
inline CImplBase* const HWND_TOP = nullptr;
inline CImplBase* const HWND_BOTTOM = reinterpret_cast<CImplBase*>(uintptr_t(1));
inline CImplBase* const HWND_TOPMOST = reinterpret_cast<CImplBase*>(intptr_t(-1));
inline CImplBase* const HWND_NOTOPMOST = reinterpret_cast<CImplBase*>(intptr_t(-2));

using WNDENUMPROC = BOOL (*)(CImplBase* window, LPARAM data);
using HDWP = CDeferWindowPosList*;

BOOL IsWindow(const CImplBase* window);
BOOL IsMenu(CMenuImplBase* menu);
BOOL IsChild(CImplBase* parent, CImplBase* child);
CImplBase* GetParent(CImplBase* window);
int GetDlgCtrlID(CImplBase* window);
BOOL EnableWindow(CImplBase* window, BOOL enable);
// Answers the window that had the focus.
CImplBase* SetFocus(CImplBase* window);
CImplBase* GetFocus();
// Each window has one long, whatever the index; SetWindowLong answers the previous value.
LONG SetWindowLong(CImplBase* window, int index, LONG value);
LONG GetWindowLong(CImplBase* window, int index);
DWORD GetWindowThreadProcessId(CImplBase* window, DWORD* processId);
// The implementation of a toolbox window's framework window, or null.
CImplBase* GetWindowWrapper(WindowRef window);
// From from's client coordinates (screen when null) to to's (screen when null).
int MapWindowPoints(CImplBase* from, CImplBase* to, tagPOINT* points, UINT count);
BOOL SetWindowPos(CImplBase* window, CImplBase* insertAfter, int x, int y, int cx, int cy, UINT flags);
HDWP BeginDeferWindowPos(int count);
HDWP DeferWindowPos(HDWP list, CImplBase* window, CImplBase* insertAfter, int x, int y, int cx, int cy,
                    UINT flags);
// Applies the entries and deletes the list.
BOOL EndDeferWindowPos(HDWP list);

LRESULT WinSendMessage(CImplBase* window, UINT message, WPARAM wParam, LPARAM lParam);
// Top-level framework windows from the front to the back; the thread is ignored.
BOOL EnumThreadWindows(DWORD thread, WNDENUMPROC callback, LPARAM data);
// Each child, then its own children; a 0 from the callback ends the walk of that level only.
BOOL EnumChildWindows(CImplBase* parent, WNDENUMPROC callback, LPARAM data);
// There is no message queue to look into: posted messages travel as toolbox events.
BOOL PeekMessage(void* message, CImplBase* window, UINT first, UINT last, UINT remove);
// Whether the mouse button is down.
BOOL GetInputState();

#pragma once

#include "platform/toolbox/qd/Port.h"

#include <cstdint>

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
// The frontmost visible window, or null.
WindowRef FrontWindow();

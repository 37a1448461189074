#include "platform/toolbox/windows/MacWindows.h"

#include <algorithm>
#include <vector>

struct OpaqueWindowPtr {
    CGrafPtr port;
    Rect bounds;
    WindowClass windowClass;
    WindowModality modality = kWindowModalityNone;
    bool visible = false;
};

namespace {
// Front first.
std::vector<WindowRef>& Windows() {
    static std::vector<WindowRef> windows;
    return windows;
}

bool IsLive(WindowRef window) {
    auto& windows = Windows();
    return window != nullptr && std::find(windows.begin(), windows.end(), window) != windows.end();
}
} // namespace

WindowRef NewHeadlessWindow(WindowClass windowClass, const Rect& bounds) {
    int width = std::max(0, bounds.right - bounds.left);
    int height = std::max(0, bounds.bottom - bounds.top);
    CGrafPtr port = NewPort(width, height);
    if (port == nullptr) {
        return nullptr;
    }
    auto* window = new OpaqueWindowPtr{port, bounds, windowClass};
    if (windowClass == kModalWindowClass || windowClass == kMovableModalWindowClass) {
        window->modality = kWindowModalityAppModal;
    }
    Windows().insert(Windows().begin(), window);
    return window;
}

void DisposeWindow(WindowRef window) {
    if (!IsLive(window)) {
        return;
    }
    std::erase(Windows(), window);
    DisposePort(window->port);
    delete window;
}

CGrafPtr GetWindowPort(WindowRef window) {
    return IsLive(window) ? window->port : nullptr;
}

WindowClass GetWindowClass(WindowRef window) {
    return IsLive(window) ? window->windowClass : 0;
}

void SetWindowModality(WindowRef window, WindowModality modality) {
    if (IsLive(window)) {
        window->modality = modality;
    }
}

WindowModality GetWindowModality(WindowRef window) {
    return IsLive(window) ? window->modality : kWindowModalityNone;
}

void ShowWindow(WindowRef window) {
    if (IsLive(window)) {
        window->visible = true;
    }
}

void HideWindow(WindowRef window) {
    if (IsLive(window)) {
        window->visible = false;
    }
}

bool IsWindowVisible(WindowRef window) {
    return IsLive(window) && window->visible;
}

void SelectWindow(WindowRef window) {
    if (!IsLive(window)) {
        return;
    }
    std::erase(Windows(), window);
    Windows().insert(Windows().begin(), window);
}

WindowRef FrontWindow() {
    for (WindowRef window : Windows()) {
        if (window->visible) {
            return window;
        }
    }
    return nullptr;
}

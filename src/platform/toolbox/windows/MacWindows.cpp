#include "platform/toolbox/windows/MacWindows.h"

#include "platform/host/HeadlessHost.h"
#include "platform/toolbox/text/UTF8Text.h"
#include "platform/toolbox/windows/WindowGroups.h"

#include <algorithm>
#include <vector>

struct OpaqueWindowPtr {
    CGrafPtr port;
    Rect bounds;
    WindowClass windowClass;
    WindowModality modality = kWindowModalityNone;
    bool visible = false;
    void* refCon = nullptr;
    WindowAttributes attributes = 0;
    std::string proxyPath{};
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
    RemoveWindowFromGroups(window);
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

void SendBehind(WindowRef window, WindowRef behindWindow) {
    if (!IsLive(window) || window == behindWindow || (behindWindow != nullptr && !IsLive(behindWindow))) {
        return;
    }
    auto& windows = Windows();
    std::erase(windows, window);
    if (behindWindow == nullptr) {
        windows.push_back(window);
    } else {
        windows.insert(std::find(windows.begin(), windows.end(), behindWindow) + 1, window);
    }
}

WindowRef FrontWindow() {
    for (WindowRef window : Windows()) {
        if (window->visible) {
            return window;
        }
    }
    return nullptr;
}

WindowRef GetNextWindow(WindowRef window) {
    auto& windows = Windows();
    if (window == nullptr) {
        return windows.empty() ? nullptr : windows.front();
    }
    auto it = std::find(windows.begin(), windows.end(), window);
    return it == windows.end() || it + 1 == windows.end() ? nullptr : *(it + 1);
}

Rect GetWindowBounds(WindowRef window) {
    return IsLive(window) ? window->bounds : Rect{0, 0, 0, 0};
}

void ChangeWindowAttributes(WindowRef window, WindowAttributes set, WindowAttributes clear) {
    if (IsLive(window))
        window->attributes = (window->attributes & ~clear) | set;
}

WindowAttributes GetWindowAttributes(WindowRef window) {
    return IsLive(window) ? window->attributes : 0;
}

void GlobalToLocal(Point* pt) {
    CGrafPtr port = nullptr;
    GetPort(&port);
    if (pt == nullptr || port == nullptr)
        return;
    for (WindowRef window : Windows()) {
        if (window->port == port) {
            pt->h = int16_t(pt->h - window->bounds.left);
            pt->v = int16_t(pt->v - window->bounds.top);
            return;
        }
    }
}

void SetWRefCon(WindowRef window, void* refCon) {
    if (IsLive(window)) {
        window->refCon = refCon;
    }
}

void* GetWRefCon(WindowRef window) {
    return IsLive(window) ? window->refCon : nullptr;
}

void SetWindowProxyPath(WindowRef window, const std::string& path) {
    if (IsLive(window)) {
        window->proxyPath = path;
    }
}

std::string GetWindowProxyPath(WindowRef window) {
    return IsLive(window) ? window->proxyPath : std::string();
}

bool IsWindowPathSelectClick(WindowRef window, const EventRecord* event) {
    return IsLive(window) && !window->proxyPath.empty() && event != nullptr &&
           (event->modifiers & cmdKey) != 0;
}

void WindowPathSelect(WindowRef window, int32_t* itemChosen) {
    // One line per item: the file, then its folders up to the root.
    std::u16string text;
    std::string path = GetWindowProxyPath(window);
    while (!path.empty()) {
        text += FromUTF8(path);
        text.push_back(u'\n');
        const size_t slash = path.find_last_of('/');
        path = slash == std::string::npos || path == "/" ? std::string()
                                                         : path.substr(0, slash == 0 ? 1 : slash);
    }
    const int chosen = text.empty() ? 0 : HeadlessHost::RunModal(text, 0);
    if (itemChosen != nullptr) {
        *itemChosen = chosen;
    }
}

WindowPartCode FindWindow(Point where, WindowRef* window) {
    if (window != nullptr) {
        *window = nullptr;
    }
    if (where.v >= 0 && where.v < kMenuBarHeight) {
        return inMenuBar;
    }
    for (WindowRef w : Windows()) {
        if (!w->visible) {
            continue;
        }
        const Rect& b = w->bounds;
        const bool inColumns = where.h >= b.left && where.h < b.right;
        WindowPartCode part = inDesk;
        if (inColumns && where.v >= b.top && where.v < b.bottom) {
            const bool inGrowBox = where.h >= b.right - kGrowBoxSize && where.v >= b.bottom - kGrowBoxSize;
            part = inGrowBox ? inGrow : inContent;
        } else if (inColumns && where.v >= b.top - kTitleBarHeight && where.v < b.top) {
            part = inDrag;
        }
        if (part != inDesk) {
            if (window != nullptr) {
                *window = w;
            }
            return part;
        }
    }
    return inDesk;
}

#pragma once

#include "framework/windows/CWndImpl.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <cstdint>

// The implementation of a top-level framework window: the window's root view over a toolbox
// window of the host, which it creates, shows with itself and disposes of. The toolbox window
// leads back to it through its reference value.
class CImplMacWindow : public CWndImpl {
public:
    // The class library's window attributes the run loop reads.
    static constexpr uint32_t kAttrModal = 0x80000000;
    static constexpr uint32_t kAttrGetSelectClick = 0x00100000; // clicks reach an inactive window

    CImplMacWindow(CWnd* wnd, WindowClass windowClass, const Rect& bounds, uint32_t attributes);
    ~CImplMacWindow() override;

    void Show() override;
    void Hide() override;
    // A top-level window is ordered among the toolbox's windows: to the front, to the back, or
    // just behind the window named.
    void MaybeOrderAndActivateImplWindow(CWnd* insertAfter, BOOL redraw, UINT flags) override;

    WindowRef GetMacWindow() const { return m_macWindow; }
    uint32_t GetAttributes() const { return m_attributes; }
    bool HasAttribute(uint32_t attribute) const { return (m_attributes & attribute) != 0; }

    // The implementation of a toolbox window; null for a window the framework did not make.
    static CImplMacWindow* FromMacWindow(WindowRef window);
    // The top-level implementation a window implementation sits in (itself for a top-level one).
    static CImplMacWindow* TopLevelOf(CImplBase* impl);
    // The frontmost visible window that has a framework implementation, or null.
    static CImplMacWindow* FrontFrameworkWindow();

    // Mouse input anywhere in the window goes to the window itself, not to its subpanes.
    int32_t m_bWholeWindowTarget = 0;

private:
    WindowRef m_macWindow;
    uint32_t m_attributes;
};

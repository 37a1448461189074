#include "framework/windows/CMacCompositFrameWnd.h"

#include "framework/application/AfxGlobals.h"
#include "framework/windows/CImplMacWindow.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNCREATE(CMacCompositFrameWnd, CCmdTarget)

namespace {

constexpr UINT kClassStyle = 0x1803;
constexpr uintptr_t kArrowCursor = 1000;
constexpr DWORD kExStyle = 0x12800008;
constexpr DWORD kStyle = 0x400000;

} // namespace

BOOL CMacCompositFrameWnd::Create(const tagRECT& rect, CWnd* parent) {
    const unsigned short* className =
        AfxRegisterWndClass(kClassStyle, reinterpret_cast<HCURSOR>(kArrowCursor), nullptr, nullptr);
    static const unsigned short kNoName[] = {0};
    const BOOL created =
        CreateEx(kExStyle, className, kNoName, kStyle, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, parent == nullptr ? nullptr : parent->GetSafeHwnd(), 0);
    if (WindowRef window = GetMacWindow())
        ChangeWindowAttributes(window, 0, kWindowHideOnSuspendAttribute);
    return created;
}

BOOL CMacCompositFrameWnd::HandleCreateEx(tagCREATESTRUCTW& cs) {
    const auto clamp16 = [](int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); };
    const Rect bounds{clamp16(cs.y), clamp16(cs.x), clamp16(int64_t(cs.y) + cs.cy),
                      clamp16(int64_t(cs.x) + cs.cx)};
    auto* impl = new CImplMacWindow(this, kFloatingWindowClass, bounds, 0);
    if (impl->GetMacWindow() == nullptr) {
        delete impl;
        return FALSE;
    }
    return TRUE;
}

WindowRef CMacCompositFrameWnd::GetMacWindow() const {
    const auto* impl = dynamic_cast<const CImplMacWindow*>(m_pImpl);
    return impl == nullptr ? nullptr : impl->GetMacWindow();
}

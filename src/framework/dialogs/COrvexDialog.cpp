#include "framework/dialogs/COrvexDialog.h"

#include "framework/dialogs/CEdit.h"
#include "imported/kestle/KESTLEUI.h"
#include "imported/kpa/QZUIApplication.h"
#include "platform/host/HeadlessScreen.h"

#include <algorithm>

namespace {

int64_t OverlapArea(const tagRECT& a, const tagRECT& b) {
    const int64_t width = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const int64_t height = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

bool TakesTabFocus(CWnd* wnd) {
    return wnd->IsWindowEnabled() && wnd->WinIsWindowVisible();
}

void FocusAndSelectAll(CWnd* wnd) {
    wnd->SetFocus();
    static_cast<CEdit*>(wnd)->SetSel(0, -1);
}

} // namespace

BOOL COrvexDialog::OnInitDialog() {
    CenterOnParent();
    return CDialog::OnInitDialog();
}

int COrvexDialog::DoModal() {
    CWnd* focus = CWnd::GetFocus();
    // The panels' theme layer goes quiet while the dialog runs, once it is up at all.
    const bool themeReady =
        QZUI::Application::s_instance != nullptr && QZUI::Application::s_instance->m_themeReady;
    if (themeReady)
        KESTLEUIChangeIsActive(0);
    const int result = CDialog::DoModal();
    if (themeReady)
        KESTLEUIChangeIsActive(1);
    if (focus != nullptr)
        focus->SetFocus();
    return result;
}

int COrvexDialog::DoAlert(UINT, UINT, UINT, UINT, UINT, int*) {
    return DoModal();
}

int COrvexDialog::DoAlert(UINT, const unsigned short*, UINT, UINT, UINT, int*) {
    return DoModal();
}

void COrvexDialog::CenterOnParent() {
    if (m_pParent == nullptr || m_pParent->GetSafeHwnd() == nullptr || GetSafeHwnd() == nullptr)
        return;
    tagRECT parentRect;
    m_pParent->GetWindowRect(&parentRect);
    const plat::HeadlessScreen& main = plat::HeadlessScreen::Main();
    const std::vector<tagRECT> screens = {{0, 0, main.Width(), main.Height()}};
    const tagRECT& screen = screens[GetMaxIntersectedDevice(parentRect, screens)];
    tagRECT dialogRect;
    GetWindowRect(&dialogRect);
    const tagRECT centred = CenteredOn(dialogRect, screen);
    SetWindowPos(nullptr, centred.left, centred.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

size_t COrvexDialog::GetMaxIntersectedDevice(const tagRECT& rect, const std::vector<tagRECT>& screens) {
    size_t best = 0;
    int64_t bestArea = 0;
    for (size_t i = 0; i < screens.size(); ++i) {
        if (const int64_t area = OverlapArea(rect, screens[i]); area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

tagRECT COrvexDialog::CenteredOn(const tagRECT& rect, const tagRECT& screen) {
    const int32_t dx = int32_t((int64_t(screen.left) + screen.right - rect.left - rect.right) / 2);
    const int32_t dy = int32_t((int64_t(screen.top) + screen.bottom - rect.top - rect.bottom) / 2);
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

void COrvexDialog::OnTabKey(CWnd* current, BOOL backwards) {
    if (current == nullptr)
        return;
    const UINT direction = backwards ? GW_HWNDPREV : GW_HWNDNEXT;
    for (CWnd* wnd = current->GetWindow(direction); wnd != nullptr; wnd = wnd->GetWindow(direction)) {
        if (dynamic_cast<CPropsEdit*>(wnd) != nullptr && TakesTabFocus(wnd)) {
            FocusAndSelectAll(wnd);
            return;
        }
    }
    CWnd* parent = current->GetParent();
    CWnd* start = parent == nullptr ? nullptr : parent->GetWindow(GW_CHILD);
    if (backwards)
        for (CWnd* next = start; next != nullptr; next = next->GetWindow(GW_HWNDNEXT))
            start = next;
    for (CWnd* wnd = start; wnd != nullptr && wnd != current; wnd = wnd->GetWindow(direction)) {
        if (dynamic_cast<COrvexEdit*>(wnd) != nullptr && TakesTabFocus(wnd)) {
            FocusAndSelectAll(wnd);
            return;
        }
    }
}

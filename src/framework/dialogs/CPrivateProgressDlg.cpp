#include "framework/dialogs/CPrivateProgressDlg.h"

#include "framework/application/CTimerImpl.h"
#include "framework/objects/CStringZ.h"
#include "platform/host/HostEventLoop.h"
#include "utility/files/ZadozuUtilities.h"

#include <algorithm>

namespace {

constexpr const char* kDefaultTitle = "$$$/IDS_CG_PROGRESS_CAPTION=Working";
constexpr const char* kConfirmCancel = "$$$/IDS_CONFIRM_CANCEL=Are you sure you want to Cancel?";
constexpr UINT kYesNoQuestion = 0x2004; // MB_YESNO | MB_TASKMODAL
constexpr int kIDYes = 6;
constexpr UINT kEscape = 27;

} // namespace

CPrivateProgressDlg::CPrivateProgressDlg(const char* titleKey, bool confirmCancel)
    : COrvexDialog(IDD, nullptr), m_bConfirmCancel(confirmCancel), m_nLastPump(GetTickCount()) {
    CStringZ title;
    if (titleKey != nullptr)
        title.LoadString(titleKey);
    if (title.IsEmpty())
        title.LoadString(kDefaultTitle);
    m_strTitle = title;
}

CPrivateProgressDlg::~CPrivateProgressDlg() {
    if (m_bHasWindow)
        CPrivateProgressDlg::DestroyWindow();
}

BOOL CPrivateProgressDlg::Create(CWnd* parent, bool disableParent) {
    m_pOwner = disableParent ? CWnd::GetSafeOwner(parent) : nullptr;
    if (m_pOwner != nullptr && m_pOwner->IsWindowEnabled()) {
        m_pOwner->EnableWindow(FALSE);
        m_bParentDisabled = true;
    }
    // FIXME: the window joins the modal window group and begins an application-modal state once
    // dialogs have toolbox windows of their own.
    if (!CDialog::Create(IDD, parent)) {
        if (m_bParentDisabled)
            m_pOwner->EnableWindow(TRUE);
        m_bParentDisabled = false;
        return FALSE;
    }
    m_bHasWindow = true;
    return TRUE;
}

BOOL CPrivateProgressDlg::OnInitDialog() {
    COrvexDialog::OnInitDialog();
    m_progress.SetRange32(m_nMin, m_nMax);
    m_progress.SetStep(m_nStep);
    m_progress.SetPos(m_nMin);
    SetCaption(m_strTitle);
    // FIXME: in indeterminate mode chasing arrows take the bar's place once dialog items are panes.
    return TRUE;
}

BOOL CPrivateProgressDlg::DestroyWindow() {
    if (m_bParentDisabled && m_pOwner != nullptr)
        m_pOwner->EnableWindow(TRUE);
    m_bParentDisabled = false;
    m_bHasWindow = false;
    return CWnd::DestroyWindow();
}

void CPrivateProgressDlg::PumpMessages() {
    const uint32_t now = GetTickCount();
    // A clock that went backwards counts as a long wait.
    if (now >= m_nLastPump && now - m_nLastPump <= kPumpInterval)
        return;
    m_nLastPump = now;
    // Minimised updates only redraw the window, which draws straight into its surface anyway.
    if (!m_bMinimizeUpdates)
        HostEventLoop::Get().RunUntilIdle();
}

BOOL CPrivateProgressDlg::CheckCancelButton() {
    PumpMessages();
    const bool pressed = m_bCancelPressed;
    m_bCancelPressed = false;
    if (!pressed)
        return FALSE;
    if (!m_bConfirmCancel)
        return TRUE;
    return ZadozuUtilities::DisplayMessageBox(kConfirmCancel, kYesNoQuestion) == kIDYes;
}

void CPrivateProgressDlg::SetRange(int lower, int upper) {
    if (m_bRelativeMode)
        return;
    m_nMin = lower;
    m_nMax = upper;
    m_progress.SetRange32(lower, upper);
}

void CPrivateProgressDlg::GetRange(int& lower, int& upper) const {
    lower = m_nMin;
    upper = m_nMax;
}

int CPrivateProgressDlg::SetPos(int pos) {
    if (m_bRelativeMode)
        return 0;
    PumpMessages();
    return m_progress.SetPos(pos);
}

int CPrivateProgressDlg::SetStep(int step) {
    if (m_bRelativeMode)
        return 0;
    m_nStep = step;
    return m_progress.SetStep(step);
}

int CPrivateProgressDlg::StepIt() {
    if (m_bRelativeMode)
        return 0;
    PumpMessages();
    return m_progress.StepIt();
}

void CPrivateProgressDlg::UseRelativeMode() {
    m_bRelativeMode = true;
    m_progress.SetRange32(0, kRelativeSteps);
    m_progress.SetPos(0);
    m_nLastRelativePos = 0;
    m_current = TProgressNode{0.0, 1.0};
}

void CPrivateProgressDlg::SetRelativePos(double fraction) {
    if (!m_bRelativeMode)
        return;
    PumpMessages();
    if (!(m_current.scale > 0.0))
        return;
    const double steps = (m_current.scale * fraction + m_current.start) * kRelativeSteps;
    // Clamped before the conversion, so that no fraction can overflow it.
    const int pos = int(std::clamp(steps, 0.0, double(kRelativeSteps)));
    if (pos > m_nLastRelativePos) {
        m_progress.SetPos(pos);
        m_nLastRelativePos = pos;
    }
}

void CPrivateProgressDlg::_PushRelativeScope(double offset, double size) {
    if (!m_bRelativeMode)
        return;
    m_scopes.push_back(m_current);
    m_current = TProgressNode{m_current.start + offset * m_current.scale, m_current.scale * size};
}

void CPrivateProgressDlg::_PopRelativeScope() {
    if (m_scopes.empty())
        return;
    m_current = m_scopes.back();
    m_scopes.pop_back();
}

void CPrivateProgressDlg::OnCancel() {
    m_bCancelPressed = true;
}

void CPrivateProgressDlg::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == kEscape)
        m_bCancelPressed = true;
    else
        COrvexDialog::OnKeyDown(nChar, nRepCnt, nFlags);
}

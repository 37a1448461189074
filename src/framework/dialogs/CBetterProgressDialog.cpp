#include "framework/dialogs/CBetterProgressDialog.h"

#include "framework/application/CTimerImpl.h"
#include "framework/application/CWinApp.h"
#include "framework/application/UMMCursor.h"

CBetterProgressDialog* CBetterProgressDialog::s_ProgressDialog = nullptr;

CBetterProgressDialog::CBetterProgressDialog(const char* titleKey, bool showAtOnce, bool disableParent,
                                             bool cancelAllowed)
    : CPrivateProgressDlg(titleKey, true), m_creationTime(GetTickCount()), m_bShowAtOnce(showAtOnce),
      m_bDisableParent(disableParent), m_bCancelAllowed(cancelAllowed) {
    s_ProgressDialog = this;
}

CBetterProgressDialog::~CBetterProgressDialog() {
    if (HasWindow())
        CBetterProgressDialog::DestroyWindow();
    RestoreBusyCursor();
    if (s_ProgressDialog == this)
        s_ProgressDialog = nullptr;
}

BOOL CBetterProgressDialog::WinShowWindow(int command) {
    if (!HasWindow()) {
        if (!Create(nullptr, m_bDisableParent))
            return FALSE;
        SuppressBusyCursor();
        m_progress.SetRange32(m_nMin, m_nMax);
    }
    return CWnd::WinShowWindow(command);
}

void CBetterProgressDialog::SetRange(int lower, int upper) {
    m_nMin = lower;
    m_nMax = upper;
    if (HasWindow())
        m_progress.SetRange32(lower, upper);
    if (m_bShowAtOnce) {
        WinShowWindow(SW_SHOW);
        m_progress.SetPos(m_nMin);
    }
}

int CBetterProgressDialog::SetPos(int pos) {
    if (!HasWindow()) {
        const uint32_t elapsed = GetTickCount() - m_creationTime;
        const int64_t middle = (int64_t(m_nMin) + m_nMax) / 2;
        if (elapsed > kShowDelay && pos < middle)
            WinShowWindow(SW_SHOW);
        if (!HasWindow())
            return 0;
    }
    return CPrivateProgressDlg::SetPos(pos);
}

int CBetterProgressDialog::GetPos() {
    const int pos = m_progress.SetPos(0);
    m_progress.SetPos(pos);
    return pos;
}

void CBetterProgressDialog::SetTitle(const unsigned short* title) {
    m_strTitle = title == nullptr ? CString() : CString(title);
    if (HasWindow())
        SetCaption(m_strTitle);
}

BOOL CBetterProgressDialog::CheckCancelButton() {
    if (!HasWindow() || !m_bCancelAllowed)
        return FALSE;
    return CPrivateProgressDlg::CheckCancelButton();
}

void CBetterProgressDialog::SuppressBusyCursor() {
    // Only a running busy animation is suspended, so that the restore gives back exactly what
    // this window took.
    CWinApp* app = AfxGetApp();
    if (m_bBusyCursorSuppressed || app == nullptr || !UMMCursor::sInAnimatedCursor)
        return;
    app->SuspendWaitCursor();
    m_bBusyCursorSuppressed = true;
}

void CBetterProgressDialog::RestoreBusyCursor() {
    if (!m_bBusyCursorSuppressed)
        return;
    m_bBusyCursorSuppressed = false;
    if (CWinApp* app = AfxGetApp())
        app->ResumeWaitCursor();
}

BOOL CBetterProgressDialog::DestroyWindow() {
    RestoreBusyCursor();
    return CPrivateProgressDlg::DestroyWindow();
}

void CBetterProgressDialog::StaticStepIt() {
    if (s_ProgressDialog != nullptr)
        s_ProgressDialog->StepIt();
}

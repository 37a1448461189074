#include "framework/dialogs/CProgressDlg.h"

#include "framework/application/CWinApp.h"
#include "framework/dialogs/CPrivateProgressDlg.h"

CPrivateProgressDlg* CProgressDlg::m_sdlg = nullptr;
CProgressDlg* CProgressDlg::m_owner = nullptr;
int CProgressDlg::m_sdlg_usage = 0;
bool CProgressDlg::m_sdlg_initok = false;
CAutoProgressDialogCloser* CAutoProgressDialogCloser::m_pCurrent = nullptr;

CProgressDlg::CProgressDlg(const char* titleKey, bool confirmCancel) {
    if (m_sdlg_usage == 0 && m_sdlg == nullptr) {
        m_sdlg = new CPrivateProgressDlg(titleKey, confirmCancel);
        m_owner = this;
    }
    ++m_sdlg_usage;
}

CProgressDlg::~CProgressDlg() {
    if (--m_sdlg_usage == 0) {
        delete m_sdlg;
        m_sdlg = nullptr;
        m_owner = nullptr;
        m_sdlg_initok = false;
    }
    CAutoProgressDialogCloser::Forget(this);
}

BOOL CProgressDlg::Create(CWnd* parent, BOOL indeterminate) {
    if (m_sdlg_initok || m_sdlg == nullptr)
        return FALSE;
    m_sdlg->m_bIndeterminate = indeterminate;
    m_sdlg_initok = m_sdlg->Create(parent, true) != FALSE;
    return m_sdlg_initok;
}

BOOL CProgressDlg::CheckCancelButton() {
    return m_sdlg != nullptr && m_sdlg->CheckCancelButton();
}

void CProgressDlg::SetRange(int lower, int upper) {
    if (IsOwner() && m_sdlg->m_bIndeterminate == 0)
        m_sdlg->SetRange(lower, upper);
}

void CProgressDlg::GetRange(int& lower, int& upper) {
    if (IsOwner())
        m_sdlg->GetRange(lower, upper);
}

int CProgressDlg::SetPos(int pos) {
    return IsOwner() ? m_sdlg->SetPos(pos) : 0;
}

int CProgressDlg::SetStep(int step) {
    return IsOwner() && !m_sdlg->IsRelativeMode() ? m_sdlg->SetStep(step) : 0;
}

int CProgressDlg::StepIt() {
    return IsOwner() ? m_sdlg->StepIt() : 0;
}

void CProgressDlg::SetRelativePos(double fraction) {
    if (IsOwner())
        m_sdlg->SetRelativePos(fraction);
}

void CProgressDlg::MinimizeUpdates(bool minimize) {
    if (IsOwner())
        m_sdlg->m_bMinimizeUpdates = minimize;
}

void CProgressDlg::UseRelativeMode() {
    if (IsOwner())
        m_sdlg->UseRelativeMode();
}

BOOL CProgressDlg::DestroyWindow() {
    if (m_sdlg_usage != 0 || m_sdlg == nullptr || !m_sdlg->HasWindow())
        return FALSE;
    m_sdlg->DestroyWindow();
    m_sdlg_initok = false;
    return TRUE;
}

StRelativeProgressScope::StRelativeProgressScope(CProgressDlg* progress, double offset, double size)
    : m_progress(progress != nullptr && progress->IsOwner() ? progress : nullptr) {
    if (m_progress != nullptr)
        CProgressDlg::m_sdlg->_PushRelativeScope(offset, size);
}

StRelativeProgressScope::~StRelativeProgressScope() {
    if (m_progress != nullptr && m_progress->IsOwner())
        CProgressDlg::m_sdlg->_PopRelativeScope();
}

StRelativeProgressDisable::StRelativeProgressDisable(CProgressDlg* progress) : m_scope(progress, 0.0, 0.0) {}

StRelativeProgressDisable::~StRelativeProgressDisable() = default;

CAutoProgressDialogCloser::CAutoProgressDialogCloser() : m_pNext(m_pCurrent) {
    m_pCurrent = this;
}

CAutoProgressDialogCloser::~CAutoProgressDialogCloser() {
    Close();
    m_pCurrent = m_pNext;
}

void CAutoProgressDialogCloser::Open(CProgressDlg** slot) {
    if (m_pCurrent != nullptr)
        m_pCurrent->m_slot = slot;
}

void CAutoProgressDialogCloser::Close() {
    if (m_slot == nullptr || *m_slot == nullptr)
        return;
    if (CWinApp::gApp != nullptr && CWinApp::gApp->GetMainWnd() != nullptr)
        CWinApp::gApp->GetMainWnd()->EnableWindow(TRUE);
    CProgressDlg* progress = *m_slot;
    *m_slot = nullptr;
    delete progress;
}

void CAutoProgressDialogCloser::Forget(const CProgressDlg* progress) {
    for (CAutoProgressDialogCloser* closer = m_pCurrent; closer != nullptr; closer = closer->m_pNext)
        if (closer->m_slot != nullptr && *closer->m_slot == progress)
            closer->m_slot = nullptr;
}

#pragma once

#include "framework/dialogs/CPrivateProgressDlg.h"

#include <cstdint>

// A progress window of its own that appears only when the work takes a while: at once when
// asked to, or on a position reported more than two seconds after construction while less
// than half the work is done. One at a time, reachable through s_ProgressDialog.
class CBetterProgressDialog : public CPrivateProgressDlg {
public:
    static constexpr uint32_t kShowDelay = 2000; // [ms]
    static constexpr int kIDCancel = 2;

    CBetterProgressDialog(const char* titleKey = nullptr, bool showAtOnce = false, bool disableParent = true,
                          bool cancelAllowed = true);
    ~CBetterProgressDialog() override;

    // Creates the window on first use.
    BOOL WinShowWindow(int command);
    void SetRange(int lower, int upper) override;
    // Answers 0 while there is no window.
    int SetPos(int pos) override;
    virtual int GetPos();
    void SetTitle(const unsigned short* title);
    // False unless the window is up and cancelling is allowed.
    // FIXME: without cancelling the Cancel button should also be hidden and the window shrunk,
    // once dialogs lay out their items.
    BOOL CheckCancelButton() override;
    BOOL DestroyWindow() override;

    static void StaticStepIt();
    // The application's busy animation gives way to the arrow while the window is up.
    void SuppressBusyCursor();
    void RestoreBusyCursor();

    static CBetterProgressDialog* s_ProgressDialog;

    uint32_t m_creationTime; // [ms] GetTickCount
    bool m_bBusyCursorSuppressed = false;
    bool m_bShowAtOnce;
    bool m_bDisableParent;
    bool m_bCancelAllowed;
};

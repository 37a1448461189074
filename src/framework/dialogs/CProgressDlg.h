#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/WinDef.h"

class CPrivateProgressDlg;
class CWnd;

// Where code wants progress it makes one of these. All façades alive at one time share one
// progress window; only the first (the owner) drives it, so nested operations neither open a
// second window nor disturb the outer one.
class CProgressDlg : public CObject {
public:
    explicit CProgressDlg(const char* titleKey = nullptr, bool confirmCancel = false);
    ~CProgressDlg() override;
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Creates the shared window once, disabling the parent's owner meanwhile.
    BOOL Create(CWnd* parent = nullptr, BOOL indeterminate = FALSE);
    bool IsOwner() const { return m_owner == this; }

    // Asked by anyone: a Cancel press reaches every operation.
    virtual BOOL CheckCancelButton();
    // The owner's alone; for others these do nothing and answer 0 or false.
    virtual void SetRange(int lower, int upper);
    virtual void GetRange(int& lower, int& upper);
    virtual int SetPos(int pos);
    int SetStep(int step);
    int StepIt();
    void SetRelativePos(double fraction);
    void MinimizeUpdates(bool minimize);
    void UseRelativeMode();
    // Closes the shared window once no façade is alive any more.
    virtual BOOL DestroyWindow();

    static CPrivateProgressDlg* m_sdlg;
    static CProgressDlg* m_owner;
    static int m_sdlg_usage;
    static bool m_sdlg_initok;
};

// Maps the fractions of the work inside the scope onto offset .. offset + size of the bar.
// Only the owner's scopes count.
class StRelativeProgressScope {
public:
    StRelativeProgressScope(CProgressDlg* progress, double offset, double size);
    ~StRelativeProgressScope();
    StRelativeProgressScope(const StRelativeProgressScope&) = delete;
    StRelativeProgressScope& operator=(const StRelativeProgressScope&) = delete;

private:
    CProgressDlg* m_progress; // null when the scope pushed nothing
};

// Keeps the bar where it is for the work inside the scope.
class StRelativeProgressDisable {
public:
    explicit StRelativeProgressDisable(CProgressDlg* progress);
    ~StRelativeProgressDisable();
    StRelativeProgressDisable(const StRelativeProgressDisable&) = delete;
    StRelativeProgressDisable& operator=(const StRelativeProgressDisable&) = delete;

private:
    StRelativeProgressScope m_scope;
};

// Deletes the progress façade handed to it by Open when the scope ends, however it ends.
class CAutoProgressDialogCloser {
public:
    CAutoProgressDialogCloser();
    ~CAutoProgressDialogCloser();
    CAutoProgressDialogCloser(const CAutoProgressDialogCloser&) = delete;
    CAutoProgressDialogCloser& operator=(const CAutoProgressDialogCloser&) = delete;

    // Gives the slot to the innermost closer; nothing happens without one.
    static void Open(CProgressDlg** slot);
    void Close();
    // A façade being deleted leaves every slot that held it.
    static void Forget(const CProgressDlg* progress);

    static CAutoProgressDialogCloser* m_pCurrent;

private:
    CProgressDlg** m_slot = nullptr;
    CAutoProgressDialogCloser* m_pNext;
};

#pragma once

#include "framework/dialogs/COrvexDialog.h"
#include "framework/dialogs/CProgressCtrl.h"
#include "imported/coretypes/CString.h"

#include <cstdint>
#include <deque>

// The progress window: a bar and a Cancel button, kept live by pumping events while the work
// runs. In absolute mode the bar shows a position within a range; in relative mode the work
// reports fractions 0.0-1.0, which nested sub-ranges map onto a bar of 250 steps that only
// ever moves forward.
class CPrivateProgressDlg : public COrvexDialog {
public:
    static constexpr UINT IDD = 788;
    static constexpr int kIDProgressBar = 14545;
    static constexpr int kRelativeSteps = 250;
    static constexpr uint32_t kPumpInterval = 100; // [ms]

    struct TProgressNode {
        double start;
        double scale;
    };

    // The title is the localised text of the "$$$/" key, or the default caption.
    explicit CPrivateProgressDlg(const char* titleKey = nullptr, bool confirmCancel = false);
    ~CPrivateProgressDlg() override;

    // Creates the window over the owner (disabled meanwhile when asked); false, with the owner
    // enabled again, when it cannot be made.
    virtual BOOL Create(CWnd* parent, bool disableParent);
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    bool HasWindow() const { return m_bHasWindow; }

    // Lets queued events run, at most once per kPumpInterval.
    void PumpMessages();

    // Takes the Cancel press, asking first when confirmation is wanted.
    virtual BOOL CheckCancelButton();
    virtual void SetRange(int lower, int upper);
    virtual void GetRange(int& lower, int& upper) const;
    virtual int SetPos(int pos);
    int SetStep(int step);
    int StepIt();

    void UseRelativeMode();
    bool IsRelativeMode() const { return m_bRelativeMode; }
    void SetRelativePos(double fraction);
    // Fractions 0-1 of the inner work map to offset .. offset + size of the current sub-range.
    void _PushRelativeScope(double offset, double size);
    void _PopRelativeScope();

    // Cancel and Escape only note the press; the work decides when to stop.
    void OnCancel() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    CProgressCtrl& GetProgressBar() { return m_progress; }
    const CString& GetTitle() const { return m_strTitle; }

    bool m_bRelativeMode = false;
    bool m_bConfirmCancel;
    int32_t m_nLastRelativePos = 0;
    TProgressNode m_current{0.0, 1.0};
    std::deque<TProgressNode> m_scopes;
    CProgressCtrl m_progress;
    CString m_strTitle;
    int32_t m_nMin = 0;
    int32_t m_nMax = 100;
    int32_t m_nStep = 10;
    bool m_bCancelPressed = false;
    bool m_bParentDisabled = false;
    int32_t m_bIndeterminate = 0;
    bool m_bMinimizeUpdates = false;

protected:
    CWnd* m_pOwner = nullptr;

private:
    bool m_bHasWindow = false;
    uint32_t m_nLastPump; // [ms] GetTickCount
};

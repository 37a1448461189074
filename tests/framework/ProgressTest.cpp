#include "framework/application/CWinApp.h"
#include "framework/application/UMMCursor.h"
#include "framework/dialogs/CBetterProgressDialog.h"
#include "framework/dialogs/CPrivateProgressDlg.h"
#include "framework/dialogs/CProgressDlg.h"
#include "framework/windows/CWnd.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostEventLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr UINT kEscape = 27;
constexpr int kIDYes = 6;
constexpr int kIDNo = 7;

// [ms] moves virtual time without running the event loop, as long work does.
void Work(uint64_t milliseconds) {
    HostClock::AdvanceTo(HostClock::Nanoseconds() + milliseconds * 1000000);
}

class ProgressTest : public ::testing::Test {
protected:
    void TearDown() override {
        HeadlessHost::Reset();
        EXPECT_EQ(CProgressDlg::m_sdlg, nullptr);
        EXPECT_EQ(CProgressDlg::m_sdlg_usage, 0);
    }
    static int Bar() { return CProgressDlg::m_sdlg->GetProgressBar().GetPos(); }
};

TEST_F(ProgressTest, NestedFacadesShareOneWindowThatOnlyTheOuterDrives) {
    auto outer = std::make_unique<CProgressDlg>("$$$/IDS_SAVING=Saving");
    ASSERT_TRUE(outer->Create());
    EXPECT_TRUE(CProgressDlg::m_sdlg->HasWindow());
    EXPECT_EQ(CProgressDlg::m_sdlg->GetTitle(), CString("Saving"));
    outer->SetRange(0, 200);
    outer->SetPos(40);

    auto inner = std::make_unique<CProgressDlg>("$$$/IDS_OTHER=Other");
    EXPECT_FALSE(inner->Create());
    EXPECT_FALSE(inner->IsOwner());
    inner->SetRange(0, 10);
    EXPECT_EQ(inner->SetPos(5), 0);
    EXPECT_EQ(inner->StepIt(), 0);
    int lower = -1;
    int upper = -1;
    inner->GetRange(lower, upper);
    EXPECT_EQ(lower, -1);
    outer->GetRange(lower, upper);
    EXPECT_EQ(upper, 200);
    EXPECT_EQ(Bar(), 40);

    // The window outlives the inner operation and goes with the last façade.
    inner.reset();
    ASSERT_NE(CProgressDlg::m_sdlg, nullptr);
    EXPECT_TRUE(CProgressDlg::m_sdlg->HasWindow());
    EXPECT_FALSE(outer->DestroyWindow()); // a live façade keeps it
    outer->StepIt();
    EXPECT_EQ(Bar(), 50);
    outer.reset();
    EXPECT_FALSE(CProgressDlg::m_sdlg_initok);
}

TEST_F(ProgressTest, RelativeScopesMapFractionsAndTheBarNeverMovesBack) {
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    progress.UseRelativeMode();
    {
        StRelativeProgressScope second(&progress, 0.5, 0.5);
        progress.SetRelativePos(0.5);
        EXPECT_EQ(Bar(), 187); // (0.5 × 0.5 + 0.5) × 250, truncated
        {
            StRelativeProgressDisable quiet(&progress);
            progress.SetRelativePos(1.0);
            EXPECT_EQ(Bar(), 187);
        }
        progress.SetRelativePos(0.8);
        EXPECT_EQ(Bar(), 225);
    }
    progress.SetRelativePos(0.2);
    EXPECT_EQ(Bar(), 225);
    progress.SetRelativePos(7.0); // beyond the end: the bar stops at its last step
    EXPECT_EQ(Bar(), 250);

    // Absolute calls are ignored in relative mode.
    progress.SetRange(0, 10);
    progress.SetPos(3);
    EXPECT_EQ(Bar(), 250);
}

TEST_F(ProgressTest, ANonOwnersScopeLeavesTheOwnersRangeAlone) {
    CProgressDlg outer;
    outer.UseRelativeMode();
    {
        CProgressDlg inner;
        StRelativeProgressScope scope(&inner, 0.0, 0.1);
        outer.SetRelativePos(0.5);
    }
    EXPECT_EQ(Bar(), 125);
}

TEST_F(ProgressTest, EscapeAsksBeforeCancellingWhenConfirmationIsWanted) {
    CProgressDlg progress(nullptr, true);
    ASSERT_TRUE(progress.Create());
    const size_t asked = HeadlessHost::ModalLog().size();
    EXPECT_FALSE(progress.CheckCancelButton());
    EXPECT_EQ(HeadlessHost::ModalLog().size(), asked);

    CProgressDlg::m_sdlg->OnKeyDown(kEscape, 1, 0);
    HeadlessHost::AnswerNextModal(kIDNo);
    EXPECT_FALSE(progress.CheckCancelButton());
    ASSERT_EQ(HeadlessHost::ModalLog().size(), asked + 1);
    EXPECT_NE(HeadlessHost::ModalLog().back().find(u"Cancel"), std::u16string::npos);
    EXPECT_FALSE(progress.CheckCancelButton()); // the press was forgotten
    EXPECT_EQ(HeadlessHost::ModalLog().size(), asked + 1);

    CProgressDlg::m_sdlg->OnCancel();
    HeadlessHost::AnswerNextModal(kIDYes);
    EXPECT_TRUE(progress.CheckCancelButton());
    EXPECT_TRUE(CProgressDlg::m_sdlg->HasWindow()); // cancelling never closes the window itself
}

TEST_F(ProgressTest, WithoutConfirmationAPressCancelsAtOnce) {
    CProgressDlg progress;
    CProgressDlg::m_sdlg->OnKeyDown('A', 1, 0);
    EXPECT_FALSE(progress.CheckCancelButton());
    CProgressDlg::m_sdlg->OnKeyDown(kEscape, 1, 0);
    const size_t asked = HeadlessHost::ModalLog().size();
    EXPECT_TRUE(progress.CheckCancelButton());
    EXPECT_EQ(HeadlessHost::ModalLog().size(), asked);
}

TEST_F(ProgressTest, EventsArePumpedAtMostEveryHundredMilliseconds) {
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create());
    int delivered = 0;
    HostEventLoop::Get().Post([&delivered] { ++delivered; });
    progress.SetPos(10);
    EXPECT_EQ(delivered, 0);
    Work(100);
    progress.SetPos(20);
    EXPECT_EQ(delivered, 0);
    Work(1);
    progress.SetPos(30);
    EXPECT_EQ(delivered, 1);

    // Minimised updates only redraw.
    progress.MinimizeUpdates(true);
    HostEventLoop::Get().Post([&delivered] { ++delivered; });
    Work(500);
    progress.StepIt();
    EXPECT_EQ(delivered, 1);
}

TEST_F(ProgressTest, TheOwnerIsDisabledWhileTheWindowIsUp) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, nullptr, WS_VISIBLE, 0, 0, 300, 200, nullptr, 0));
    ASSERT_TRUE(parent.IsWindowEnabled());
    {
        CProgressDlg progress;
        ASSERT_TRUE(progress.Create(&parent));
        EXPECT_FALSE(parent.IsWindowEnabled());
    }
    EXPECT_TRUE(parent.IsWindowEnabled());

    // An owner that was disabled already stays so.
    parent.EnableWindow(FALSE);
    {
        CProgressDlg progress;
        ASSERT_TRUE(progress.Create(&parent));
    }
    EXPECT_FALSE(parent.IsWindowEnabled());
}

TEST_F(ProgressTest, TheCloserDeletesTheFacadeItWasGivenOnce) {
    CProgressDlg* progress = nullptr;
    {
        CAutoProgressDialogCloser closer;
        progress = new CProgressDlg;
        CAutoProgressDialogCloser::Open(&progress);
    }
    EXPECT_EQ(progress, nullptr);

    CProgressDlg* early = nullptr;
    {
        CAutoProgressDialogCloser closer;
        early = new CProgressDlg;
        CAutoProgressDialogCloser::Open(&early);
        delete early; // deleted by hand: the closer must not delete it again
    }
    CAutoProgressDialogCloser::Open(&early); // no closer: nothing happens
    EXPECT_EQ(CAutoProgressDialogCloser::m_pCurrent, nullptr);
}

struct BetterCase {
    const char* name;
    uint64_t elapsed; // [ms] before the position is reported
    int pos;
    bool shown;
};

TEST_F(ProgressTest, TheBetterDialogAppearsOnlyForLongWorkFarFromDone) {
    const BetterCase cases[] = {
        {"quick work", 1500, 10, false},
        {"slow but nearly done", 3000, 90, false},
        {"slow and early", 3000, 10, true},
        {"slow, at the middle", 3000, 50, false},
    };
    for (const BetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBetterProgressDialog dialog;
        EXPECT_EQ(CBetterProgressDialog::s_ProgressDialog, &dialog);
        dialog.SetRange(0, 100);
        EXPECT_FALSE(dialog.HasWindow());
        Work(c.elapsed);
        const int answer = dialog.SetPos(c.pos);
        EXPECT_EQ(dialog.HasWindow(), c.shown);
        if (c.shown) {
            EXPECT_EQ(dialog.GetPos(), c.pos);
        } else {
            EXPECT_EQ(answer, 0);
            EXPECT_FALSE(dialog.CheckCancelButton());
        }
    }
    EXPECT_EQ(CBetterProgressDialog::s_ProgressDialog, nullptr);
    CBetterProgressDialog::StaticStepIt(); // none alive: nothing happens
}

TEST_F(ProgressTest, TheBetterDialogCanShowAtOnceAndRefuseCancelling) {
    CBetterProgressDialog dialog(nullptr, true, false, false);
    dialog.SetRange(10, 20);
    ASSERT_TRUE(dialog.HasWindow());
    EXPECT_EQ(dialog.GetPos(), 10);
    dialog.SetStep(5);
    CBetterProgressDialog::StaticStepIt();
    EXPECT_EQ(dialog.GetPos(), 15);
    dialog.SetTitle(reinterpret_cast<const unsigned short*>(u"Exporting"));
    EXPECT_EQ(dialog.GetCaption(), CString("Exporting"));
    dialog.OnCancel();
    EXPECT_FALSE(dialog.CheckCancelButton());
}

TEST_F(ProgressTest, TheBetterDialogSuspendsTheBusyCursorWhileItIsUp) {
    CWinApp app;
    app.DoWaitCursor(1);
    {
        CBetterProgressDialog dialog(nullptr, true);
        dialog.SetRange(0, 10);
        ASSERT_TRUE(dialog.HasWindow());
        EXPECT_TRUE(dialog.m_bBusyCursorSuppressed);
        EXPECT_EQ(UMMCursor::sSuspendCount, 1);
        dialog.DestroyWindow();
        EXPECT_EQ(UMMCursor::sSuspendCount, 0);
        EXPECT_FALSE(dialog.m_bBusyCursorSuppressed);
    }
    EXPECT_TRUE(UMMCursor::sInAnimatedCursor); // the animation itself goes on
    app.DoWaitCursor(-1);
    // Without a busy animation there is nothing to suspend, and nothing is given back later.
    CBetterProgressDialog quiet(nullptr, true);
    quiet.SetRange(0, 10);
    EXPECT_FALSE(quiet.m_bBusyCursorSuppressed);
    EXPECT_EQ(UMMCursor::sSuspendCount, 0);
}

} // namespace

#include "framework/application/CPostedMessage.h"
#include "framework/application/CTimer.h"
#include "framework/application/StListeningSuppressor.h"
#include "framework/dialogs/CDialogViewImpl.h"
#include "framework/exceptions/CException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CWnd.h"
#include "framework/windows/CWndImpl.h"
#include "platform/host/HostEventLoop.h"
#include "platform/powerplant/LCommander.h"
#include "platform/powerplant/LException.h"
#include "platform/powerplant/LListener.h"
#include "platform/powerplant/LStream.h"
#include "platform/powerplant/LView.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

// A window that records what reaches it under its name.
class TestWnd : public CWnd {
public:
    explicit TestWnd(std::string name, bool dialog = false) : m_name(std::move(name)), m_dialog(dialog) {}

    BOOL IsDialog() const override { return m_dialog; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) {
            gLog.push_back("destroy " + m_name);
        } else if (message >= WM_USER) {
            gLog.push_back("message " + m_name + " " + std::to_string(message - WM_USER));
        }
        if (m_throw) {
            m_throw();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnNcDestroy() override {
        gLog.push_back("ncdestroy " + m_name);
        CWnd::OnNcDestroy();
    }
    void OnShowWindow(BOOL show, UINT) override { gLog.push_back(std::string("show ") + (show ? "1" : "0")); }
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) override {
        m_lastPosFlags = flags;
        return CWnd::SetWindowPos(after, x, y, cx, cy, flags);
    }
    void OnSetFocus(CWnd* old) override { gLog.push_back("setfocus " + m_name + (old ? " from old" : "")); }
    void OnKillFocus(CWnd* next) override { gLog.push_back("killfocus " + m_name + (next ? " to new" : "")); }

    std::string m_name;
    bool m_dialog;
    UINT m_lastPosFlags = 0;
    void (*m_throw)() = nullptr;
};

// Windows made here are deleted by the test (not owned by their implementations).
TestWnd* MakeWnd(const char* name, CWnd* parent, bool visible = true, bool dialog = false) {
    auto* wnd = new TestWnd(name, dialog);
    EXPECT_TRUE(wnd->CreateEx(0, nullptr, nullptr, WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 40, 20,
                              parent == nullptr ? nullptr : parent->m_pImpl, 0));
    return wnd;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    void TearDown() override {
        HostEventLoop::Get().Reset();
        LCommander::sTarget = nullptr;
    }
};

TEST_F(WindowTest, ChildOrderDependsOnWhetherTheParentIsADialog) {
    struct Case {
        bool dialog;
        UINT relation;
        int from;     // index into a, b, c (created in this order, c frontmost)
        int expected; // -1 for none
    };
    const Case cases[] = {
        {false, GW_CHILD, -1, 2},   {false, GW_HWNDNEXT, 2, 1}, {false, GW_HWNDNEXT, 0, -1},
        {false, GW_HWNDPREV, 1, 2}, {true, GW_CHILD, -1, 0},    {true, GW_HWNDNEXT, 0, 1},
        {true, GW_HWNDNEXT, 2, -1}, {true, GW_HWNDPREV, 1, 0},  {false, GW_HWNDFIRST, 0, 2},
        {true, GW_HWNDFIRST, 0, 2}, {false, GW_HWNDLAST, 2, 0}, {false, 4, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dialog " << c.dialog << " relation " << c.relation << " from " << c.from);
        TestWnd* parent = MakeWnd("p", nullptr, true, c.dialog);
        TestWnd* kids[3] = {MakeWnd("a", parent), MakeWnd("b", parent), MakeWnd("c", parent)};
        CWnd* from = c.from < 0 ? parent : kids[c.from];
        EXPECT_EQ(from->GetWindow(c.relation), c.expected < 0 ? nullptr : kids[c.expected]);
        EXPECT_EQ(kids[1]->GetParent(), parent);
        delete parent;
        for (TestWnd* kid : kids) {
            delete kid;
        }
    }
}

TEST_F(WindowTest, ChildrenInsidePlainViewsAreFound) {
    TestWnd* parent = MakeWnd("p", nullptr);
    auto* plain = new LView;
    plain->PutInside(parent->m_pImpl->GetLView());
    TestWnd* inner = MakeWnd("inner", nullptr);
    inner->m_pImpl->GetLPane()->PutInside(plain);
    auto* leaf = new LPane;
    leaf->PutInside(inner->m_pImpl->GetLView());

    EXPECT_EQ(parent->GetWindow(GW_CHILD), inner);
    EXPECT_EQ(CImplBase::GetImplBase(leaf), inner->m_pImpl);
    EXPECT_EQ(CImplBase::GetImplBase(plain), parent->m_pImpl);
    EXPECT_EQ(CImplBase::GetImplBase(nullptr), nullptr);
    EXPECT_EQ(inner->GetParent(), parent);
    delete parent;
    delete inner;
}

TEST_F(WindowTest, OnlyLiveTaggedImplementationsAreValid) {
    TestWnd* wnd = MakeWnd("w", nullptr);
    CImplBase* impl = wnd->m_pImpl;
    EXPECT_TRUE(CImplBase::IsValidWindow(impl));
    EXPECT_EQ(CWnd::FromHandle(impl), wnd);
    EXPECT_FALSE(CImplBase::IsValidWindow(nullptr));

    impl->m_nValidTag = 0;
    EXPECT_FALSE(CImplBase::IsValidWindow(impl));
    EXPECT_EQ(CWnd::FromHandle(impl), nullptr);
    impl->m_nValidTag = CImplBase::kValidTag;

    // Memory that holds the tag is not enough: the set of live implementations decides.
    alignas(CImplBase) unsigned char fake[sizeof(CImplBase)] = {};
    EXPECT_FALSE(CImplBase::IsValidWindow(reinterpret_cast<CImplBase*>(fake)));

    EXPECT_TRUE(wnd->DestroyWindow());
    EXPECT_FALSE(CImplBase::IsValidWindow(impl));
    EXPECT_EQ(wnd->m_pImpl, nullptr);
    EXPECT_FALSE(wnd->DestroyWindow());
    delete wnd;
}

class ReportingException : public CException {
public:
    ReportingException() : CException(TRUE) {}
    int ReportError(UINT type, UINT id) override {
        reports.push_back({type, id});
        return 0;
    }
    static std::vector<std::pair<UINT, UINT>> reports;
};
std::vector<std::pair<UINT, UINT>> ReportingException::reports;

class ReportingMemoryException : public CMemoryException {
public:
    ReportingMemoryException() : CMemoryException(TRUE, 0) {}
    int ReportError(UINT type, UINT id) override {
        ReportingException::reports.push_back({type, id});
        return 0;
    }
};

TEST_F(WindowTest, SendMessageContainsEveryException) {
    struct Case {
        const char* name;
        void (*thrower)();
        size_t reports;
        const char* logged; // what the standard error must show; null: nothing
    };
    const Case cases[] = {
        {"framework", [] { throw static_cast<CException*>(new ReportingException); }, 1, nullptr},
        {"memory", [] { throw static_cast<CException*>(new ReportingMemoryException); }, 0, nullptr},
        {"allocation", [] { throw std::bad_alloc(); }, 0, "window message 0x0401 stopped: std::bad_alloc"},
        {"other", [] { throw 42; }, 0, "window message 0x0401 stopped on an unexpected exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportingException::reports.clear();
        TestWnd* wnd = MakeWnd("w", nullptr);
        wnd->m_throw = c.thrower;
        testing::internal::CaptureStderr();
        EXPECT_EQ(wnd->WinSendMessage(WM_USER + 1, 0, 0), 0);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
        ASSERT_EQ(ReportingException::reports.size(), c.reports);
        if (c.reports != 0) {
            EXPECT_EQ(ReportingException::reports[0], (std::pair<UINT, UINT>{0x10, 58651}));
        }
        wnd->m_throw = nullptr;
        delete wnd;
    }
}

TEST_F(WindowTest, ShowWindowPassesTheFlagsOfTheCommand) {
    struct Case {
        bool visibleBefore;
        int command;
        UINT flags; // 0: no repositioning
        bool visibleAfter;
    };
    const Case cases[] = {
        {true, SW_HIDE, 0x97, false},
        {false, SW_SHOW, 0x43, true},
        {false, SW_SHOWNOACTIVATE, 0x57, true},
        {false, SW_SHOWNA, 0x53, true},
        {false, SW_SHOWNORMAL, 0x43, true},
        {true, SW_SHOW, 0, true},
        {false, SW_HIDE, 0, false},
        {false, 10, 0, false},
        {true, 11, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " visible " << c.visibleBefore);
        gLog.clear();
        TestWnd* wnd = MakeWnd("w", nullptr, c.visibleBefore);
        wnd->m_lastPosFlags = 0;
        EXPECT_EQ(wnd->WinShowWindow(c.command), c.visibleBefore);
        EXPECT_EQ(wnd->m_lastPosFlags, c.flags);
        EXPECT_EQ(gLog.empty(), c.flags == 0);
        EXPECT_EQ(wnd->WinIsWindowVisible(), c.visibleAfter);
        delete wnd;
    }
}

TEST_F(WindowTest, LatentVisibilityCountsAsVisibleStyleButNotAsShown) {
    TestWnd* parent = MakeWnd("p", nullptr, false);
    TestWnd* child = MakeWnd("c", parent, true);
    EXPECT_EQ(child->SafeGetBaseWnd()->GetVisibleState(), triState_Latent);
    EXPECT_NE(child->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_FALSE(child->WinIsWindowVisible());

    parent->WinShowWindow(SW_SHOW);
    EXPECT_TRUE(child->WinIsWindowVisible());

    EXPECT_EQ(child->GetStyle() & WS_DISABLED, 0u);
    EXPECT_FALSE(child->EnableWindow(FALSE));
    EXPECT_NE(child->GetStyle() & WS_DISABLED, 0u);
    EXPECT_TRUE(child->EnableWindow(TRUE));
    delete parent;
    delete child;
}

TEST_F(WindowTest, DestroyNotifiesTopDownAndTearsDownChildrenFirst) {
    TestWnd* root = MakeWnd("root", nullptr);
    TestWnd* a = MakeWnd("a", root);
    TestWnd* a1 = MakeWnd("a1", a);
    TestWnd* b = MakeWnd("b", root);
    CImplBase* impls[] = {root->m_pImpl, a->m_pImpl, a1->m_pImpl, b->m_pImpl};

    EXPECT_TRUE(root->DestroyWindow());
    const std::vector<std::string> expected = {
        "destroy root", "destroy b",    "destroy a",   "destroy a1",
        "ncdestroy b",  "ncdestroy a1", "ncdestroy a", "ncdestroy root",
    };
    std::vector<std::string> events;
    for (const std::string& line : gLog) {
        if (line.rfind("destroy", 0) == 0 || line.rfind("ncdestroy", 0) == 0) {
            events.push_back(line);
        }
    }
    EXPECT_EQ(events, expected);
    for (CImplBase* impl : impls) {
        EXPECT_FALSE(CImplBase::IsValidWindow(impl));
    }
    for (TestWnd* wnd : {root, a, a1, b}) {
        EXPECT_EQ(wnd->m_pImpl, nullptr);
        delete wnd;
    }
}

TEST_F(WindowTest, AKeptChildIsTornDownOnceAndDiesWithItsParent) {
    TestWnd* root = MakeWnd("root", nullptr);
    TestWnd* kept = MakeWnd("kept", root);
    CImplBase* keptImpl = kept->m_pImpl;
    keptImpl->m_bInDestructor = 1;

    root->DestroyWindow();
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "ncdestroy kept"), 1);
    EXPECT_FALSE(CImplBase::IsValidWindow(keptImpl));
    delete root;
    delete kept;
}

TEST_F(WindowTest, AnImplementationOwningItsWindowDeletesIt) {
    TestWnd* root = MakeWnd("root", nullptr);
    TestWnd* owned = MakeWnd("owned", root);
    owned->m_pImpl->m_bOwnsWnd = 1;
    TestWnd* subclassed = MakeWnd("subclassed", root);
    subclassed->m_pImpl->m_bOwnsWnd = 1;
    subclassed->m_bSubclassed = 1;

    root->DestroyWindow(); // ASan reports the owned window if it is not deleted, or deleted twice
    EXPECT_EQ(subclassed->m_pImpl, nullptr);
    delete subclassed;
    delete root;
}

TEST_F(WindowTest, DestroyingAWindowKillsItsTimers) {
    TestWnd* root = MakeWnd("root", nullptr);
    TestWnd* child = MakeWnd("child", root);
    SetTimer(root->m_pImpl, 1, 100, nullptr);
    SetTimer(child->m_pImpl, 2, 100, nullptr);
    CImplBase* rootImpl = root->m_pImpl;
    CImplBase* childImpl = child->m_pImpl;
    root->DestroyWindow();
    EXPECT_FALSE(KillTimer(rootImpl, 1));
    EXPECT_FALSE(KillTimer(childImpl, 2));
    EXPECT_TRUE(CTimer::TimerList().IsEmpty());
    delete root;
    delete child;
}

TEST_F(WindowTest, DeletingAWindowDestroysItsImplementation) {
    TestWnd* root = MakeWnd("root", nullptr);
    TestWnd* child = MakeWnd("child", root);
    CImplBase* impl = root->m_pImpl;
    delete root;
    EXPECT_FALSE(CImplBase::IsValidWindow(impl));
    EXPECT_EQ(child->m_pImpl, nullptr);
    delete child;
}

TEST_F(WindowTest, PostedMessagesArriveInOrderUnlessTheWindowDied) {
    TestWnd* a = MakeWnd("a", nullptr);
    TestWnd* b = MakeWnd("b", nullptr);
    a->PostMessage(WM_USER + 1);
    b->PostMessage(WM_USER + 2);
    a->PostMessage(WM_USER + 3);
    EXPECT_TRUE(gLog.empty());
    EXPECT_NE(CPostedMessage::FindPostedMessage(b), nullptr);
    b->DestroyWindow();
    EXPECT_EQ(CPostedMessage::FindPostedMessage(b), nullptr);
    gLog.clear();

    HostEventLoop::Get().RunUntilIdle();
    EXPECT_EQ(gLog, (std::vector<std::string>{"message a 1", "message a 3"}));
    delete a;
    delete b;
}

TEST_F(WindowTest, OnlyOneIdleUpdateIsPendingAtATime) {
    TestWnd* a = MakeWnd("a", nullptr);
    a->PostMessage(CPostedMessage::kIdleUpdateMessage);
    a->PostMessage(CPostedMessage::kIdleUpdateMessage);
    EXPECT_EQ(CPostedMessage::PendingCount(), 1u);
    HostEventLoop::Get().RunUntilIdle();
    EXPECT_EQ(CPostedMessage::PendingCount(), 0u);
    a->PostMessage(CPostedMessage::kIdleUpdateMessage);
    EXPECT_EQ(CPostedMessage::PendingCount(), 1u);
    delete a;
}

TEST_F(WindowTest, FocusMovesBetweenWindowsWithNotifications) {
    TestWnd* a = MakeWnd("a", nullptr);
    TestWnd* b = MakeWnd("b", nullptr);
    EXPECT_EQ(a->SetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), a);
    gLog.clear();
    EXPECT_EQ(b->SetFocus(), a);
    EXPECT_EQ(CWnd::GetFocus(), b);
    EXPECT_EQ(gLog, (std::vector<std::string>{"killfocus a to new", "setfocus b from old"}));

    // A dying focus window hands the focus to its parent.
    TestWnd* child = MakeWnd("child", b);
    child->SetFocus();
    child->DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), b);
    b->DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr);
    for (TestWnd* w : {a, b, child}) {
        delete w;
    }
}

TEST_F(WindowTest, SetWindowPosReordersSiblings) {
    TestWnd* parent = MakeWnd("p", nullptr);
    TestWnd* a = MakeWnd("a", parent);
    TestWnd* b = MakeWnd("b", parent);
    TestWnd* c = MakeWnd("c", parent);
    LView* view = parent->m_pImpl->GetLView();
    auto order = [&] {
        std::string s;
        for (LPane* pane : view->GetSubPanes()) {
            s += static_cast<TestWnd*>(CImplBase::GetImplBase(pane)->m_pWnd)->m_name;
        }
        return s;
    };
    c->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), "cab");
    c->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), "abc");
    c->SetWindowPos(a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), "cab");
    a->SetWindowPos(b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(order(), "cab");
    b->SetWindowPos(nullptr, 5, 6, -3, 7, SWP_NOZORDER);
    tagRECT r;
    b->GetWindowRect(&r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{5, 6, 5, 13}));
    delete parent;
    for (TestWnd* w : {a, b, c}) {
        delete w;
    }
}

TEST_F(WindowTest, FramesAreListedNewestFirstUntilDestroyed) {
    auto* first = new CFrameWnd;
    auto* second = new CFrameWnd;
    EXPECT_EQ(CFrameWnd::m_frameList, second);
    EXPECT_EQ(second->m_pNextFrameWnd, first);
    delete second;
    EXPECT_EQ(CFrameWnd::m_frameList, first);
    delete first;
    EXPECT_EQ(CFrameWnd::m_frameList, nullptr);
}

class CountingListener : public LListener {
public:
    void ListenToMessage(MessageT, void*) override {}
};

TEST_F(WindowTest, ListeningSuppressorRestoresOnlyWhatWasOn) {
    CountingListener on;
    {
        StListeningSuppressor guard(&on);
        EXPECT_FALSE(on.IsListening());
    }
    EXPECT_TRUE(on.IsListening());
    CountingListener off;
    off.StopListening();
    { StListeningSuppressor guard(&off); }
    EXPECT_FALSE(off.IsListening());
    StListeningSuppressor none(nullptr);
}

TEST(DialogViewTest, DialogViewsAreBuiltFromTheirPaneRecords) {
    LStream record;
    record << int32_t(77) << int16_t(120) << int16_t(80) << true << true;
    for (int i = 0; i < 4; ++i) {
        record << false;
    }
    record << int32_t(5) << int32_t(6) << int32_t(0) << int32_t(-1);
    record << int32_t(300) << int32_t(200) << int32_t(4) << int32_t(9) << int32_t(1) << int32_t(1)
           << int16_t(1);
    record.SetMarker(0);
    auto* impl = new CDialogViewImpl(&record);
    EXPECT_EQ(impl->GetPaneID(), 77);
    SPoint32 image;
    impl->GetImageLocation(image);
    EXPECT_EQ(image.h, -4);
    EXPECT_EQ(image.v, -9);
    EXPECT_TRUE(CImplBase::IsValidWindow(impl));
    EXPECT_EQ(impl->GetWnd(), nullptr);
    delete impl;

    LStream shortRecord;
    shortRecord << int32_t(1) << int16_t(2);
    shortRecord.SetMarker(0);
    EXPECT_THROW(CDialogViewImpl{&shortRecord}, LException);
}

TEST(DialogViewTest, CaptionsBecomeZeroTerminated) {
    LStream stream;
    const unsigned char caption[] = {5, 'H', 'e', 'l', 'l', 'o'};
    stream.WritePString(caption);
    stream.SetMarker(0);
    char buffer[256];
    EXPECT_EQ(GetCaptionStr(&stream, buffer), buffer);
    EXPECT_STREQ(buffer, "Hello");
}

} // namespace

#include "framework/application/CIdler.h"
#include "framework/application/CPostedMessage.h"
#include "framework/application/CRealApp.h"
#include "framework/application/CTimer.h"
#include "framework/application/CWinApp.h"
#include "framework/application/RegisterClassesForOrvex.h"
#include "framework/application/SystemMetrics.h"
#include "framework/application/WinCursor.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/windows/CWnd.h"
#include "imported/coretypes/char16.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostProcess.h"
#include "platform/powerplant/URegistrar.h"
#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

std::u16string Text(const unsigned short* s) {
    return s == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(s));
}

std::u16string Widen(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

class CTimedWnd : public CWnd {
public:
    explicit CTimedWnd(std::vector<std::string>& log) : m_log(log) {}
    void OnTimer(UINT_PTR id) override { m_log.push_back("OnTimer " + std::to_string(id)); }
    std::vector<std::string>& m_log;
};

class CCountingIdler : public CIdler {
public:
    void SpendTimeSelf() override { ++calls; }
    int calls = 0;
};

// An application that scripts itself: it starts a window timer, a callback timer and an idler,
// posts a message, and quits on the fifth callback.
class CScriptedApp : public CWinApp {
public:
    BOOL InitInstance() override {
        log.push_back("InitInstance initialised=" + std::to_string(m_bInitialized));
        CWinApp::InitInstance();
        RegisterClassesForOrvex();
        window = new CTimedWnd(log);
        window->CreateEx(0, nullptr, nullptr, 0, 0, 0, 10, 10, nullptr, 0);
        SetTimer(window->GetSafeHwnd(), 1, 250, nullptr);
        SetTimer(window->GetSafeHwnd(), 2, 100, [](CImplBase*, UINT, UINT, unsigned long) {
            auto* app = static_cast<CScriptedApp*>(CWinApp::gApp);
            app->log.push_back("callback");
            if (++app->callbacks == 5)
                AfxPostQuitMessage(0);
        });
        idler.StartIdling();
        CPostedMessage::Post(nullptr, WM_USER + 1, 2, 3);
        return TRUE;
    }
    BOOL OnIdle(LONG count) override {
        idleCounts.push_back(count);
        if (throwOnIdle)
            AfxThrowMemoryException();
        return count < 2;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        log.push_back("posted " + std::to_string(msg->message - WM_USER));
        return FALSE;
    }
    int ExitInstance() override {
        log.push_back("ExitInstance");
        window->DestroyWindow();
        delete window;
        window = nullptr;
        return CWinApp::ExitInstance();
    }

    std::vector<std::string> log;
    std::vector<LONG> idleCounts;
    CCountingIdler idler;
    CTimedWnd* window = nullptr;
    int callbacks = 0;
    bool throwOnIdle = false;
};

class WinAppTest : public testing::Test {
protected:
    void SetUp() override {
        HeadlessHost::Reset();
        URegistrar::DisposeClassTable();
    }
    void TearDown() override {
        HeadlessHost::Reset();
        URegistrar::DisposeClassTable();
    }
};

TEST_F(WinAppTest, ConstructionNamesTheApplicationAfterTheProcess) {
    CScriptedApp app;
    EXPECT_EQ(CWinApp::gApp, &app);
    const std::u16string exe = Widen(HostProcess::Name());
    EXPECT_EQ(Text(app.m_pszExeName), exe);
    // The title string when the tables hold one, else the executable name.
    CString title;
    EXPECT_EQ(Text(app.m_pszAppName), title.LoadString(58488) ? Text(title) : exe);
    EXPECT_EQ(Text(app.m_pszProfileName), exe + u" Preferences");
    EXPECT_EQ(app.GetDefaultFileType(), 0x54455854u);
    EXPECT_EQ(app.GetProfileInt(char16_units(u"Settings"), char16_units(u"Any"), 5), 0);
    EXPECT_EQ(
        Text(app.GetProfileString(char16_units(u"Settings"), char16_units(u"Any"), char16_units(u"dflt"))),
        u"dflt");
    EXPECT_FALSE(app.WriteProfileInt(char16_units(u"Settings"), char16_units(u"Any"), 1));

    app.SetAppName(char16_units(u"Named"));
    app.SetRegistryKey(char16_units(u"Key"));
    EXPECT_EQ(Text(app.m_pszProfileName), u"Named");
}

TEST_F(WinAppTest, RunStartsTheFrameworkRunsTheLoopAndTearsDown) {
    CScriptedApp app;
    EXPECT_TRUE(app.Run());

    EXPECT_EQ(app.log.front(), "InitInstance initialised=1");
    EXPECT_EQ(app.log[1], "posted 1");
    EXPECT_EQ(app.log.back(), "ExitInstance");
    // Timers ran on virtual time: 5 callbacks at 100 ms, the window's timer at 250 ms twice.
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "callback"), 5);
    EXPECT_EQ(std::count(app.log.begin(), app.log.end(), "OnTimer 1"), 2);
    // Idle calls count up from 0 after each re-arm and stop once OnIdle says so.
    EXPECT_EQ(app.idleCounts, (std::vector<LONG>{0, 1, 2}));
    EXPECT_GE(app.idler.calls, 4);
    EXPECT_FALSE(app.idler.IsIdling());
    EXPECT_EQ(app.GetRealApp(), nullptr);
    EXPECT_TRUE(CTimer::TimerList().IsEmpty());

    // The pane classes: the class library's, the framework's, the table panes and tabs, then the program's.
    const std::vector<ClassIDT> ids = URegistrar::RegisteredClassIDs();
    const char* expected[] = {
        "butn", "capt", "dlog", "edit", "lbox", "pane", "pict", "plac", "scrl", "sctl", "pbut", "cbox",
        "rbut", "popm", "txtv", "view", "wind", "radg", "tabg", "cicn", "offv", "ascr", "icnp", "brda",
        "VCpt", "otab", "CScr", "CTbp", "CTbW", "CDlI", "CDVI", "CFVI", "CBI ", "CBOI", "CCBI", "CDDI",
        "CEI ", "CEIU", "CES ", "CEG ", "CESI", "CER ", "CLBI", "CLCI", "CLNC", "CPCI", "CREI", "CSBI",
        "CSPI", "CSCI", "CSTI", "CTCI", "CTTP", "CTRE", "CSSI", "CTRD", "txcl", "tabv", "Ttab", "CVew",
        "itab", "IcnB", "OCPB", "OSIC", "Splt", "CPrx", "Grad", "Grid", "PSBN", "GPrx", "SFTR"};
    ASSERT_EQ(ids.size(), std::size(expected));
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(expected[i]);
        const char* e = expected[i];
        EXPECT_EQ(ids[i], uint32_t(uint8_t(e[0])) << 24 | uint32_t(uint8_t(e[1])) << 16 |
                              uint32_t(uint8_t(e[2])) << 8 | uint32_t(uint8_t(e[3])));
    }
}

TEST_F(WinAppTest, DocumentsNamedAtLaunchOpenInOrderOnceRunning) {
    class COpeningApp : public CScriptedApp {
    public:
        CDocument* OpenDocumentFile(const unsigned short* path) override {
            const std::u16string text = Text(path);
            log.push_back("open " + std::string(text.begin(), text.end()));
            return nullptr;
        }
    } app;
    CRealApp::QueueOpenDocuments({CString("/a.oxa"), CString("/b.oxa")});
    EXPECT_TRUE(app.Run());
    ASSERT_GE(app.log.size(), 3u);
    EXPECT_EQ(app.log[0], "InitInstance initialised=1");
    EXPECT_EQ(app.log[1], "open /a.oxa");
    EXPECT_EQ(app.log[2], "open /b.oxa");
}

TEST_F(WinAppTest, ProcessShellCommandOpensTheLaunchDocumentsDuringStartUpOnlyOnce) {
    class CShellApp : public CWinApp {
    public:
        BOOL InitInstance() override {
            CWinApp::InitInstance();
            log.push_back("before");
            CCommandLineInfo info;
            EXPECT_TRUE(ProcessShellCommand(info));
            log.push_back("after");
            AfxPostQuitMessage(0);
            return TRUE;
        }
        CDocument* OpenDocumentFile(const unsigned short* path) override {
            const std::u16string text = Text(path);
            log.push_back(std::string(text.begin(), text.end()));
            return nullptr;
        }
        BOOL OnIdle(LONG) override { return FALSE; }
        std::vector<std::string> log;
    } app;
    CRealApp::QueueOpenDocuments({CString("/a.oxa"), CString("/b.oxa")});
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(app.log, (std::vector<std::string>{"before", "/a.oxa", "/b.oxa", "after"}));
}

TEST_F(WinAppTest, AModalWindowPausesIdleAndRefusesToQuit) {
    static WindowRef sModal;
    class CModalApp : public CWinApp {
    public:
        BOOL InitInstance() override {
            sModal = NewHeadlessWindow(kModalWindowClass, Rect{0, 0, 10, 10});
            ShowWindow(sModal);
            SetTimer(nullptr, 1, 100, [](CImplBase*, UINT, UINT, unsigned long) {
                auto* app = static_cast<CModalApp*>(CWinApp::gApp);
                CarbonEvent quit;
                quit.eventClass = kEventClassApplication;
                quit.kind = kEventAppQuit;
                if (++app->ticks == 1) {
                    SendEventToApplication(std::make_shared<const CarbonEvent>(quit));
                } else if (app->ticks == 3) {
                    DisposeWindow(sModal);
                } else if (app->ticks == 5) {
                    SendEventToApplication(std::make_shared<const CarbonEvent>(quit));
                }
            });
            return TRUE;
        }
        BOOL OnIdle(LONG count) override {
            idles.push_back(count);
            return TRUE;
        }
        void OnAppExit() override {
            exitTick = ticks;
            AfxPostQuitMessage(0);
        }
        int ticks = 0;
        int exitTick = 0;
        std::vector<LONG> idles;
    } app;
    const int beeps = plat::ui::BeepCount();
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(app.exitTick, 5); // the first request came while the modal window was up
    EXPECT_EQ(plat::ui::BeepCount(), beeps + 1);
    // No idle calls at 100 and 200 ms; from 300 ms on they count from 0 (the timer fires first).
    EXPECT_EQ(app.idles, (std::vector<LONG>{0, 1}));
}

TEST_F(WinAppTest, InputReArmsIdleAndUnhandledKeysBecomeMessages) {
    class CKeyApp : public CScriptedApp {
    public:
        BOOL InitInstance() override {
            const BOOL ok = CScriptedApp::InitInstance();
            HeadlessHost::InjectEvent(EventRecord{keyDown, 'k' | 40 << 8, 0, {0, 0}, shiftKey});
            return ok;
        }
        BOOL PreTranslateMessage(MSG* msg) override {
            if (msg->message == 256)
                keys.push_back(msg->wParam | WPARAM(msg->lParam));
            return CScriptedApp::PreTranslateMessage(msg);
        }
        std::vector<WPARAM> keys;
    } app;
    EXPECT_TRUE(app.Run());
    // The K key's Windows virtual key is its upper-case letter.
    EXPECT_EQ(app.keys, std::vector<WPARAM>{WPARAM('K') | 0x02010000});
}

TEST_F(WinAppTest, AnExceptionEscapingTheLoopIsContainedAndReported) {
    CScriptedApp app;
    app.throwOnIdle = true;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.Run());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("framework exception"), std::string::npos) << err;
    EXPECT_EQ(app.GetRealApp(), nullptr);
    KillTimers(nullptr);
    app.window->DestroyWindow();
    delete app.window;
}

TEST_F(WinAppTest, FailedInitInstanceSkipsTheLoop) {
    class CFailingApp : public CWinApp {
    public:
        BOOL InitInstance() override { return FALSE; }
        BOOL OnIdle(LONG) override {
            ++idles;
            return FALSE;
        }
        int idles = 0;
    } app;
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(app.m_bInitialized, 0);
    EXPECT_EQ(app.idles, 0);
}

TEST_F(WinAppTest, TheApplicationMapRoutesToVirtualHandlersOfTheDerivedClass) {
    class CExitingApp : public CWinApp {
    public:
        void OnAppExit() override { ++exits; }
        BOOL OnOpenRecentFile(UINT id) override {
            opened = id;
            return FALSE;
        }
        int exits = 0;
        UINT opened = 0;
    } app;
    CCmdTarget* target = app.GetCmdTarget();
    EXPECT_TRUE(target->OnCmdMsg(ID_APP_EXIT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(app.exits, 1);
    EXPECT_FALSE(target->OnCmdMsg(ID_FILE_MRU_FILE10, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(app.opened, ID_FILE_MRU_FILE10);
}

TEST_F(WinAppTest, WaitCursorCountNeverGoesBelowZero) {
    CScriptedApp app;
    WinSetCursor(1002);
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    app.EndWaitCursor();
    EXPECT_TRUE(app.IsWaitCursorOn());
    app.EndWaitCursor();
    EXPECT_FALSE(app.IsWaitCursorOn());
    EXPECT_EQ(WinGetCursor(), 0u); // the arrow is back
    app.EndWaitCursor();
    EXPECT_EQ(app.m_nWaitCursorCount, 0);
    EXPECT_EQ(WinSetCursor(1003), 0u);
    EXPECT_EQ(WinSetCursor(1014), 2u); // a cursor that shows nothing leaves the current one
    EXPECT_EQ(WinGetCursor(), 2u);
}

TEST(SetMaximumFiles, SetsBothOpenFileLimits) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    const long target = before.rlim_max >= 2048 ? 2048 : long(before.rlim_max);
    EXPECT_EQ(SetMaximumFiles(target), 0);
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &after), 0);
    EXPECT_EQ(after.rlim_cur, rlim_t(target));
    EXPECT_EQ(after.rlim_max, rlim_t(target));
    EXPECT_EQ(SetMaximumFiles(-1), EINVAL);
}

TEST(GetSecondsSinceLaunch, CountsFromTheFirstCall) {
    GetSecondsSinceLaunch();
    const double a = GetSecondsSinceLaunch();
    HeadlessHost::AdvanceClock(3000);
    EXPECT_NEAR(GetSecondsSinceLaunch() - a, 3.0, 1.0 / 60);
}

TEST(GetSystemMetrics, FixedAnswers) {
    struct Case {
        int index, expected;
    } cases[] = {{2, 16}, {4, 22}, {5, 1}, {7, 6}, {33, 7}, {12, 32}, {46, 2}, {51, 14}, {13, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(GetSystemMetrics(c.index), c.expected);
    }
    EXPECT_GT(GetSystemMetrics(0), 0);
}

} // namespace

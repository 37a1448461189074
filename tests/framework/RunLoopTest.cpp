#include "framework/application/CCachingModelDirector.h"
#include "framework/application/CEventDispatcher.h"
#include "framework/application/CPostedMessage.h"
#include "framework/application/CRealApp.h"
#include "framework/application/CWinApp.h"
#include "framework/application/StSuspendResumePI.h"
#include "framework/application/UCarbonEvents.h"
#include "framework/application/UDOD2AZKeyboard.h"
#include "framework/windows/CFrameWnd.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CMDIContainerWnd.h"
#include "framework/windows/CMDIFrameWnd.h"
#include "framework/windows/CWnd.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostEventLoop.h"
#include "platform/powerplant/LAttachment.h"
#include "platform/powerplant/LMLTEPane.h"
#include "platform/powerplant/UDesktop.h"
#include "platform/powerplant/URegistrar.h"
#include "platform/toolbox/events/AppleEvents.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/windows/WindowGroups.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kMs = 1000000; // [ns]

std::string Narrow(const unsigned short* s) {
    std::string out;
    for (; s != nullptr && *s != 0; ++s)
        out.push_back(char(*s));
    return out;
}

struct SMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class CRecordingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        log.push_back({message, wParam, lParam});
        return message == WM_COMMAND ? commandAnswer : CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const {
        return int(
            std::count_if(log.begin(), log.end(), [&](const SMessage& m) { return m.message == message; }));
    }
    std::vector<SMessage> log;
    LRESULT commandAnswer = 0;
};

// A top-level framework window at global bounds with one child window at (10, 10), 50 x 50.
struct TestWindow {
    explicit TestWindow(const Rect& bounds, uint32_t attributes = 0) {
        frameImpl = new CImplMacWindow(&frame, kDocumentWindowClass, bounds, attributes);
        frameImpl->Show();
        SPaneInfo info;
        info.width = 50;
        info.height = 50;
        info.left = 10;
        info.top = 10;
        info.visible = true;
        info.superView = frameImpl;
        childImpl = new CWndImpl(&child, info);
    }
    WindowRef Mac() const { return frameImpl->GetMacWindow(); }

    CRecordingWnd frame;
    CRecordingWnd child;
    CImplMacWindow* frameImpl;
    CWndImpl* childImpl;
};

class CLoopApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CWinApp::InitInstance();
        if (onInit)
            onInit();
        return TRUE;
    }
    BOOL OnIdle(LONG count) override {
        idles.push_back({Now(), count});
        return count < 2;
    }
    void OnAppExit() override {
        ++exits;
        AfxPostQuitMessage(0);
    }
    CDocument* OpenDocumentFile(const unsigned short* path) override {
        opened.push_back(Narrow(path));
        openTimes.push_back(Now());
        if (onOpen)
            onOpen();
        return nullptr;
    }
    BOOL ReceiveCommandLine() override {
        commandLines.push_back(Narrow(m_strCommandLine));
        return TRUE;
    }
    void CallScript(const CString& text) override { scripts.push_back(Narrow(text)); }
    BOOL PreTranslateMessage(MSG* msg) override {
        messages.push_back(*msg);
        return FALSE;
    }
    static uint64_t Now() { return HostClock::Nanoseconds() / kMs; }

    std::function<void()> onInit;
    std::function<void()> onOpen;
    std::vector<std::pair<uint64_t, LONG>> idles; // [ms] and count
    std::vector<std::string> opened;
    std::vector<uint64_t> openTimes; // [ms]
    std::vector<std::string> commandLines;
    std::vector<std::string> scripts;
    std::vector<MSG> messages;
    int exits = 0;
};

class RunLoopTest : public testing::Test {
protected:
    void SetUp() override {
        HeadlessHost::Reset();
        URegistrar::DisposeClassTable();
        UCarbonEvents::ResetState();
        m_start = HostClock::Nanoseconds();
    }
    void TearDown() override {
        for (HostEventLoop::TimerID id : m_timers)
            HostEventLoop::Get().RemoveTimer(id);
        HeadlessHost::Reset();
        URegistrar::DisposeClassTable();
    }
    // Runs the step at ms after the start (the run starts without time passing).
    void At(uint64_t ms, std::function<void()> step) {
        const uint64_t now = HostClock::Nanoseconds();
        const uint64_t when = m_start + ms * kMs;
        m_timers.push_back(HostEventLoop::Get().AddTimer(when > now ? when - now : 0, 0, std::move(step)));
    }
    uint64_t Since(uint64_t ms) const { return ms - m_start / kMs; }

    uint64_t m_start = 0;
    std::vector<HostEventLoop::TimerID> m_timers;
};

EventRef MouseEvent(uint32_t kind, int16_t h, int16_t v, uint16_t button, WindowRef window) {
    CarbonEvent event;
    event.eventClass = kEventClassMouse;
    event.kind = kind;
    event.mouseLocation = HIPoint{float(h), float(v)};
    event.mouseButton = button;
    event.modifiers = 0;
    event.window = window;
    return std::make_shared<const CarbonEvent>(event);
}

EventRef Modifiers(uint32_t modifiers) {
    CarbonEvent event;
    event.eventClass = kEventClassKeyboard;
    event.kind = kEventRawKeyModifiersChanged;
    event.modifiers = modifiers;
    return std::make_shared<const CarbonEvent>(event);
}

EventRef RawKey(uint32_t kind, uint8_t charCode, char16_t unicode, uint32_t keyCode, uint32_t modifiers) {
    CarbonEvent event;
    event.eventClass = kEventClassKeyboard;
    event.kind = kind;
    event.macCharCode = charCode;
    event.unicodeText = std::u16string(1, unicode);
    event.keyCode = keyCode;
    event.modifiers = modifiers;
    return std::make_shared<const CarbonEvent>(event);
}

EventRef Command(uint32_t commandID, uint32_t attributes, std::optional<uint32_t> context) {
    CarbonEvent event;
    event.eventClass = kEventClassCommand;
    event.kind = kEventCommandProcess;
    event.command = HICommand{attributes, commandID, nullptr, 0};
    event.menuContext = context;
    return std::make_shared<const CarbonEvent>(event);
}

AppleEvent OpenDocuments(const std::vector<std::string>& paths) {
    AppleEvent event;
    AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, &event);
    AEDescList list;
    AECreateList(&list);
    for (const std::string& path : paths)
        list.items.push_back(AEDescFromPath(path));
    AEPutParamDesc(&event, keyDirectObject, &list);
    return event;
}

AppleEvent Quit() {
    AppleEvent event;
    AECreateAppleEvent(kCoreEventClass, kAEQuitApplication, &event);
    return event;
}

TEST_F(RunLoopTest, StartsReadyRunsUntilQuitAndTearsDownInOrder) {
    CLoopApp app;
    int checked = 0;
    app.onInit = [&] {
        CRealApp* real = app.GetRealApp();
        EXPECT_EQ(real->GetModelDirector()->GetState(), 2);
        EXPECT_TRUE(LMLTEPane::IsInitialized());
        EXPECT_EQ(app.m_bInitialized, 1);
        EXPECT_EQ(real->m_nRunState, 0);
        // The class library's panes, the framework's, four more and the tabs control.
        EXPECT_EQ(URegistrar::RegisteredClassIDs().size(), 26u + 30u + 4u + 1u);
        ++checked;
    };
    At(120, [] { HeadlessHost::InjectEvent(EventRecord{keyDown, 'b' | 11 << 8, 0, {0, 0}, 0}); });
    At(150, [&] {
        EXPECT_EQ(app.GetRealApp()->m_nRunState, 1);
        EXPECT_TRUE(UDOD2AZKeyboard::HasInstance());
        // Neither the posted message nor the key queued behind the quit is delivered.
        CPostedMessage::Post(nullptr, WM_USER + 7, 0, 0);
        HeadlessHost::InjectEvent(EventRecord{keyDown, 'c', 0, {0, 0}, 0});
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(app.GetRealApp(), nullptr);
    EXPECT_FALSE(LMLTEPane::IsInitialized());
    EXPECT_FALSE(UDOD2AZKeyboard::HasInstance());
    EXPECT_EQ(CPostedMessage::PendingCount(), 0u);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].wParam, WPARAM('B'));
}

TEST_F(RunLoopTest, IdleCountsFromZeroAfterEachReArmAndPausesWithoutLosingTheCount) {
    CLoopApp app;
    At(450, [] { HeadlessHost::InjectEvent(EventRecord{keyDown, 'x', 0, {0, 0}, 0}); });
    At(1000, [&] {
        app.GetRealApp()->m_nControlCreationGuard = 1;
        app.GetRealApp()->ResetIdleNeeded(true);
    });
    At(1250, [&] { app.GetRealApp()->m_nControlCreationGuard = 0; });
    At(1700, [] { AfxPostQuitMessage(0); });
    EXPECT_TRUE(app.Run());
    std::vector<std::pair<uint64_t, LONG>> idles;
    for (const auto& [ms, count] : app.idles)
        idles.push_back({Since(ms), count});
    const std::vector<std::pair<uint64_t, LONG>> expected = {
        {100, 0}, {200, 1}, {300, 2}, {550, 0}, {650, 1}, {750, 2}, {1300, 0}, {1400, 1}, {1500, 2}};
    EXPECT_EQ(idles, expected);
}

TEST_F(RunLoopTest, MouseRoutingRightClicksModalBlockingAndLeaveTracking) {
    CLoopApp app;
    At(10, [&] {
        TestWindow win(Rect{100, 100, 300, 400});
        // A right-button mouse-up over the child arrives as a Control-click at its client point.
        EXPECT_EQ(SendEventToApplication(MouseEvent(kEventMouseUp, 115, 116, 2, win.Mac())), noErr);
        ASSERT_EQ(win.child.log.size(), 1u);
        EXPECT_EQ(win.child.log[0].message, WM_RBUTTONUP);
        EXPECT_EQ(win.child.log[0].wParam, MK_CONTROL);
        EXPECT_EQ(win.child.log[0].lParam, LPARAM(5 | 6 << 16));

        // Behind a modal window the mouse-up is dropped, unless the mouse is captured.
        WindowRef modal = NewHeadlessWindow(kModalWindowClass, Rect{500, 500, 550, 550});
        ShowWindow(modal);
        win.child.log.clear();
        EXPECT_EQ(SendEventToApplication(MouseEvent(kEventMouseUp, 115, 116, 1, win.Mac())),
                  eventNotHandledErr);
        EXPECT_TRUE(win.child.log.empty());
        win.child.SetCapture();
        EXPECT_EQ(SendEventToApplication(MouseEvent(kEventMouseUp, 115, 116, 1, win.Mac())), noErr);
        EXPECT_EQ(win.child.Count(WM_LBUTTONUP), 1);
        CWnd::InternalReleaseCapture();
        DisposeWindow(modal);

        // Leaving a window that asked for it gives exactly one mouse-leave.
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_LEAVE, win.childImpl, 0};
        EXPECT_TRUE(TrackMouseEvent(&request));
        EXPECT_FALSE(TrackMouseEvent(&request)); // already listed
        win.child.log.clear();
        EXPECT_EQ(SendEventToApplication(MouseEvent(kEventMouseMoved, 120, 120, 1, win.Mac())),
                  eventNotHandledErr);
        EXPECT_EQ(win.child.Count(WM_MOUSEMOVE), 1);
        SendEventToApplication(MouseEvent(kEventMouseMoved, 250, 250, 1, win.Mac()));
        SendEventToApplication(MouseEvent(kEventMouseDragged, 260, 250, 1, win.Mac()));
        EXPECT_EQ(win.child.Count(WM_MOUSELEAVE), 1);
        EXPECT_EQ(win.frame.Count(WM_MOUSEMOVE), 2);
        EXPECT_EQ(win.frame.Count(WM_MOUSELEAVE), 0);

        // The cursor question goes to the window under the mouse; over the desktop nobody answers.
        CRealApp* real = app.GetRealApp();
        win.child.log.clear();
        EXPECT_TRUE(real->AdjustCursor(EventRecord{nullEvent, 0, 0, {120, 120}, 0}));
        EXPECT_EQ(win.child.Count(WM_SETCURSOR), 1);
        EXPECT_FALSE(real->AdjustCursor(EventRecord{nullEvent, 0, 0, {700, 900}, 0}));
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
}

TEST_F(RunLoopTest, ACommandClickOnAProxyTitleShowsThePathMenuAndNoWindowHearsIt) {
    CLoopApp app;
    At(10, [&] {
        TestWindow win(Rect{100, 100, 300, 400});
        CRealApp* real = app.GetRealApp();
        const EventRecord commandClick{mouseUp, 0, 0, {90, 150}, cmdKey};
        // Without a proxy the title bar is no target and shows nothing.
        EXPECT_EQ(real->GetMouseMessageTarget(commandClick, nullptr), nullptr);
        EXPECT_TRUE(HeadlessHost::ModalLog().empty());
        SetWindowProxyPath(win.Mac(), "/work/art/Scene.oxa");
        EXPECT_EQ(real->GetMouseMessageTarget(EventRecord{mouseUp, 0, 0, {90, 150}, 0}, nullptr), nullptr);
        EXPECT_TRUE(HeadlessHost::ModalLog().empty());
        EXPECT_EQ(real->GetMouseMessageTarget(commandClick, nullptr), nullptr);
        ASSERT_EQ(HeadlessHost::ModalLog().size(), 1u);
        EXPECT_EQ(HeadlessHost::ModalLog()[0], u"/work/art/Scene.oxa\n/work/art\n/work\n/\n");
        EXPECT_TRUE(win.frame.log.empty());
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
}

// The system's text input, older than every handler of the application: it sees what is offered.
std::vector<uint32_t> gOffered;
OSStatus TextInput(EventHandlerCallRef, EventRef event, void*) {
    gOffered.push_back(event->keyCode.value_or(0));
    return eventNotHandledErr;
}

TEST_F(RunLoopTest, CarbonKeysBecomeKeyRecordsOfTheTargetWindow) {
    const EventTypeSpec rawKeyDown{kEventClassKeyboard, kEventRawKeyDown};
    EventHandlerRef textInput = nullptr;
    InstallApplicationEventHandler(&TextInput, 1, &rawKeyDown, nullptr, &textInput);
    gOffered.clear();
    CLoopApp app;
    At(10, [&] {
        TestWindow win(Rect{100, 100, 300, 400});
        LCommander::ForceTargetSwitch(win.childImpl);
        auto keys = [&] {
            std::vector<std::pair<UINT, WPARAM>> out;
            for (const SMessage& m : win.child.log)
                if (m.message == WM_KEYDOWN || m.message == WM_KEYUP || m.message == WM_CHAR)
                    out.push_back({m.message, m.wParam});
            win.child.log.clear();
            return out;
        };
        using Keys = std::vector<std::pair<UINT, WPARAM>>;

        // Shift alone: down then up, virtual key 16; Shift and Control in one event: one record, Control.
        SendEventToApplication(Modifiers(shiftKey));
        SendEventToApplication(Modifiers(0));
        EXPECT_EQ(keys(), (Keys{{WM_KEYDOWN, 16}, {WM_KEYUP, 16}}));
        SendEventToApplication(Modifiers(shiftKey | controlKey));
        EXPECT_EQ(keys(), (Keys{{WM_KEYDOWN, 17}}));
        SendEventToApplication(Modifiers(0));
        EXPECT_EQ(keys(), (Keys{{WM_KEYUP, 17}}));

        // A character from 128 to 255 arrives as Unicode without Command, as the classic code with it;
        // the key itself is the E key either way.
        SendEventToApplication(RawKey(kEventRawKeyDown, 0x8E, 0xE9, 14, optionKey));
        EXPECT_EQ(keys(), (Keys{{WM_KEYDOWN, 'E'}, {WM_CHAR, 0xE9}}));
        SendEventToApplication(RawKey(kEventRawKeyDown, 0x8E, 0xE9, 14, cmdKey));
        EXPECT_EQ(keys(), (Keys{{WM_KEYDOWN, 'E'}, {WM_CHAR, 0x8E}}));

        // What text input is offered: plain keys, not Command-` nor Option-comma unless typing.
        gOffered.clear();
        SendEventToApplication(RawKey(kEventRawKeyDown, 'a', u'a', 0, 0));
        SendEventToApplication(RawKey(kEventRawKeyDown, '`', u'`', 50, cmdKey));
        SendEventToApplication(RawKey(kEventRawKeyDown, ',', u',', 43, optionKey));
        SetUserIsTyping(true);
        SendEventToApplication(RawKey(kEventRawKeyDown, ',', u',', 43, optionKey));
        SetUserIsTyping(false);
        EXPECT_EQ(gOffered, (std::vector<uint32_t>{0, 43}));
        EXPECT_EQ(win.child.Count(WM_KEYDOWN), 4);
        win.child.log.clear();

        // An outside automation client's simulated key is a key-down like any other.
        CarbonEvent simulated = *RawKey(0, 'k', u'k', 40, 0);
        simulated.eventClass = UCarbonEvents::kSimulatedKeyClass;
        simulated.kind = UCarbonEvents::kSimulatedKeyKind;
        EXPECT_EQ(SendEventToApplication(std::make_shared<const CarbonEvent>(simulated)), noErr);
        EXPECT_EQ(keys(), (Keys{{WM_KEYDOWN, 'K'}, {WM_CHAR, 'k'}}));
        // The euro sign goes through text input first; unless a window pane takes keys, it ends there.
        SendEventToApplication(RawKey(kEventRawKeyDown, 0xDB, 0x20AC, 19, optionKey | shiftKey));
        EXPECT_EQ(keys().size(), 2u);
        LCommander::ForceTargetSwitch(app.GetRealApp());
        EXPECT_EQ(SendEventToApplication(RawKey(kEventRawKeyDown, 0xDB, 0x20AC, 19, optionKey | shiftKey)),
                  noErr);
        EXPECT_TRUE(keys().empty());
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
    RemoveEventHandler(textInput);
}

TEST_F(RunLoopTest, ClassicKeysWithoutATargetBecomeMessagesWithModifierBits) {
    CLoopApp app;
    // Control-Space is Command-Space to the program.
    At(10, [] { HeadlessHost::InjectEvent(EventRecord{keyDown, ' ' | 49 << 8, 0, {0, 0}, controlKey}); });
    At(20, [] {
        HeadlessHost::InjectEvent(EventRecord{keyDown, 'q' | 12 << 8, 0, {0, 0}, shiftKey | optionKey});
    });
    // A key-up stops at the target (the application object); without any target it is a message too.
    At(30, [] { HeadlessHost::InjectEvent(EventRecord{keyUp, 'q' | 12 << 8, 0, {0, 0}, cmdKey}); });
    At(40, [] {
        LCommander::ForceTargetSwitch(nullptr);
        HeadlessHost::InjectEvent(EventRecord{keyUp, 'q' | 12 << 8, 0, {0, 0}, cmdKey});
    });
    At(50, [] { AfxPostQuitMessage(0); });
    EXPECT_TRUE(app.Run());
    ASSERT_EQ(app.messages.size(), 3u);
    EXPECT_EQ(app.messages[0].message, WM_KEYDOWN);
    EXPECT_EQ(app.messages[0].wParam, 0x20u);
    EXPECT_EQ(app.messages[0].lParam, 0x20010000);
    EXPECT_EQ(app.messages[1].message, WM_KEYDOWN);
    EXPECT_EQ(app.messages[1].wParam, WPARAM('Q'));
    EXPECT_EQ(app.messages[1].lParam, 0x0A010000);
    EXPECT_EQ(app.messages[2].message, WM_KEYUP);
    EXPECT_EQ(app.messages[2].lParam, 0x20010000);
}

class CCommandRecorder : public LCommander {
public:
    Boolean ProcessCommand(CommandT command, void*) override {
        commands.push_back(command);
        return true;
    }
    std::vector<CommandT> commands;
};

TEST_F(RunLoopTest, MenuCommandsMapQuitAndPreferencesAndLeavePopUpsAndControlsAlone) {
    CLoopApp app;
    CCommandRecorder recorder;
    At(10, [&] {
        LCommander::ForceTargetSwitch(&recorder);
        EXPECT_EQ(SendEventToApplication(Command(UCarbonEvents::kCommandQuit, kHICommandFromMenu, 0)), noErr);
        EXPECT_EQ(SendEventToApplication(Command(UCarbonEvents::kCommandPreferences, kHICommandFromMenu, 0)),
                  noErr);
        EXPECT_EQ(SendEventToApplication(Command(0x61626364, 0, kMenuContextPopUp)), eventNotHandledErr);
        EXPECT_EQ(SendEventToApplication(Command(0x61626364, kHICommandFromControl, std::nullopt)),
                  eventNotHandledErr);
        EXPECT_EQ(SendEventToApplication(Command(0x61626364, 0, kMenuContextKeyMatching)),
                  eventNotHandledErr);
        EXPECT_EQ(SendEventToApplication(Command(UCarbonEvents::kCommandQuit, 0, kMenuContextKeyMatching)),
                  noErr);
        LCommander::ForceTargetSwitch(app.GetRealApp());
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(recorder.commands, (std::vector<CommandT>{10, 27, 10}));
}

class CMenuLoopFrame : public CFrameWnd {
public:
    void OnEnterMenuLoop(BOOL popup) override { log.push_back(popup ? "enter popup" : "enter"); }
    void OnExitMenuLoop(BOOL popup) override { log.push_back(popup ? "exit popup" : "exit"); }
    std::vector<std::string> log;
};

TEST_F(RunLoopTest, MenuBarClickSendsTheChosenCommandToTheMainWindow) {
    CLoopApp app;
    MenuRef menu = NewMenu(140, u"Tools");
    InsertMenuItemText(menu, u"Go", 0);
    SetMenuItemCommandID(menu, 1, 0x5555);
    MacInsertMenu(menu, 0);
    SetMenuSelectScript([](Point) { return int32_t(140 << 16 | 1); });
    At(10, [&] {
        TestWindow win(Rect{100, 100, 300, 400});
        win.frame.commandAnswer = 1;
        app.m_pMainWnd = &win.frame;
        // The front frame window hears of the menu loop around the tracking.
        CMenuLoopFrame front;
        auto* frontImpl = new CImplMacWindow(&front, kDocumentWindowClass, Rect{120, 120, 200, 200}, 0);
        frontImpl->Show();
        CEventDispatcher::DispatchEvent(EventRecord{mouseDown, 0, 0, {5, 60}, 0});
        app.m_pMainWnd = nullptr;
        EXPECT_EQ(front.log, (std::vector<std::string>{"enter", "exit"}));
        front.DestroyWindow();
        ASSERT_EQ(win.frame.Count(WM_COMMAND), 1);
        EXPECT_EQ(std::find_if(win.frame.log.begin(), win.frame.log.end(),
                               [](const SMessage& m) { return m.message == WM_COMMAND; })
                      ->wParam,
                  0x5555u);
        EXPECT_EQ(GetHilitedMenu(), 0);
        EXPECT_FALSE(app.GetRealApp()->WasFocusInHTMLInspBeforeMenuClick());
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
    SetMenuSelectScript(nullptr);
    MacDeleteMenu(140);
    DisposeMenu(menu);
}

TEST_F(RunLoopTest, OpenDocumentsAndCommandLinesArriveAsAppleEvents) {
    CLoopApp app;
    HeadlessHost::InjectAppleEvent(OpenDocuments({"/d/one.oxa", "/d/two.oxa", "/d/three.oxa"}));
    AppleEvent commandLine = OpenDocuments({"/d/never.oxa"});
    const std::string text(1500, 'z');
    AEPutParamPtr(&commandLine, 0x515A636C, typeChar, text.data(), text.size());
    HeadlessHost::InjectAppleEvent(commandLine);
    // Paths named at launch keep their characters on the way through the file references.
    CRealApp::QueueOpenDocuments({CString(u"/d/caf\u00E9.oxa")});
    At(50, [] { AfxPostQuitMessage(0); });
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(app.opened,
              (std::vector<std::string>{"/d/one.oxa", "/d/two.oxa", "/d/three.oxa", "/d/caf\xE9.oxa"}));
    ASSERT_EQ(app.commandLines.size(), 1u);
    EXPECT_EQ(app.commandLines[0], std::string(1023, 'z'));
}

std::vector<std::string> gStartLog;
OSStatus WindowUpdate(EventHandlerCallRef, EventRef, void*) {
    gStartLog.push_back("update initialised=" + std::to_string(CWinApp::gApp->m_bInitialized));
    return noErr;
}

TEST_F(RunLoopTest, StartUpTakesOneWindowUpdateAndOpensDocumentsWithTheInspectorHeld) {
    gStartLog.clear();
    const EventTypeSpec updateType{kEventClassWindow, kEventWindowUpdate};
    EventHandlerRef handler = nullptr;
    InstallApplicationEventHandler(&WindowUpdate, 1, &updateType, nullptr, &handler);
    wayline::StSuspendResumePI::SetHooks([] { gStartLog.push_back("suspend inspector"); },
                                         [] { gStartLog.push_back("resume inspector"); });
    CarbonEvent update;
    update.eventClass = kEventClassWindow;
    update.kind = kEventWindowUpdate;
    HeadlessHost::InjectCarbonEvent(update);
    HeadlessHost::InjectCarbonEvent(update);
    HeadlessHost::InjectAppleEvent(OpenDocuments({"/d/one.oxa", "/d/two.oxa"}));
    CLoopApp app;
    app.onOpen = [&] {
        gStartLog.push_back("open " + std::to_string(wayline::StSuspendResumePI::GetDepth()));
    };
    At(50, [] { AfxPostQuitMessage(0); });
    EXPECT_TRUE(app.Run());
    RemoveEventHandler(handler);
    wayline::StSuspendResumePI::SetHooks(nullptr, nullptr);
    // The first update is taken before start-up; the second waits its turn in the loop.
    EXPECT_EQ(gStartLog,
              (std::vector<std::string>{"update initialised=0", "update initialised=1", "suspend inspector",
                                        "open 1", "open 1", "resume inspector"}));
}

class CRecordingAttachment : public LAttachment {
public:
    explicit CRecordingAttachment(std::vector<MessageT>& log) : m_log(log) {}
    bool Execute(MessageT message, void*) override {
        m_log.push_back(message);
        return true;
    }
    std::vector<MessageT>& m_log;
};

class CClickedPane : public LPane {
public:
    void EventMouseUp(const EventRecord&) override { ++mouseUps; }
    int mouseUps = 0;
};

TEST_F(RunLoopTest, TheClickedPaneHearsTheMouseUpAndThePaneLeftHearsItsAttachments) {
    CLoopApp app;
    At(10, [&] {
        TestWindow win(Rect{100, 100, 300, 400});
        CClickedPane clicked;
        LPane::sLastPaneClicked = &clicked;
        SendEventToApplication(MouseEvent(kEventMouseUp, 115, 116, 1, win.Mac()));
        EXPECT_EQ(clicked.mouseUps, 1);
        EXPECT_EQ(win.child.Count(WM_LBUTTONUP), 1);
        // A click that began in the target itself is told once, by the message.
        LPane::sLastPaneClicked = win.childImpl;
        SendEventToApplication(MouseEvent(kEventMouseUp, 115, 116, 1, win.Mac()));
        EXPECT_EQ(win.child.Count(WM_LBUTTONUP), 2);
        LPane::sLastPaneClicked = nullptr;

        std::vector<MessageT> heard;
        win.childImpl->AddAttachment(std::make_unique<CRecordingAttachment>(heard));
        SendEventToApplication(MouseEvent(kEventMouseMoved, 120, 120, 1, win.Mac()));
        EXPECT_EQ(LPane::sLastPaneMoused, win.childImpl);
        SendEventToApplication(MouseEvent(kEventMouseMoved, 700, 900, 1, nullptr));
        SendEventToApplication(MouseEvent(kEventMouseMoved, 710, 900, 1, nullptr));
        EXPECT_EQ(heard, std::vector<MessageT>{CRealApp::kMouseLeftMessage});
        EXPECT_EQ(LPane::sLastPaneMoused, nullptr);
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
}

TEST_F(RunLoopTest, KeyMessagesTheApplicationLeavesGoToTheMainWindow) {
    class CTranslatingWnd : public CWnd {
    public:
        explicit CTranslatingWnd(std::vector<WPARAM>& log) : m_log(log) {}
        BOOL PreTranslateMessage(tagMSG* msg) override {
            m_log.push_back(msg->wParam);
            return TRUE;
        }
        std::vector<WPARAM>& m_log;
    };
    std::vector<WPARAM> seen;
    CLoopApp app;
    app.onInit = [&] { app.m_pMainWnd = new CTranslatingWnd(seen); };
    At(10, [] {
        LCommander::ForceTargetSwitch(nullptr);
        HeadlessHost::InjectEvent(EventRecord{keyDown, 'k' | 40 << 8, 0, {0, 0}, 0});
    });
    At(20, [] { AfxPostQuitMessage(0); });
    EXPECT_TRUE(app.Run());
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(seen, std::vector<WPARAM>{app.messages[0].wParam});
}

TEST_F(RunLoopTest, QuitWhileAModalWindowIsUpBeepsAndKeepsRunning) {
    CLoopApp app;
    WindowRef modal = nullptr;
    At(10, [&] {
        modal = NewHeadlessWindow(kMovableModalWindowClass, Rect{10, 10, 50, 50});
        ShowWindow(modal);
        HeadlessHost::InjectAppleEvent(Quit());
    });
    At(20, [&] {
        EXPECT_EQ(app.exits, 0);
        EXPECT_EQ(app.GetRealApp()->m_nRunState, 1);
        EXPECT_FALSE(app.GetRealApp()->m_bQuitting);
        // A sheet counts as well.
        SetWindowModality(modal, kWindowModalityWindowModal);
        HeadlessHost::InjectAppleEvent(Quit());
    });
    At(30, [&] {
        EXPECT_EQ(app.exits, 0);
        DisposeWindow(modal);
        HeadlessHost::InjectAppleEvent(Quit());
    });
    const int beeps = plat::ui::BeepCount();
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(plat::ui::BeepCount(), beeps + 2);
}

TEST_F(RunLoopTest, ANotReadyDirectorHoldsEventsAndReplaysThemOldestFirst) {
    CLoopApp app;
    app.onInit = [&] { app.GetRealApp()->GetModelDirector()->ReadyToRun(false); };
    bool injected = false;
    app.onOpen = [&] {
        if (!injected) {
            injected = true;
            HeadlessHost::InjectAppleEvent(OpenDocuments({"/late.oxa"}));
        }
    };
    for (const char* path : {"/a.oxa", "/b.oxa", "/c.oxa"})
        HeadlessHost::InjectAppleEvent(OpenDocuments({path}));
    At(50, [&] {
        EXPECT_TRUE(app.opened.empty());
        EXPECT_EQ(app.GetRealApp()->GetModelDirector()->GetHeldCount(), 3);
    });
    At(100, [&] { app.GetRealApp()->GetModelDirector()->ReadyToRun(true); });
    At(300, [&] {
        EXPECT_EQ(app.GetRealApp()->GetModelDirector()->GetState(), 2);
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(app.opened, (std::vector<std::string>{"/a.oxa", "/b.oxa", "/c.oxa", "/late.oxa"}));
    std::vector<uint64_t> times;
    for (uint64_t ms : app.openTimes)
        times.push_back(Since(ms));
    EXPECT_EQ(times, (std::vector<uint64_t>{100, 110, 120, 130}));
}

TEST_F(RunLoopTest, ScriptsRunAndOtherDescriptorsAreRefused) {
    CLoopApp app;
    At(10, [&] {
        AppleEvent script;
        AECreateAppleEvent(kAEMiscStandards, kAEDoScript, &script);
        EXPECT_EQ(AEProcessAppleEvent(script), errOSASystemError);
        AEDesc file = AEDescFromPath("/x");
        AEPutParamDesc(&script, keyDirectObject, &file);
        EXPECT_EQ(AEProcessAppleEvent(script), errOSASystemError);
        AEPutParamPtr(&script, keyDirectObject, typeChar, "go()", 4);
        EXPECT_EQ(AEProcessAppleEvent(script), noErr);
        EXPECT_EQ(app.GetRealApp()->m_nLastAppleEvent, 3006);
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
    EXPECT_EQ(app.scripts, std::vector<std::string>{"go()"});
}

class CUpdateListener : public LListener {
public:
    void ListenToMessage(MessageT message, void*) override { messages.push_back(message); }
    std::vector<MessageT> messages;
};

TEST_F(RunLoopTest, SuspendResumeAndMenuEnablingKeepTheirState) {
    CLoopApp app;
    CUpdateListener listener;
    At(10, [&] {
        TestWindow win(Rect{100, 100, 300, 400});
        LCommander::ForceTargetSwitch(win.frameImpl);
        CarbonEvent suspend;
        suspend.eventClass = kEventClassApplication;
        suspend.kind = kEventAppDeactivated;
        EXPECT_EQ(SendEventToApplication(std::make_shared<const CarbonEvent>(suspend)), noErr);
        EXPECT_TRUE(UDesktop::IsSuspended());
        EXPECT_EQ(LCommander::GetTarget(), nullptr);
        CarbonEvent resume = suspend;
        resume.kind = kEventAppActivated;
        EXPECT_EQ(SendEventToApplication(std::make_shared<const CarbonEvent>(resume)), noErr);
        EXPECT_FALSE(UDesktop::IsSuspended());
        EXPECT_EQ(LCommander::GetTarget(), static_cast<LCommander*>(win.frameImpl));
        EXPECT_TRUE(LCommander::GetUpdateCommandStatus());

        // A window grouped under the document windows is not remembered for the resume.
        WindowGroupRef group = nullptr;
        ASSERT_EQ(CreateWindowGroup(0, &group), noErr);
        SetWindowGroupParent(group, GetWindowGroupOfClass(kDocumentWindowClass));
        SetWindowGroup(win.Mac(), group);
        SendEventToApplication(std::make_shared<const CarbonEvent>(suspend));
        SendEventToApplication(std::make_shared<const CarbonEvent>(resume));
        EXPECT_EQ(LCommander::GetTarget(), nullptr);
        SetWindowGroup(win.Mac(), nullptr);
        ReleaseWindowGroup(group);
        LCommander::ForceTargetSwitch(win.frameImpl);

        // Activation records name their window; a deactivated window gives the target up.
        const auto message = uint32_t(uintptr_t(win.Mac()));
        CEventDispatcher::DispatchEvent(EventRecord{activateEvt, message, 0, {0, 0}, 0});
        EXPECT_EQ(LCommander::GetTarget(), nullptr);
        EXPECT_FALSE(LCommander::GetUpdateCommandStatus());
        CEventDispatcher::DispatchEvent(EventRecord{activateEvt, message, 0, {0, 0}, activeFlag});
        EXPECT_EQ(LCommander::GetTarget(), static_cast<LCommander*>(win.frameImpl));

        // Enabling stores the menu's context and, with an update asked for, updates the menus once.
        app.GetRealApp()->AddListener(&listener);
        LCommander::ForceTargetSwitch(app.GetRealApp());
        MenuRef menu = NewMenu(150, u"View");
        CarbonEvent enable;
        enable.eventClass = kEventClassMenu;
        enable.kind = kEventMenuEnableItems;
        enable.menu = menu;
        enable.menuContext = kMenuContextMenuBar;
        LCommander::SetUpdateCommandStatus(true);
        EXPECT_EQ(SendEventToApplication(std::make_shared<const CarbonEvent>(enable)), eventNotHandledErr);
        uint32_t stored = 0;
        EXPECT_EQ(GetMenuItemProperty(menu, 0, UCarbonEvents::kMenuContextCreator,
                                      UCarbonEvents::kMenuContextTag, sizeof stored, nullptr, &stored),
                  noErr);
        EXPECT_EQ(stored, kMenuContextMenuBar);
        SendEventToApplication(std::make_shared<const CarbonEvent>(enable));
        EXPECT_EQ(listener.messages, std::vector<MessageT>{CRealApp::kUpdateMenusMessage});
        EXPECT_FALSE(LCommander::GetUpdateCommandStatus());
        DisposeMenu(menu);
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
}

TEST_F(RunLoopTest, CyclingDocumentWindowsFollowsTheTabbedContainer) {
    CLoopApp app;
    At(10, [&] {
        CMDIFrameWnd frame;
        CMDIContainerWnd container;
        CFrameWnd first;
        CFrameWnd second;
        container.CreateEx(0, nullptr, nullptr, 0, 0, 0, 300, 200, nullptr, 0);
        first.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 300, 200, container.GetSafeHwnd(), 1);
        second.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 300, 200, container.GetSafeHwnd(), 2);
        app.m_pMainWnd = &frame;
        // The first child sits behind the second: backward from it comes the second, forward the first.
        frame.m_pActiveChild = &first;
        EXPECT_EQ(
            SendEventToApplication(Command(UCarbonEvents::kCommandRotateWindowsBackward, 0, std::nullopt)),
            noErr);
        EXPECT_EQ(frame.MDIGetActive(), &second);
        EXPECT_EQ(SendEventToApplication(Command(UCarbonEvents::kCommandRotateWindows, 0, std::nullopt)),
                  noErr);
        EXPECT_EQ(frame.MDIGetActive(), &first);
        app.m_pMainWnd = nullptr;
        second.DestroyWindow();
        first.DestroyWindow();
        container.DestroyWindow();
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
}

TEST_F(RunLoopTest, CyclingPastTheLastTabMovesBetweenDocumentWindows) {
    CLoopApp app;
    At(10, [&] {
        CMDIFrameWnd frame;
        CMDIContainerWnd back;
        CMDIContainerWnd front;
        CFrameWnd backFirst;
        CFrameWnd backSecond;
        CFrameWnd frontOnly;
        auto* backImpl = new CImplMacWindow(&back, kDocumentWindowClass, Rect{0, 0, 200, 300}, 0);
        backFirst.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 300, 200, backImpl, 1);
        backSecond.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 300, 200, backImpl, 2);
        auto* frontImpl = new CImplMacWindow(&front, kDocumentWindowClass, Rect{0, 0, 200, 300}, 0);
        frontOnly.CreateEx(0, nullptr, nullptr, WS_CHILD, 0, 0, 300, 200, frontImpl, 3);
        const WindowRef backWindow = backImpl->GetMacWindow();
        const WindowRef frontWindow = frontImpl->GetMacWindow();
        ASSERT_EQ(GetNextWindow(nullptr), frontWindow);
        app.m_pMainWnd = &frame;
        frame.m_pActiveChild = &frontOnly;
        // Forward: the window goes to the back and the other comes forward with its first tab.
        SendEventToApplication(Command(UCarbonEvents::kCommandRotateWindows, 0, std::nullopt));
        EXPECT_EQ(GetNextWindow(nullptr), backWindow);
        EXPECT_EQ(GetNextWindow(backWindow), frontWindow);
        EXPECT_EQ(frame.MDIGetActive(), &backSecond);
        // Backward from the first tab: the rearmost window comes forward with its last tab.
        SendEventToApplication(Command(UCarbonEvents::kCommandRotateWindowsBackward, 0, std::nullopt));
        EXPECT_EQ(GetNextWindow(nullptr), frontWindow);
        EXPECT_EQ(frame.MDIGetActive(), &frontOnly);
        app.m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    });
    EXPECT_TRUE(app.Run());
}

} // namespace

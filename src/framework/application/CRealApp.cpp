#include "framework/application/CRealApp.h"

#include "framework/application/AfxAppCache.h"
#include "framework/application/AfxGlobals.h"
#include "framework/application/CCachingModelDirector.h"
#include "framework/application/CEventDispatcher.h"
#include "framework/application/CPostedMessage.h"
#include "framework/application/CTimer.h"
#include "framework/application/CWinApp.h"
#include "framework/application/RegisterClassesForOrvex.h"
#include "framework/application/StSuspendResumePI.h"
#include "framework/application/UCarbonEvents.h"
#include "framework/application/UDOD2AZKeyboard.h"
#include "framework/application/WinCursor.h"
#include "framework/archive/CFile.h"
#include "framework/exceptions/AfxLogContainedException.h"
#include "framework/menus/CMenuImplAsLMenuBar.h"
#include "framework/menus/CMenuTracker.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CWnd.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"
#include "platform/powerplant/LException.h"
#include "platform/powerplant/LMLTEPane.h"
#include "platform/powerplant/LMenuBar.h"
#include "platform/powerplant/LPeriodical.h"
#include "platform/powerplant/UDesktop.h"
#include "platform/toolbox/files/Files.h"
#include "platform/toolbox/menus/Menus.h"
#include "platform/toolbox/qd/Port.h"
#include "platform/toolbox/resources/Resources.h"
#include "platform/toolbox/text/UTF8Text.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kControlBits = 0x9000;            // either Control key
constexpr uint16_t kShiftBits = shiftKey | 0x2000;   // either Shift key
constexpr uint16_t kOptionBits = optionKey | 0x4000; // either Option key
constexpr AEKeyword keyCommandLine = 0x515A636C;     // 'QZcl'
constexpr size_t kCommandLineCapacity = 1024;        // [bytes] with the terminator
const char kHTMLInspectorProperty[] = "TEXTVIEW_IN_HTML_INSPECTOR";

CWinApp* App() {
    return CWinApp::gApp;
}

// The deepest visible subpane of the view that contains the point [port pixels].
LPane* DeepestPaneAt(LPane* pane, int32_t h, int32_t v) {
    auto* view = dynamic_cast<LView*>(pane);
    if (view == nullptr)
        return pane;
    const auto& subPanes = view->GetSubPanes();
    for (auto it = subPanes.rbegin(); it != subPanes.rend(); ++it) {
        LPane* sub = *it;
        if (!sub->IsVisible())
            continue;
        SPoint32 location;
        SDimension16 size;
        sub->GetFrameLocation(location);
        sub->GetFrameSize(size);
        if (h >= location.h && h < location.h + size.width && v >= location.v && v < location.v + size.height)
            return DeepestPaneAt(sub, h, v);
    }
    return pane;
}

bool HasWindowProperty(CWnd* wnd, const char* name) {
    void* value = nullptr;
    return wnd != nullptr && wnd->m_mapProps.Lookup(CString(name), value) != 0;
}

} // namespace

CRealApp::CRealApp(CWinAppImpl* owner)
    : m_pOwner(owner), m_idleTimerHandler(&CRealApp::EventLoopIdleTimerHandler),
      m_mouseUpHandler([this](EventHandlerCallRef callRef, EventRef event) {
          return CarbonEventHandler(callRef, std::move(event), this);
      }),
      m_menuTrackingHandler([this](EventHandlerCallRef callRef, EventRef event) {
          return MenuEventHandler(callRef, std::move(event), this);
      }) {}

CRealApp::~CRealApp() {
    SetIdleHandling(0);
}

void CRealApp::Run() {
    try {
        MakeMenuBar();
        MakeModelDirector();
        ForceTargetSwitch(this);
        WinSetCursor(kArrowCursor);
        const EventTypeSpec windowUpdate{kEventClassWindow, kEventWindowUpdate};
        EventRef update;
        if (ReceiveNextEvent(1, &windowUpdate, kEventDurationNoWait, true, &update) == noErr)
            SendEventToApplication(update);
        Initialize();
        if (m_pOwner->m_bInitialized == 0) {
            KillTimers(nullptr);
            return;
        }
        UpdateMenus();
        if (CWnd* mainWnd = m_pOwner->GetMainWnd(); mainWnd != nullptr && mainWnd->GetSafeHwnd() != nullptr)
            mainWnd->SetFocus();
        m_nRunState = 1;
        m_bIdleNeeded = 1;
    } catch (...) {
        AfxLogContainedException("start-up");
    }
    if (m_pOwner->m_bInitialized != 0) {
        HeadlessHost::SetEventDispatcher(&CEventDispatcher::DispatchEvent);
        struct Detach {
            ~Detach() { HeadlessHost::SetEventDispatcher(nullptr); }
        } detach;
        RunApplicationEventLoop();
    }
    LMLTEPane::Terminate();
    KillTimers(nullptr);
    SetIdleHandling(0);
    LPeriodical::DeleteIdlerAndRepeaterQueues();
    CPostedMessage::DeletePostedMessageQueue();
    UDOD2AZKeyboard::DestroyInstance();
}

void CRealApp::MakeMenuBar() {
    m_pMenuBar = std::make_unique<LMenuBar>(LMenuBar::kDefaultMenuBarID);
}

void CRealApp::MakeModelDirector() {
    m_pDirector = std::make_unique<CCachingModelDirector>(this);
    m_pDirector->ReadyToRun(true);
}

void CRealApp::Initialize() {
    AfxAppCache cache;
    RegisterFrameworkPaneClasses();
    RegisterDefaultClassesForDod2az();
    LMLTEPane::Initialize(0, 175, nullptr, 0, 0);
    if (!m_pOwner->InitFramework())
        return;
    AfxSetResourceForkRefNum(CurResFile());
    m_pOwner->m_bInitialized = 1;
    if (!m_pOwner->InitInstance()) {
        m_pOwner->m_bInitialized = 0;
        return;
    }
    if (m_pOwner->IsOnMacOSX()) {
        m_mouseUpHandler.Install(kEventClassMouse, kEventMouseUp);
        const EventTypeSpec menuTypes[] = {{kEventClassMenu, kEventMenuBeginTracking},
                                           {kEventClassMenu, kEventMenuEndTracking}};
        m_menuTrackingHandler.Install(2, menuTypes);
    }
    CMenuTracker::GetInstance();
    SetIdleHandling(1);
}

void CRealApp::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, long number) {
    m_nLastAppleEvent = int32_t(number);
    if (number == LModelDirector::ae_DoScript) {
        AEDesc text;
        if (AEGetParamDesc(&event, keyDirectObject, typeChar, &text) != noErr)
            throw LException(errOSASystemError);
        m_pOwner->CallScript(CString(reinterpret_cast<const char*>(text.data.data()), int(text.data.size())));
        return;
    }
    if (number != LModelDirector::ae_OpenDoc) {
        LCarbonApp::HandleAppleEvent(event, reply, result, number);
        return;
    }
    char commandLine[kCommandLineCapacity] = {};
    size_t size = 0;
    if (AEGetParamPtr(&event, keyCommandLine, typeChar, nullptr, commandLine, kCommandLineCapacity - 1,
                      &size) == noErr) {
        commandLine[std::min(size, kCommandLineCapacity - 1)] = '\0';
        m_pOwner->m_strCommandLine = CString(commandLine);
        m_pOwner->ReceiveCommandLine();
        return;
    }
    AEDescList documents;
    if (const OSErr err = AEGetParamDesc(&event, keyDirectObject, typeAEList, &documents); err != noErr)
        throw LException(err);
    long count = 0;
    if (const OSErr err = AECountItems(&documents, &count); err != noErr)
        throw LException(err);
    wayline::StSuspendResumePI suspendInspector;
    for (long i = 1; i <= count; ++i) {
        FSRef file{};
        if (const OSErr err =
                AEGetNthPtr(&documents, i, typeFSRef, nullptr, nullptr, &file, sizeof file, nullptr);
            err != noErr)
            throw LException(err);
        OpenDocument(file);
    }
}

void CRealApp::QueueOpenDocuments(const std::vector<CString>& paths) {
    AppleEvent event;
    AECreateAppleEvent(kCoreEventClass, kAEOpenDocuments, &event);
    AEDescList list;
    AECreateList(&list);
    for (const CString& path : paths) {
        const auto* units = reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(path));
        list.items.push_back(AEDescFromPath(ToUTF8(std::u16string_view(units, size_t(path.GetLength())))));
    }
    AEPutParamDesc(&event, keyDirectObject, &list);
    AEPostAppleEvent(event);
}

void CRealApp::StartUp() {
    m_pOwner->OnStartup();
    if (m_pOwner->m_bNewDocumentAtStartup != 0)
        m_pOwner->OnFileNew();
}

void CRealApp::OpenDocument(const FSRef& file) {
    const CString path = CFile::GetFilePath(file);
    m_pOwner->OpenDocumentFile(path);
}

void CRealApp::MakeNewDocument() {
    m_pOwner->OnFileNew();
}

void CRealApp::ChooseDocument() {
    m_pOwner->OnFileOpen();
}

void CRealApp::ShowAboutBox() {
    m_pOwner->OnAppAbout();
}

void CRealApp::DoPreferences() {
    m_pOwner->OnAppPreferences();
}

void CRealApp::DoQuit(int32_t) {
    m_bQuitting = true;
    bool refused = UDesktop::FrontWindowIsModal();
    for (WindowRef window = GetNextWindow(nullptr); window != nullptr && !refused;
         window = GetNextWindow(window))
        refused = IsWindowVisible(window) && GetWindowModality(window) != kWindowModalityNone;
    if (refused) {
        SysBeep(1);
        auto* focus = dynamic_cast<CImplBase*>(LCommander::GetTarget());
        // The focus stays where it is; its window comes forward.
        if (CImplMacWindow* window =
                CImplMacWindow::TopLevelOf(CImplBase::IsValidWindow(focus) ? focus : nullptr))
            SelectWindow(window->GetMacWindow());
        m_bQuitting = false;
        throw LException(0);
    }
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_bQuitting};
    m_pOwner->OnAppExit();
}

void CRealApp::UpdateMenus() {
    BroadcastMessage(kUpdateMenusMessage);
    if (CMenuImplAsLMenuBar* bar = CMenuImplAsLMenuBar::GetInstalled())
        bar->UpdateMenus(static_cast<CWnd*>(nullptr), FALSE);
    sUpdateCommandStatus = false;
}

CImplBase* CRealApp::GetMouseMessageTarget(const EventRecord& event, bool* captured) {
    if (captured != nullptr)
        *captured = false;
    if (CWnd* capture = CWnd::GetCapture()) {
        if (captured != nullptr)
            *captured = true;
        return capture->GetSafeHwnd();
    }
    WindowRef window = nullptr;
    const WindowPartCode part = FindWindow(event.where, &window);
    if ((part == inDrag || part == inProxyIcon) && IsWindowPathSelectClick(window, &event)) {
        WindowPathSelect(window, nullptr);
        return nullptr;
    }
    if (window != FrontWindow()) {
        CImplMacWindow* front = CImplMacWindow::FrontFrameworkWindow();
        if (front != nullptr && front->HasAttribute(CImplMacWindow::kAttrModal))
            return nullptr;
    }
    if (part != inContent && part != inGrow)
        return nullptr;
    CImplMacWindow* windowImpl = CImplMacWindow::FromMacWindow(window);
    if (windowImpl == nullptr || windowImpl->GetWnd() == nullptr || !windowImpl->IsWindowEnabled())
        return nullptr;
    const Rect bounds = GetWindowBounds(window);
    CImplBase* target = windowImpl;
    if (windowImpl->m_bWholeWindowTarget == 0)
        target = CImplBase::GetImplBase(
            DeepestPaneAt(windowImpl, event.where.h - bounds.left, event.where.v - bounds.top));
    if (target == nullptr)
        return nullptr;
    const tagPOINT point = target->GlobalToClient(event.where);
    tagRECT client{};
    target->GetImplClientRect(&client);
    if (point.x < client.left || point.x > client.right || point.y < client.top || point.y > client.bottom)
        return nullptr;
    return target;
}

bool CRealApp::AdjustCursor(const EventRecord& event) {
    if (CWnd::GetCapture() != nullptr)
        return true;
    m_pLastCapture = nullptr;
    CImplBase* target = GetMouseMessageTarget(event, nullptr);
    if (target == nullptr)
        return false;
    target->SendCursorMessage(event);
    return true;
}

void CRealApp::SendMouse(CImplBase* target, const EventRecord& event) {
    target->SendMouseMessage(event);
    CWnd* capture = CWnd::GetCapture();
    if (capture != nullptr && capture != m_pLastCapture && CImplBase::IsValidWindow(target))
        target->SendCursorMessage(event);
    m_pLastCapture = capture;
}

void CRealApp::EventMouseUp(const EventRecord& event) {
    bool captured = false;
    CImplBase* target = GetMouseMessageTarget(event, &captured);
    // Taken before sending: the message may destroy the target.
    LPane* targetPane = target != nullptr ? target->GetLPane() : nullptr;
    if (target != nullptr) {
        LPane* pane = targetPane;
        bool deliver = captured || pane == nullptr;
        if (!deliver && pane->IsEnabled()) {
            CImplMacWindow* window = CImplMacWindow::TopLevelOf(target);
            const bool active = window == nullptr || window->GetMacWindow() == FrontWindow();
            deliver = active || window->HasAttribute(CImplMacWindow::kAttrGetSelectClick);
        }
        if (deliver)
            SendMouse(target, event);
    }
    // A pane that began a click tracks its end even when the mouse comes up elsewhere.
    if (LPane::sLastPaneClicked != nullptr && LPane::sLastPaneClicked != targetPane)
        LPane::sLastPaneClicked->EventMouseUp(event);
    ResetIdleNeeded(true);
    if (CWnd* mainWnd = m_pOwner->GetMainWnd())
        mainWnd->WinSendMessage(kCloseToolTipMessage, 0, 0);
}

OSStatus CRealApp::EventMouseMoved(EventHandlerCallRef, EventRef event) {
    EventRecord record;
    UCarbonEvents::MakeOldEventRecord(event, record);
    record.what = nullEvent;
    CImplBase* target = GetMouseMessageTarget(record, nullptr);
    // Requests are taken out before anyone hears of the leaving, so a handler may ask again.
    std::vector<CImplBase*> left;
    std::erase_if(m_trackMouseEvents, [&](const TRACKMOUSEEVENT& request) {
        if ((request.dwFlags & TME_LEAVE) == 0 || request.hwndTrack == target)
            return false;
        left.push_back(request.hwndTrack);
        return true;
    });
    for (CImplBase* impl : left)
        if (CImplBase::IsValidWindow(impl) && impl->GetWnd() != nullptr)
            impl->GetWnd()->WinSendMessage(WM_MOUSELEAVE, 0, 0);
    if (target != nullptr && CImplBase::IsValidWindow(target)) {
        LPane::sLastPaneMoused = target->GetLPane();
        SendMouse(target, record);
    } else {
        // FIXME: without a pane to tell, help tags hide here once they exist.
        if (LPane::sLastPaneMoused != nullptr)
            LPane::sLastPaneMoused->ExecuteAttachments(kMouseLeftMessage, nullptr);
        LPane::sLastPaneMoused = nullptr;
        WinSetCursor(kArrowCursor);
    }
    return eventNotHandledErr;
}

OSStatus CRealApp::CarbonEventHandler(EventHandlerCallRef, EventRef event, void* app) {
    auto* self = static_cast<CRealApp*>(app);
    if (event->eventClass != kEventClassMouse || event->kind != kEventMouseUp)
        return eventNotHandledErr;
    WindowRef front = FrontWindow();
    if (event->window != front && CWnd::GetCapture() == nullptr && UDesktop::FrontWindowIsModal())
        return eventNotHandledErr;
    StCurResFile frameworkResFile(AfxGetResourceForkRefNum());
    EventRecord record;
    UCarbonEvents::MakeOldEventRecord(event, record);
    record.what = mouseUp;
    if (event->mouseButton.value_or(1) == kSecondaryButton)
        record.modifiers |= controlKey;
    self->EventMouseUp(record);
    return noErr;
}

OSStatus CRealApp::MenuEventHandler(EventHandlerCallRef, EventRef event, void* app) {
    auto* self = static_cast<CRealApp*>(app);
    if ((event->menuContext.value_or(0) & kMenuContextMenuBar) == 0)
        return eventNotHandledErr;
    if (event->kind == kEventMenuBeginTracking) {
        CWnd* focus = CWnd::GetFocus();
        self->m_pMenuTrackingFocus = focus != nullptr ? focus->GetSafeHwnd() : nullptr;
        CWnd* told = nullptr;
        if (UDesktop::FrontWindowIsModal()) {
            told = focus;
        } else if (CImplMacWindow* front = CImplMacWindow::FrontFrameworkWindow()) {
            if (CWnd* wnd = front->GetWnd(); wnd != nullptr && wnd->IsFrameWnd())
                told = wnd;
        }
        if (told != nullptr) {
            told->OnEnterMenuLoop(FALSE);
            self->m_pMenuLoopWnd = told;
        }
    } else if (event->kind == kEventMenuEndTracking) {
        CWnd* told = self->m_pMenuLoopWnd;
        self->m_pMenuLoopWnd = nullptr;
        if (told != nullptr && CImplBase::IsValidWindow(told->GetSafeHwnd()))
            told->OnExitMenuLoop(FALSE);
        self->RestoreMenuTrackingFocus();
    }
    return eventNotHandledErr;
}

void CRealApp::RestoreMenuTrackingFocus() {
    CImplBase* saved = m_pMenuTrackingFocus;
    m_pMenuTrackingFocus = nullptr;
    if (CImplBase::IsValidWindow(saved) && saved->GetWnd() != nullptr)
        saved->GetWnd()->SetFocus();
}

void CRealApp::ClickMenuBar(const EventRecord& event) {
    if (CWnd::GetCapture() != nullptr)
        return;
    struct Unhighlight {
        ~Unhighlight() { HiliteMenu(0); }
    } unhighlight;
    CWnd* focus = CWnd::GetFocus();
    m_bFocusWasInHTMLInspector = HasWindowProperty(focus, kHTMLInspectorProperty);
    m_nLastAppleEvent = 0;
    struct ClearFlag {
        bool& flag;
        ~ClearFlag() { flag = false; }
    } clearFlag{m_bFocusWasInHTMLInspector};
    CImplBase* focusImpl = focus != nullptr ? focus->GetSafeHwnd() : nullptr;

    int32_t menuChoice = 0;
    const CommandT command = m_pMenuBar != nullptr ? m_pMenuBar->MenuCommandSelection(event, menuChoice) : 0;
    int16_t menuID = 0;
    int16_t item = 0;
    if (LCommander::IsSyntheticCommand(command, menuID, item)) {
        if (LCommander* target = GetTarget())
            target->ProcessCommand(command, &menuChoice);
    } else if (command != 0) {
        CWnd* mainWnd = m_pOwner->GetMainWnd();
        const bool handled =
            mainWnd != nullptr && mainWnd->WinSendMessage(WM_COMMAND, WPARAM(uint32_t(command)), 0) != 0;
        sUpdateCommandStatus = true;
        if (!handled)
            if (LCommander* target = GetTarget())
                target->ProcessCommand(command, &menuChoice);
    } else if (m_nLastAppleEvent == 0 && CImplBase::IsValidWindow(focusImpl) &&
               focusImpl->GetWnd() != nullptr) {
        focusImpl->GetWnd()->SetFocus();
    }
}

void CRealApp::EventKeyDown(const EventRecord& event) {
    KeyEvent(event);
}

void CRealApp::EventAutoKey(const EventRecord& event) {
    KeyEvent(event);
}

void CRealApp::EventKeyUp(const EventRecord& event) {
    KeyEvent(event);
}

void CRealApp::KeyEvent(const EventRecord& in) {
    EventRecord event = in;
    // Control-Space is the system's input-source switch; the program sees it as Command-Space.
    if (event.what != autoKey && (event.modifiers & kControlBits) != 0 && (event.message & 0xFF) == ' ')
        event.modifiers = uint16_t((event.modifiers & ~kControlBits) | cmdKey);
    if (event.what == keyDown)
        UDOD2AZKeyboard::GetInstance()->NotifyKeyToggled(event);
    ResetIdleNeeded(true);

    bool handled = false;
    if (LCommander* target = GetTarget()) {
        if (auto* impl = dynamic_cast<CImplBase*>(target); impl != nullptr && impl->GetLPane() != nullptr) {
            impl->SendKeyMessage(event);
            handled = true;
        } else {
            handled = target->ProcessKeyPress(event);
        }
        if (event.what != keyDown)
            return;
    }
    if (handled || App() == nullptr)
        return;
    MSG msg{};
    msg.message = event.what == keyUp ? WM_KEYUP : WM_KEYDOWN;
    msg.wParam = UDOD2AZKeyboard::GetInstance()->VirtualKeyOf(event);
    LPARAM flags = 0x00010000;
    if (event.modifiers & kShiftBits)
        flags |= 0x02000000;
    if (event.modifiers & kOptionBits)
        flags |= 0x08000000;
    if (event.modifiers & kControlBits)
        flags |= 0x10000000;
    if (event.modifiers & cmdKey)
        flags |= 0x20000000;
    msg.lParam = flags;
    msg.time = event.when;
    msg.pt = {event.where.h, event.where.v};
    if (App()->PreTranslateMessage(&msg))
        return;
    if (CWnd* mainWnd = m_pOwner->GetMainWnd())
        mainWnd->PreTranslateMessage(&msg);
}

void CRealApp::EventActivate(const EventRecord& event) {
    // The record's message names the window by the low 32 bits of its reference.
    WindowRef named = nullptr;
    for (WindowRef w = GetNextWindow(nullptr); w != nullptr && named == nullptr; w = GetNextWindow(w))
        if (uint32_t(uintptr_t(w)) == event.message)
            named = w;
    auto* window = CImplMacWindow::FromMacWindow(named);
    if (window != nullptr) {
        const bool activate = (event.modifiers & activeFlag) != 0;
        if (activate) {
            SelectWindow(window->GetMacWindow());
            SwitchTarget(window);
        } else if (window->IsOnDuty()) {
            SwitchTarget(nullptr);
        }
        sUpdateCommandStatus = activate;
    }
    ResetIdleNeeded(true);
}

void CRealApp::ResetIdleNeeded(bool) {
    m_bIdleNeeded = 1;
    m_nIdleCount = 0;
    if (m_idleTimer != nullptr)
        SetEventLoopTimerNextFireTime(m_idleTimer, kIdleInterval);
}

void CRealApp::SetIdleHandling(int on) {
    if (on != 0 && m_idleTimer == nullptr) {
        InstallEventLoopTimer(GetMainEventLoop(), kIdleInterval, kIdleInterval, m_idleTimerHandler, this,
                              &m_idleTimer);
    } else if (on == 0 && m_idleTimer != nullptr) {
        RemoveEventLoopTimer(m_idleTimer);
        m_idleTimer = nullptr;
    }
}

void CRealApp::PostQuit() {
    m_nRunState = 2;
    sUpdateCommandStatus = false;
    QuitApplicationEventLoop();
}

// A pause (a control being made, a modal window in front) keeps the count where it was.
void CRealApp::EventLoopIdleTimerHandler(EventLoopTimerRef timer, void* app) {
    auto* self = static_cast<CRealApp*>(app);
    if (self->m_nControlCreationGuard != 0 || self->m_pOwner->m_bDeletingImpl != 0 ||
        self->m_bIdleNeeded == 0 || (UDesktop::FrontWindowIsModal() && self->m_bIdleWhileModal == 0))
        return;
    StCurResFile frameworkResFile(AfxGetResourceForkRefNum());
    GrafPtr port = nullptr;
    GetPort(&port);
    if (!IsValidPort(port)) {
        CWnd* mainWnd = self->m_pOwner->GetMainWnd();
        CImplMacWindow* window =
            mainWnd != nullptr ? CImplMacWindow::TopLevelOf(mainWnd->GetSafeHwnd()) : nullptr;
        if (window == nullptr)
            window = CImplMacWindow::FrontFrameworkWindow();
        if (window != nullptr)
            SetPort(GetWindowPort(window->GetMacWindow()));
    }
    const int32_t count = self->m_nIdleCount++;
    self->m_bIdleNeeded = self->m_pOwner->OnIdle(count) ? 1 : 0;
    if (self->m_bIdleNeeded == 0)
        SetEventLoopTimerNextFireTime(timer, kEventDurationForever);
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
    CRealApp* app = App() != nullptr ? App()->GetRealApp() : nullptr;
    if (app == nullptr || request == nullptr)
        return FALSE;
    auto& requests = app->m_trackMouseEvents;
    if (std::any_of(requests.begin(), requests.end(),
                    [&](const TRACKMOUSEEVENT& r) { return r.hwndTrack == request->hwndTrack; }))
        return FALSE;
    requests.push_back(*request);
    return TRUE;
}

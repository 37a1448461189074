#include "framework/CRealApp.h"

#include "framework/AfxAppCache.h"
#include "framework/AfxGlobals.h"
#include "framework/CEventDispatcher.h"
#include "framework/CMenuImplAsLMenuBar.h"
#include "framework/CTimer.h"
#include "framework/CWinApp.h"
#include "framework/CWnd.h"
#include "framework/RegisterClassesForOrvex.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostEventLoop.h"
#include "platform/powerplant/LPeriodical.h"
#include "platform/powerplant/UDesktop.h"
#include "platform/toolbox/resources/Resources.h"

namespace {

constexpr UINT WM_KEYDOWN = 256;
constexpr UINT WM_KEYUP = 257;
constexpr uint16_t kControlBits = 0x9000; // either Control key

} // namespace

CRealApp::CRealApp(CWinAppImpl* owner)
    : m_pOwner(owner), m_idleTimerHandler(&CRealApp::EventLoopIdleTimerHandler) {}

CRealApp::~CRealApp() {
    SetIdleHandling(0);
}

void CRealApp::Run() {
    try {
        ForceTargetSwitch(this);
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
        RunApplicationEventLoop();
        HeadlessHost::SetEventDispatcher(nullptr);
    }
    KillTimers(nullptr);
    SetIdleHandling(0);
    LPeriodical::DeleteIdlerAndRepeaterQueues();
}

void CRealApp::Initialize() {
    AfxAppCache cache;
    RegisterFrameworkPaneClasses();
    RegisterDefaultClassesForDod2az();
    if (!m_pOwner->InitFramework())
        return;
    AfxSetResourceForkRefNum(CurResFile());
    m_pOwner->m_bInitialized = 1;
    if (!m_pOwner->InitInstance()) {
        m_pOwner->m_bInitialized = 0;
        return;
    }
    SetIdleHandling(1);
}

void CRealApp::OpenDocuments(const std::vector<CString>& paths) {
    for (const CString& path : paths)
        m_pOwner->OpenDocumentFile(path);
    ResetIdleNeeded();
}

void CRealApp::QueueOpenDocuments(std::vector<CString> paths) {
    HostEventLoop::Get().Post([paths = std::move(paths)] {
        if (CWinApp::gApp != nullptr && CWinApp::gApp->GetRealApp() != nullptr)
            CWinApp::gApp->GetRealApp()->OpenDocuments(paths);
    });
}

void CRealApp::StartUp() {
    m_pOwner->OnStartup();
}

void CRealApp::DoPreferences() {
    m_pOwner->OnAppPreferences();
}

// FIXME: a refused quit also beeps and brings the modal window's focus forward once windows
// can be activated.
void CRealApp::DoQuit(int32_t) {
    if (UDesktop::FrontWindowIsModal())
        return;
    m_bQuitting = true;
    m_pOwner->OnAppExit();
    m_bQuitting = false;
}

void CRealApp::UpdateMenus() {
    BroadcastMessage(kUpdateMenusMessage);
    if (CMenuImplAsLMenuBar* bar = CMenuImplAsLMenuBar::GetInstalled())
        bar->UpdateMenus(static_cast<CWnd*>(nullptr), FALSE);
    sUpdateCommandStatus = false;
}

void CRealApp::DispatchEvent(const EventRecord&) {}

// FIXME: mouse-ups reach the window under the mouse once window hit-testing exists.
void CRealApp::EventMouseUp(const EventRecord&) {
    ResetIdleNeeded();
}

void CRealApp::EventKeyDown(const EventRecord& event) {
    KeyEvent(event, true);
}

void CRealApp::EventAutoKey(const EventRecord& event) {
    KeyEvent(event, false);
}

void CRealApp::EventKeyUp(const EventRecord& event) {
    KeyEvent(event, false);
}

void CRealApp::KeyEvent(const EventRecord& in, bool keyDown) {
    EventRecord event = in;
    // Control-Space is the system's input-source switch; the program sees it as Command-Space.
    if ((event.modifiers & kControlBits) != 0 && (event.message & 0xFF) == ' ' && event.what != autoKey) {
        event.modifiers = uint16_t((event.modifiers & ~kControlBits) | cmdKey);
    }
    ResetIdleNeeded();
    // FIXME: a target pane with a framework window gets the key as a window message once key
    // messages and keyboard mapping exist.
    LCommander* target = GetTarget();
    const bool handled = target != nullptr && target->ProcessKeyPress(event);
    if (handled || !keyDown || CWinApp::gApp == nullptr)
        return;
    MSG msg{};
    msg.message = event.what == keyUp ? WM_KEYUP : WM_KEYDOWN;
    msg.wParam = WPARAM(event.message & 0xFF);
    LPARAM flags = 0x00010000;
    if (event.modifiers & (shiftKey | 0x2000))
        flags |= 0x02000000;
    if (event.modifiers & (optionKey | 0x4000))
        flags |= 0x08000000;
    if (event.modifiers & kControlBits)
        flags |= 0x10000000;
    if (event.modifiers & cmdKey)
        flags |= 0x20000000;
    msg.lParam = flags;
    msg.time = event.when;
    msg.pt = {event.where.h, event.where.v};
    CWinApp::gApp->PreTranslateMessage(&msg);
}

void CRealApp::EventActivate(const EventRecord& event) {
    sUpdateCommandStatus = (event.modifiers & activeFlag) != 0;
    ResetIdleNeeded();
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
void CRealApp::EventLoopIdleTimerHandler(EventLoopTimerRef timer, void* userData) {
    auto* self = static_cast<CRealApp*>(userData);
    if (self->m_nControlCreationGuard != 0 || self->m_bIdleNeeded == 0 ||
        (UDesktop::FrontWindowIsModal() && self->m_bIdleWhileModal == 0))
        return;
    StCurResFile frameworkResFile(AfxGetResourceForkRefNum());
    const int32_t count = self->m_nIdleCount++;
    self->m_bIdleNeeded = self->m_pOwner->OnIdle(count) ? 1 : 0;
    if (self->m_bIdleNeeded == 0)
        SetEventLoopTimerNextFireTime(timer, kEventDurationForever);
}

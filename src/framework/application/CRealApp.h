#pragma once

#include "framework/application/CCarbonApp.h"
#include "framework/objects/WinDef.h"
#include "imported/coretypes/CString.h"
#include "platform/powerplant/LBroadcaster.h"
#include "platform/powerplant/LListener.h"
#include "platform/toolbox/events/CarbonEventLoop.h"
#include "platform/toolbox/events/MacEvents.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCachingModelDirector;
class CImplBase;
class CWinAppImpl;
class CWnd;
class LMenuBar;
struct FSRef;

// The toolbox side's application object: it starts the framework, runs the toolbox event loop,
// drives the framework's idle processing from a 0.1 s timer and routes input events, menu
// commands and Apple events to the framework. Exactly one lives between the framework
// application's Create and Destroy.
class CRealApp : public CCarbonApp, public LListener, public LBroadcaster {
public:
    static constexpr MessageT kUpdateMenusMessage = 1000;
    static constexpr double kIdleInterval = 0.1;       // [s]
    static constexpr UINT kCloseToolTipMessage = 3033; // to the main window after a mouse-up
    static constexpr MessageT kMouseLeftMessage = 952; // to the attachments of the pane left
    static constexpr uint16_t kSecondaryButton = 2;

    explicit CRealApp(CWinAppImpl* owner);
    ~CRealApp() override;

    // The application object never takes the target away from a window.
    Boolean AllowBeTarget(LCommander* newTarget) override { return newTarget != this; }

    void Run() override;
    void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, long number) override;
    void StartUp() override;
    void MakeMenuBar() override;
    void MakeModelDirector() override;
    void Initialize() override;
    void DoPreferences() override;
    // The quit step: refused (beep, the modal window brought forward, LException 0 thrown) while a
    // modal window or sheet is up; otherwise the application's OnAppExit decides.
    void DoQuit(int32_t saveOption) override;

    void ListenToMessage(MessageT, void*) override {}
    virtual void OpenDocument(const FSRef& file);
    virtual void MakeNewDocument();
    virtual void ChooseDocument();
    virtual void ShowAboutBox();
    virtual void ProcessNextEvent(int) {}
    virtual void ProcessNextEvent() { ProcessNextEvent(1); }
    virtual void UpdateMenus();
    virtual bool WasFocusInHTMLInspBeforeMenuClick() const { return m_bFocusWasInHTMLInspector; }
    // True when a window has the mouse or the target under the mouse took the cursor question.
    virtual bool AdjustCursor(const EventRecord& event);
    virtual void DispatchEvent(const EventRecord&) {}
    virtual void EventMouseDown(const EventRecord&) {}
    virtual void EventMouseUp(const EventRecord& event);
    virtual void EventKeyDown(const EventRecord& event);
    virtual void EventAutoKey(const EventRecord& event);
    virtual void EventKeyUp(const EventRecord& event);
    virtual void EventActivate(const EventRecord& event);
    virtual void ClickMenuBar(const EventRecord& event);

    // Queues an open-documents Apple event, as the system sends one for the files named at
    // launch; the running application handles it from its event loop.
    static void QueueOpenDocuments(const std::vector<CString>& paths);

    // Re-arms idle processing: the next idle call comes in 0.1 s with the count starting at 0.
    void ResetIdleNeeded(bool = true);
    void SetIdleHandling(int on);
    // Ends the loop after the current event.
    void PostQuit();
    // The framework implementation under the mouse (or the capture), or null; *captured tells
    // whether a window has the mouse.
    CImplBase* GetMouseMessageTarget(const EventRecord& event, bool* captured);
    OSStatus EventMouseMoved(EventHandlerCallRef callRef, EventRef event);
    // Gives the focus back to the window that had it when menu tracking began, if it still lives.
    void RestoreMenuTrackingFocus();
    CCachingModelDirector* GetModelDirector() const { return m_pDirector.get(); }

    static OSStatus CarbonEventHandler(EventHandlerCallRef callRef, EventRef event, void* app);
    static OSStatus MenuEventHandler(EventHandlerCallRef callRef, EventRef event, void* app);
    static void EventLoopIdleTimerHandler(EventLoopTimerRef timer, void* app);

    CWinAppImpl* m_pOwner;
    int32_t m_nControlCreationGuard = 0; // while set, the idle timer does nothing
    std::vector<TRACKMOUSEEVENT> m_trackMouseEvents;
    int32_t m_nRunState = 0; // 0 before the loop, 1 running, 2 quit posted
    CImplBase* m_pMenuTrackingFocus = nullptr;
    int32_t m_nIdleCount = 0;
    int32_t m_bIdleNeeded = 0;
    int32_t m_nModalEnded = 0;
    int32_t m_bIdleWhileModal = 0;
    int32_t m_bCursorHandlingSuppressed = 0;
    bool m_bFocusWasInHTMLInspector = false;
    bool m_bQuitting = false;
    int32_t m_nLastAppleEvent = 0;
    CWnd* m_pLastCapture = nullptr;
    EventLoopTimerProcPtr m_idleTimerHandler;
    EventLoopTimerRef m_idleTimer = nullptr;

private:
    void KeyEvent(const EventRecord& event);
    void SendMouse(CImplBase* target, const EventRecord& event);

    std::unique_ptr<LMenuBar> m_pMenuBar;
    std::unique_ptr<CCachingModelDirector> m_pDirector;
    LEventHandlerFunctor m_mouseUpHandler;
    LEventHandlerFunctor m_menuTrackingHandler;
    CWnd* m_pMenuLoopWnd = nullptr; // told of the menu loop's start, to be told of its end
};

// Asks for one WM_MOUSELEAVE (675) when the mouse leaves the window (TME_LEAVE). False while a
// request of the same window is still listed, and without a running application.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);

#pragma once

#include "imported/coretypes/CString.h"
#include "platform/powerplant/LBroadcaster.h"
#include "platform/powerplant/LCarbonApp.h"
#include "platform/powerplant/LListener.h"
#include "platform/toolbox/events/CarbonEventLoop.h"
#include "platform/toolbox/events/MacEvents.h"

#include <cstdint>
#include <vector>

class CImplBase;
class CWinAppImpl;
class CWnd;

// The toolbox side's application object: it starts the framework, runs the toolbox event loop,
// drives the framework's idle processing from a 0.1 s timer and routes input events to the
// framework. Exactly one lives between the framework application's Create and Destroy.
class CRealApp : public LCarbonApp, public LListener, public LBroadcaster {
public:
    static constexpr MessageT kUpdateMenusMessage = 1000;
    static constexpr double kIdleInterval = 0.1; // [s]

    explicit CRealApp(CWinAppImpl* owner);
    ~CRealApp() override;

    Boolean AllowBeTarget(LCommander* newTarget) override { return newTarget != this; }

    void Run() override;
    void Initialize() override;
    void StartUp() override;
    void DoPreferences() override;
    // Asks the application to exit (its own prompts decide whether the loop then ends).
    void DoQuit(int32_t saveOption) override;

    void ListenToMessage(MessageT, void*) override {}
    virtual void UpdateMenus();
    virtual void DispatchEvent(const EventRecord& event);
    virtual void EventMouseDown(const EventRecord&) {}
    virtual void EventMouseUp(const EventRecord& event);
    virtual void EventKeyDown(const EventRecord& event);
    virtual void EventAutoKey(const EventRecord& event);
    virtual void EventKeyUp(const EventRecord& event);
    virtual void EventActivate(const EventRecord& event);

    // Opens each document through the application, in order.
    virtual void OpenDocuments(const std::vector<CString>& paths);
    // Queues an open-documents request, as the system sends one for the files named at launch; the
    // running application handles it from its event loop.
    static void QueueOpenDocuments(std::vector<CString> paths);

    // Re-arms idle processing: the next idle call comes in 0.1 s with the count starting at 0.
    void ResetIdleNeeded(bool = true);
    void SetIdleHandling(int on);
    // Ends the loop after the current event.
    void PostQuit();

    CWinAppImpl* m_pOwner;
    int32_t m_nControlCreationGuard = 0; // while set, the idle timer does nothing
    int32_t m_nRunState = 0;             // 0 before the loop, 1 running, 2 quit posted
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
    static void EventLoopIdleTimerHandler(EventLoopTimerRef timer, void* userData);
    void KeyEvent(const EventRecord& event, bool keyDown);
};

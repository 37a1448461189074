#include "framework/application/CEventDispatcher.h"

#include "framework/application/CRealApp.h"
#include "framework/application/CWinApp.h"
#include "platform/toolbox/windows/MacWindows.h"

void CEventDispatcher::DispatchEvent(const EventRecord& event) {
    CRealApp* app = CWinApp::gApp != nullptr ? CWinApp::gApp->GetRealApp() : nullptr;
    if (app == nullptr)
        return;
    const EventRecord* previous = CCurrentEvent::sEvent;
    CCurrentEvent::sEvent = &event;
    struct Restore {
        const EventRecord* previous;
        ~Restore() { CCurrentEvent::sEvent = previous; }
    } restore{previous};
    app->DispatchEvent(event);
    switch (event.what) {
    case mouseDown:
        if (FindWindow(event.where, nullptr) == inMenuBar)
            app->ClickMenuBar(event);
        else
            app->EventMouseDown(event);
        break;
    case mouseUp:
        app->EventMouseUp(event);
        break;
    case keyDown:
        app->EventKeyDown(event);
        break;
    case autoKey:
        app->EventAutoKey(event);
        break;
    case keyUp:
        app->EventKeyUp(event);
        break;
    case activateEvt:
        app->EventActivate(event);
        break;
    default:
        break;
    }
}

#include "platform/powerplant/LCarbonApp.h"

#include "platform/powerplant/LException.h"
#include "platform/powerplant/LModelDirector.h"
#include "platform/toolbox/events/CarbonEventLoop.h"

namespace {

LEventHandlerFunctor::Function Wrap(SCarbonAppHandlers::Handler handler) {
    return
        [handler](EventHandlerCallRef callRef, EventRef event) { return handler(callRef, std::move(event)); };
}

void InstallIfGiven(LEventHandlerFunctor& functor, SCarbonAppHandlers::Handler handler,
                    std::initializer_list<EventTypeSpec> types) {
    if (handler != nullptr)
        functor.Install(types.size(), types.begin());
}

} // namespace

LCarbonApp::LCarbonApp(const SCarbonAppHandlers& handlers)
    : mResumeHandler(Wrap(handlers.resume)), mSuspendHandler(Wrap(handlers.suspend)),
      mCommandHandler(Wrap(handlers.processCommand)), mMenuEnableHandler(Wrap(handlers.menuEnableItems)),
      mKeyDownHandler(Wrap(handlers.keyDown)), mMouseMovedHandler(Wrap(handlers.mouseMoved)) {
    sTarget = this;
    SetModelKind(kModelKind);
    InstallIfGiven(mResumeHandler, handlers.resume, {{kEventClassApplication, kEventAppActivated}});
    InstallIfGiven(mSuspendHandler, handlers.suspend, {{kEventClassApplication, kEventAppDeactivated}});
    InstallIfGiven(mCommandHandler, handlers.processCommand, {{kEventClassCommand, kEventCommandProcess}});
    InstallIfGiven(mMenuEnableHandler, handlers.menuEnableItems, {{kEventClassMenu, kEventMenuEnableItems}});
    InstallIfGiven(mKeyDownHandler, handlers.keyDown,
                   {{kEventClassKeyboard, kEventRawKeyDown}, {kEventClassKeyboard, kEventRawKeyRepeat}});
    InstallIfGiven(mMouseMovedHandler, handlers.mouseMoved, {{kEventClassMouse, kEventMouseMoved}});
}

void LCarbonApp::Run() {
    MakeMenuBar();
    MakeModelDirector();
    Initialize();
    ForceTargetSwitch(this);
    RunApplicationEventLoop();
}

void LCarbonApp::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, long number) {
    switch (number) {
    case LModelDirector::ae_OpenApp:
        StartUp();
        break;
    case LModelDirector::ae_ReopenApp:
        DoReopenApp();
        break;
    case LModelDirector::ae_Preferences:
        DoPreferences();
        break;
    case LModelDirector::ae_Quit: {
        uint32_t saveOption = kAEAsk;
        size_t size = 0;
        uint32_t given = 0;
        if (AEGetParamPtr(&event, keyAESaveOptions, typeEnumerated, nullptr, &given, sizeof given, &size) ==
                noErr &&
            size == sizeof given)
            saveOption = given;
        DoQuit(int32_t(saveOption));
        break;
    }
    case 2008:
    case 2009:
    case 2013:
        throw LException(errAEEventNotHandled);
    default:
        LModelObject::HandleAppleEvent(event, reply, result, number);
    }
}

void LCarbonApp::DoQuit(int32_t) {
    QuitApplicationEventLoop();
}

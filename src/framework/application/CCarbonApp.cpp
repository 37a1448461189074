#include "framework/application/CCarbonApp.h"

#include "framework/application/UCarbonEvents.h"
#include "framework/exceptions/CException.h"

namespace {

SCarbonAppHandlers FrameworkHandlers() {
    SCarbonAppHandlers handlers;
    handlers.resume = &UCarbonEvents::DoResume;
    handlers.suspend = &UCarbonEvents::DoSuspend;
    handlers.processCommand = &UCarbonEvents::DoProcessCommand;
    handlers.menuEnableItems = &UCarbonEvents::DoMenuEnableItems;
    handlers.keyDown = &UCarbonEvents::DoKeyDown;
    handlers.mouseMoved = &UCarbonEvents::DoMouseMoved;
    return handlers;
}

OSStatus TranslateFrameworkException() {
    try {
        throw;
    } catch (CException* e) {
        e->Delete();
        return eventInternalErr;
    }
}

} // namespace

CCarbonApp::CCarbonApp()
    : LCarbonApp(FrameworkHandlers()), m_keyUpHandler(&UCarbonEvents::DoKeyDown),
      m_modifiersHandler(&UCarbonEvents::DoKeyDown), m_simulatedKeyHandler(&UCarbonEvents::DoKeyDown),
      m_quitHandler(&UCarbonEvents::DoProcessQuit) {
    LEventHandlerFunctor::SetExceptionTranslator(&TranslateFrameworkException);
    mMouseMovedHandler.Install(kEventClassMouse, kEventMouseDragged);
    m_keyUpHandler.Install(kEventClassKeyboard, kEventRawKeyUp);
    m_modifiersHandler.Install(kEventClassKeyboard, kEventRawKeyModifiersChanged);
    m_simulatedKeyHandler.Install(UCarbonEvents::kSimulatedKeyClass, UCarbonEvents::kSimulatedKeyKind);
    m_quitHandler.Install(kEventClassApplication, kEventAppQuit);
}

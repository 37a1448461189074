#pragma once

#include "platform/powerplant/LCarbonApp.h"

// The framework's class-library application object: the class library's handlers, the framework's
// key, modifier, simulated-key and quit handlers, and mouse-dragged added to mouse-moved. A
// framework exception out of any Carbon handler is deleted and becomes the handler's result.
class CCarbonApp : public LCarbonApp {
public:
    CCarbonApp();

private:
    LEventHandlerFunctor m_keyUpHandler;
    LEventHandlerFunctor m_modifiersHandler;
    LEventHandlerFunctor m_simulatedKeyHandler;
    LEventHandlerFunctor m_quitHandler;
};

#pragma once

#include "platform/powerplant/LCommander.h"
#include "platform/powerplant/LEventHandlerFunctor.h"
#include "platform/powerplant/LModelObject.h"

#include <cstdint>

// The application-level Carbon handlers the class library's application object installs.
struct SCarbonAppHandlers {
    using Handler = OSStatus (*)(EventHandlerCallRef callRef, EventRef event);
    Handler resume = nullptr;          // 'appl' 1
    Handler suspend = nullptr;         // 'appl' 2
    Handler processCommand = nullptr;  // 'cmds' 1
    Handler menuEnableItems = nullptr; // 'menu' 8
    Handler keyDown = nullptr;         // 'keyb' 1 and 2
    Handler mouseMoved = nullptr;      // 'mous' 5
};

// The class library's application object: the top commander and the Apple-event model of the
// application, which starts the program and then runs the toolbox event loop until the user quits.
class LCarbonApp : public LCommander, public LModelObject {
public:
    static constexpr DescType kModelKind = 0x63617070; // 'capp'

    // The application object starts as the target; each given handler is installed.
    explicit LCarbonApp(const SCarbonAppHandlers& handlers = {});

    virtual void Run();
    // 1001 StartUp, 1004 DoQuit with the event's save option ('ask ' without one), 1005
    // DoReopenApp, 1006 DoPreferences; 2008, 2009 and 2013 are refused; the rest go to the base.
    void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, long number) override;
    virtual void StartUp() {}
    virtual void MakeMenuBar() {}
    virtual void MakeModelDirector() {}
    virtual void Initialize() {}
    virtual void DoReopenApp() {}
    virtual void DoPreferences() {}
    // The save option is a four-character code ('ask ', 'yes ', 'no  ').
    virtual void DoQuit(int32_t saveOption);

protected:
    LEventHandlerFunctor mResumeHandler;
    LEventHandlerFunctor mSuspendHandler;
    LEventHandlerFunctor mCommandHandler;
    LEventHandlerFunctor mMenuEnableHandler;
    LEventHandlerFunctor mKeyDownHandler;
    LEventHandlerFunctor mMouseMovedHandler;
};

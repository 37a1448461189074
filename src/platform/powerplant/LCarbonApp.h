#pragma once

#include "platform/powerplant/LCommander.h"

#include <cstdint>

// The class library's application object: the top commander, which starts the program and then
// runs the toolbox event loop until the user quits.
class LCarbonApp : public LCommander {
public:
    // The application object starts as the target.
    LCarbonApp();

    virtual void Run();
    virtual void StartUp() {}
    virtual void MakeMenuBar() {}
    virtual void MakeModelDirector() {}
    virtual void Initialize() {}
    virtual void DoReopenApp() {}
    virtual void DoPreferences() {}
    // The save option is a four-character code ('ask ', 'yes ', 'no  ').
    virtual void DoQuit(int32_t saveOption);
};

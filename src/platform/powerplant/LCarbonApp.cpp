#include "platform/powerplant/LCarbonApp.h"

#include "platform/toolbox/events/CarbonEventLoop.h"

LCarbonApp::LCarbonApp() {
    sTarget = this;
}

void LCarbonApp::Run() {
    MakeMenuBar();
    MakeModelDirector();
    Initialize();
    ForceTargetSwitch(this);
    RunApplicationEventLoop();
}

void LCarbonApp::DoQuit(int32_t) {
    QuitApplicationEventLoop();
}

#include "platform/powerplant/UScreenPort.h"

#include "platform/host/HeadlessScreen.h"

CGrafPtr UScreenPort::GetScreenPort() {
    static CGrafPtr port = NewPortForSurface(plat::HeadlessScreen::Main().Surface());
    return port;
}

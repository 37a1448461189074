#pragma once

#include "platform/toolbox/qd/Port.h"

// The port that draws onto the whole main screen.
class UScreenPort {
public:
    // Made on first use over the headless screen's surface.
    static CGrafPtr GetScreenPort();
};

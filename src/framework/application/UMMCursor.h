#pragma once

#include "imported/coretypes/WinTypes.h"

#include <cstdint>

// The busy state of the cursor: while sInAnimatedCursor is set the window layer leaves the
// cursor to the busy animation; a suspension shows the arrow for a while without ending it.
struct UMMCursor {
    static bool sInAnimatedCursor;
    static int32_t sSuspendCount;
};

#include "framework/application/WinCursor.h"

namespace {

UINT sCurrent = 0;

} // namespace

// FIXME: the host shows the cursor once real windows do; headless, only the number is kept.
UINT WinSetCursor(UINT cursor) {
    const UINT previous = sCurrent;
    switch (cursor) {
    case 1000:
        sCurrent = 0;
        break;
    case 1001:
        sCurrent = 1;
        break;
    case 1002:
        sCurrent = 4;
        break;
    case 1003:
        sCurrent = 2;
        break;
    case 1004:
    case 1014:
    case 1015:
        break;
    default:
        sCurrent = cursor;
        break;
    }
    return previous;
}

UINT WinGetCursor() {
    return sCurrent;
}

#include "framework/application/WinCursor.h"

#include "platform/toolbox/events/Keyboard.h"
#include "platform/toolbox/qd/Cursors.h"
#include "platform/toolbox/resources/CursorResources.h"

namespace {

UINT sCurrent = 0;

void SetCursorResource(UINT number) {
    if (CursHandle cursor = GetCursor(int16_t(number)); cursor != nullptr && *cursor != nullptr)
        SetCursor(*cursor);
}

} // namespace

UINT WinSetCursor(UINT cursor) {
    const UINT previous = sCurrent;
    switch (cursor) {
    case 1000:
        SetThemeCursor(kThemeArrowCursor);
        sCurrent = 0;
        break;
    case 1001:
        SetThemeCursor(kThemeIBeamCursor);
        sCurrent = 1;
        break;
    case 1002:
        SetThemeCursor(kThemeWatchCursor);
        sCurrent = 4;
        break;
    case 1003:
        SetThemeCursor(kThemeCrossCursor);
        sCurrent = 2;
        break;
    case 1004:
    case 1014:
    case 1015:
        break;
    default:
        SetCursorResource(cursor);
        sCurrent = cursor;
        break;
    }
    return previous;
}

UINT WinGetCursor() {
    return sCurrent;
}

UINT_PTR LoadCursor(void*, UINT_PTR name) {
    return name;
}

int WinShowCursor(BOOL show) {
    if (show)
        ShowCursor();
    else
        HideCursor();
    return 0;
}

BOOL GetCursorPos(tagPOINT* point) {
    Point where{0, 0};
    GetGlobalMouse(&where);
    if (point != nullptr)
        *point = tagPOINT{where.h, where.v};
    return 1;
}

UINT_PTR CreateCursor(void*, int xHotSpot, int yHotSpot, int, int, const void* andPlane,
                      const void* xorPlane) {
    if (andPlane == nullptr || xorPlane == nullptr)
        return 0;
    Cursor cursor{};
    const auto* image = static_cast<const uint8_t*>(andPlane);
    const auto* mask = static_cast<const uint8_t*>(xorPlane);
    for (int row = 0; row < 16; ++row) {
        cursor.data[row] = uint16_t(image[2 * row] << 8 | image[2 * row + 1]);
        cursor.mask[row] = uint16_t(mask[2 * row] << 8 | mask[2 * row + 1]);
    }
    cursor.hotSpot = Point{int16_t(yHotSpot), int16_t(xHotSpot)};
    SetCursor(&cursor);
    return 0;
}

BOOL DestroyCursor(UINT_PTR) {
    return 0;
}

#include "platform/toolbox/resources/CursorResources.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int16_t kFirstBusyCursor = 5000;
constexpr int kBusyFrames = 8;

void SetPixel(uint16_t* rows, int x, int y) {
    if (x >= 0 && x < 16 && y >= 0 && y < 16)
        rows[y] |= uint16_t(0x8000u >> x);
}

// A ring of radius 6 around (7, 7) with a hand from the centre at frame × 45 degrees; the mask
// is the filled disc, so the dial shows on any background.
Cursor MakeBusyFrame(int frame) {
    Cursor cursor{};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int d2 = (x - 7) * (x - 7) + (y - 7) * (y - 7);
            if (d2 <= 49)
                SetPixel(cursor.mask, x, y);
            if (d2 >= 30 && d2 <= 42)
                SetPixel(cursor.data, x, y);
        }
    }
    const double angle = frame * 3.14159265358979323846 / 4.0;
    for (int r = 0; r <= 4; ++r)
        SetPixel(cursor.data, 7 + int(std::lround(r * std::sin(angle))),
                 7 - int(std::lround(r * std::cos(angle))));
    cursor.hotSpot = Point{7, 7};
    return cursor;
}

struct BusyCursors {
    BusyCursors() {
        for (int i = 0; i < kBusyFrames; ++i) {
            cursors[size_t(i)] = MakeBusyFrame(i);
            pointers[size_t(i)] = &cursors[size_t(i)];
        }
    }
    std::array<Cursor, kBusyFrames> cursors;
    std::array<CursPtr, kBusyFrames> pointers;
};

} // namespace

CursHandle GetCursor(int16_t cursorID) {
    static BusyCursors busy;
    const int index = cursorID - kFirstBusyCursor;
    if (index < 0 || index >= kBusyFrames)
        return nullptr;
    return &busy.pointers[size_t(index)];
}

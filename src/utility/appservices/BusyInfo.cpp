#include "utility/appservices/BusyInfo.h"

BusyInfo theBusyInfo = {};

void InitBusyInfo() {
    constexpr int16_t kFirstBusyCursor = 5000;
    for (int i = 0; i < BusyInfo::kFrames; ++i) {
        CursHandle cursor = GetCursor(int16_t(kFirstBusyCursor + i));
        theBusyInfo.cursors[i] = cursor != nullptr ? **cursor : Cursor{};
    }
    theBusyInfo.frame = 0;
    theBusyInfo.timer = 0;
}

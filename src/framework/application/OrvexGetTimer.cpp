#include "framework/application/OrvexGetTimer.h"

#include "platform/toolbox/core/DateTime.h"

uint32_t OrvexGetTimer() {
    return uint32_t(uint64_t(TickCount()) * 1000 / 60);
}

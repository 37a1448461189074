#include "framework/application/CIdler.h"

CIdler::~CIdler() {
    StopIdling();
}

void CIdler::SpendTime(const EventRecord&) {
    SpendTimeSelf();
}

void CIdler::DevoteTimeToIdlers() {
    EventRecord event{};
    event.what = kHighLevelEvent;
    LPeriodical::DevoteTimeToIdlers(event);
}

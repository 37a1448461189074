#include "framework/application/MacTablet.h"

bool MacTablet::tabletDetected = false;
TabletProximityRec MacTablet::s_proximity{};

void MacTablet::Initialize() {
    if (!tabletDetected && CountWacomTablets() > 0)
        tabletDetected = true;
    s_proximity.enterProximity = 0;
    InstallTabletProximityHandler(HandleTabletProximity, nullptr);
}

uint32_t MacTablet::CountWacomTablets() {
    return 0;
}

int32_t MacTablet::HandleTabletProximity(const CarbonEvent& event, void*) {
    tabletDetected = true;
    if (event.proximity)
        s_proximity = *event.proximity;
    return eventNotHandledErr;
}

bool MacTablet::CurrentEventIsFromTablet() {
    const EventRef event = GetCurrentEvent();
    return event != nullptr && event->eventClass == kEventClassMouse && event->tabletEventType.has_value();
}

bool MacTablet::PointerIsEraser() {
    return s_proximity.enterProximity != 0 && s_proximity.pointerType == 3;
}

uint32_t MacTablet::MouseTracker::ProcessMouseEvent(HIPoint& location) {
    m_lastEvent.reset();
    static constexpr uint32_t kKinds[] = {kEventMouseUp, kEventMouseMoved, kEventMouseDragged};
    EventRef event;
    if (ReceiveNextMouseEvent(kKinds, std::size(kKinds), &event) != 0)
        return 0;
    m_lastEvent = event;
    location = event->mouseLocation;
    return event->kind;
}

int32_t MacTablet::MouseTracker::GetPenData(uint16_t& pressure, int16_t& tiltX, int16_t& tiltY) const {
    if (m_lastEvent == nullptr || !m_lastEvent->point)
        return eventParameterNotFoundErr;
    pressure = m_lastEvent->point->pressure;
    tiltX = m_lastEvent->point->tiltX;
    tiltY = m_lastEvent->point->tiltY;
    return 0;
}

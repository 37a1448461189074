#pragma once

#include "platform/toolbox/events/MacEvents.h"

// The toolbox event being handled, or null between events.
class CCurrentEvent {
public:
    static inline const EventRecord* sEvent = nullptr;
};

// Hands one toolbox event record to the framework: to the running application's handler for
// its kind, with CCurrentEvent::sEvent pointing at it meanwhile.
class CEventDispatcher {
public:
    static void DispatchEvent(const EventRecord& event);
};

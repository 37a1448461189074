#include "platform/toolbox/events/CarbonEvents.h"

#include <algorithm>

namespace {

struct EventState {
    std::deque<EventRef> queue;
    EventRef current;
    TabletProximityHandler proximityHandler = nullptr;
    void* proximityUserData = nullptr;
};

EventState& State() {
    static EventState state;
    return state;
}

} // namespace

void PostCarbonEvent(const CarbonEvent& event) {
    State().queue.push_back(std::make_shared<const CarbonEvent>(event));
}

int32_t ReceiveNextMouseEvent(const uint32_t* kinds, size_t kindCount, EventRef* event) {
    auto& queue = State().queue;
    const auto found = std::find_if(queue.begin(), queue.end(), [&](const EventRef& queued) {
        return queued->eventClass == kEventClassMouse &&
               std::find(kinds, kinds + kindCount, queued->kind) != kinds + kindCount;
    });
    if (found == queue.end())
        return eventLoopTimedOutErr;
    *event = *found;
    queue.erase(found);
    return 0;
}

EventRef GetCurrentEvent() {
    return State().current;
}

void SetCurrentEvent(EventRef event) {
    State().current = std::move(event);
}

void FlushCarbonEvents() {
    State().queue.clear();
    State().current.reset();
}

void InstallTabletProximityHandler(TabletProximityHandler handler, void* userData) {
    State().proximityHandler = handler;
    State().proximityUserData = userData;
}

int32_t DispatchTabletProximity(const CarbonEvent& event) {
    const EventState& state = State();
    return state.proximityHandler ? state.proximityHandler(event, state.proximityUserData)
                                  : eventNotHandledErr;
}

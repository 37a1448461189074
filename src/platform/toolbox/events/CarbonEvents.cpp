#include "platform/toolbox/events/CarbonEvents.h"

#include "platform/host/HostEventLoop.h"
#include "platform/toolbox/events/AppleEvents.h"

#include <algorithm>
#include <vector>

struct OpaqueEventHandlerRef {
    EventHandlerProcPtr proc;
    void* userData;
    std::vector<EventTypeSpec> types;
    bool removed = false;

    bool Handles(const CarbonEvent& event) const {
        return std::any_of(types.begin(), types.end(), [&](const EventTypeSpec& t) {
            return t.eventClass == event.eventClass && t.eventKind == event.kind;
        });
    }
};

// One dispatch: the handlers that take the event, newest first, and the next one to call.
struct OpaqueEventHandlerCallRef {
    std::vector<std::shared_ptr<OpaqueEventHandlerRef>> chain;
    size_t next = 0;
};

namespace {

struct EventState {
    std::deque<EventRef> queue;
    std::deque<EventRef> posted; // application events not yet sent, oldest first
    EventRef current;
    std::vector<std::shared_ptr<OpaqueEventHandlerRef>> handlers; // installation order
    TabletProximityHandler proximityHandler = nullptr;
    void* proximityUserData = nullptr;
};

EventState& State() {
    static EventState state;
    return state;
}

} // namespace

OSStatus InstallApplicationEventHandler(EventHandlerProcPtr handler, size_t typeCount,
                                        const EventTypeSpec* types, void* userData, EventHandlerRef* outRef) {
    if (handler == nullptr || (typeCount != 0 && types == nullptr))
        return paramErr;
    auto record = std::make_shared<OpaqueEventHandlerRef>(
        OpaqueEventHandlerRef{handler, userData, std::vector<EventTypeSpec>(types, types + typeCount)});
    State().handlers.push_back(record);
    if (outRef != nullptr)
        *outRef = record.get();
    return noErr;
}

OSStatus AddEventTypesToHandler(EventHandlerRef handler, size_t typeCount, const EventTypeSpec* types) {
    if (handler == nullptr || handler->removed || (typeCount != 0 && types == nullptr))
        return paramErr;
    handler->types.insert(handler->types.end(), types, types + typeCount);
    return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler) {
    auto& handlers = State().handlers;
    const auto found = std::find_if(handlers.begin(), handlers.end(),
                                    [handler](const auto& record) { return record.get() == handler; });
    if (found == handlers.end())
        return paramErr;
    // A dispatch under way keeps the record alive and skips it.
    (*found)->removed = true;
    handlers.erase(found);
    return noErr;
}

OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event) {
    if (callRef == nullptr)
        return paramErr;
    while (callRef->next < callRef->chain.size()) {
        const std::shared_ptr<OpaqueEventHandlerRef> handler = callRef->chain[callRef->next++];
        if (!handler->removed)
            return handler->proc(callRef, event, handler->userData);
    }
    return eventNotHandledErr;
}

OSStatus SendEventToApplication(EventRef event) {
    if (event == nullptr)
        return paramErr;
    OpaqueEventHandlerCallRef callRef;
    const auto& handlers = State().handlers;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if ((*it)->Handles(*event))
            callRef.chain.push_back(*it);
    EventRef previous = State().current;
    State().current = event;
    struct Restore {
        EventRef previous;
        ~Restore() { State().current = std::move(previous); }
    } restore{std::move(previous)};
    return CallNextEventHandler(&callRef, event);
}

OSStatus SendEventToUserFocus(EventRef event) {
    return SendEventToApplication(std::move(event));
}

void PostEventToApplication(const CarbonEvent& event) {
    EventRef queued = std::make_shared<const CarbonEvent>(event);
    State().posted.push_back(queued);
    HostEventLoop::Get().Post([queued] {
        auto& posted = State().posted;
        const auto found = std::find(posted.begin(), posted.end(), queued);
        if (found == posted.end())
            return;
        posted.erase(found);
        if (queued->eventClass == kEventClassEPPC && queued->appleEvent != nullptr)
            AEProcessAppleEvent(*queued->appleEvent);
        else
            SendEventToApplication(queued);
    });
}

OSStatus ReceiveNextEvent(size_t typeCount, const EventTypeSpec* types, EventTimeout, bool pull,
                          EventRef* outEvent) {
    if (typeCount != 0 && types == nullptr)
        return paramErr;
    auto& posted = State().posted;
    const auto found = std::find_if(posted.begin(), posted.end(), [&](const EventRef& queued) {
        return std::any_of(types, types + typeCount, [&](const EventTypeSpec& t) {
            return t.eventClass == queued->eventClass && t.eventKind == queued->kind;
        });
    });
    if (found == posted.end())
        return eventLoopTimedOutErr;
    if (outEvent != nullptr)
        *outEvent = *found;
    if (pull)
        posted.erase(found);
    return noErr;
}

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
    State().posted.clear();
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

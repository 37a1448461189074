#include "platform/toolbox/events/AppleEvents.h"

#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/files/Files.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct HandlerEntry {
    AEEventClass eventClass;
    AEEventID eventID;
    AEEventHandlerProcPtr handler;
    intptr_t refCon;
};

struct AEState {
    std::vector<HandlerEntry> handlers;
    const AppleEvent* current = nullptr;
    bool currentSuspended = false;
};

AEState& State() {
    static AEState state;
    return state;
}

// Makes an event current for the object's lifetime.
class StCurrentEvent {
public:
    explicit StCurrentEvent(const AppleEvent* event)
        : m_saved(State().current), m_savedSuspended(State().currentSuspended) {
        State().current = event;
        State().currentSuspended = false;
    }
    ~StCurrentEvent() {
        State().current = m_saved;
        State().currentSuspended = m_savedSuspended;
    }
    StCurrentEvent(const StCurrentEvent&) = delete;
    StCurrentEvent& operator=(const StCurrentEvent&) = delete;

private:
    const AppleEvent* m_saved;
    bool m_savedSuspended;
};

} // namespace

OSErr AECreateAppleEvent(AEEventClass eventClass, AEEventID eventID, AppleEvent* result) {
    if (result == nullptr)
        return paramErr;
    *result = AppleEvent{};
    result->descriptorType = typeAppleEvent;
    result->eventClass = eventClass;
    result->eventID = eventID;
    return noErr;
}

OSErr AECreateList(AEDescList* result) {
    if (result == nullptr)
        return paramErr;
    *result = AEDesc{};
    result->descriptorType = typeAEList;
    return noErr;
}

OSErr AECreateDesc(DescType type, const void* data, size_t size, AEDesc* result) {
    if (result == nullptr || (size != 0 && data == nullptr))
        return paramErr;
    *result = AEDesc{};
    result->descriptorType = type;
    const auto* bytes = static_cast<const uint8_t*>(data);
    result->data.assign(bytes, bytes + size);
    return noErr;
}

OSErr AEPutPtr(AEDescList* list, long index, DescType type, const void* data, size_t size) {
    if (list == nullptr || list->descriptorType != typeAEList || index < 0)
        return paramErr;
    AEDesc item;
    if (const OSErr err = AECreateDesc(type, data, size, &item); err != noErr)
        return err;
    if (index == 0 || size_t(index) == list->items.size() + 1) {
        list->items.push_back(std::move(item));
    } else if (size_t(index) <= list->items.size()) {
        list->items[size_t(index) - 1] = std::move(item);
    } else {
        return errAEIllegalIndex;
    }
    return noErr;
}

OSErr AEPutParamPtr(AppleEvent* event, AEKeyword keyword, DescType type, const void* data, size_t size) {
    AEDesc desc;
    if (const OSErr err = AECreateDesc(type, data, size, &desc); err != noErr)
        return err;
    return AEPutParamDesc(event, keyword, &desc);
}

OSErr AEPutParamDesc(AppleEvent* event, AEKeyword keyword, const AEDesc* desc) {
    if (event == nullptr || desc == nullptr || event->descriptorType != typeAppleEvent)
        return paramErr;
    event->params[keyword] = *desc;
    return noErr;
}

OSErr AECoerceDesc(const AEDesc* desc, DescType toType, AEDesc* result) {
    if (desc == nullptr || result == nullptr)
        return paramErr;
    if (toType == desc->descriptorType || toType == typeWildCard) {
        *result = *desc;
        return noErr;
    }
    if (toType == typeAEList && desc->descriptorType != typeAppleEvent) {
        AECreateList(result);
        result->items.push_back(*desc);
        return noErr;
    }
    return errAECoercionFail;
}

OSErr AEGetParamDesc(const AppleEvent* event, AEKeyword keyword, DescType desiredType, AEDesc* result) {
    if (event == nullptr || result == nullptr)
        return paramErr;
    const auto found = event->params.find(keyword);
    if (found == event->params.end())
        return errAEDescNotFound;
    return AECoerceDesc(&found->second, desiredType, result);
}

OSErr AEGetParamPtr(const AppleEvent* event, AEKeyword keyword, DescType desiredType, DescType* actualType,
                    void* buffer, size_t maxSize, size_t* actualSize) {
    AEDesc desc;
    if (const OSErr err = AEGetParamDesc(event, keyword, desiredType, &desc); err != noErr)
        return err;
    if (!desc.items.empty() || desc.descriptorType == typeAEList)
        return errAECoercionFail;
    if (actualType != nullptr)
        *actualType = desc.descriptorType;
    if (actualSize != nullptr)
        *actualSize = desc.data.size();
    if (buffer != nullptr && maxSize != 0)
        std::memcpy(buffer, desc.data.data(), std::min(maxSize, desc.data.size()));
    return noErr;
}

OSErr AECountItems(const AEDescList* list, long* count) {
    if (list == nullptr || count == nullptr)
        return paramErr;
    if (list->descriptorType != typeAEList)
        return errAEWrongDataType;
    *count = long(list->items.size());
    return noErr;
}

OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword,
                  DescType* actualType, void* buffer, size_t maxSize, size_t* actualSize) {
    if (list == nullptr)
        return paramErr;
    if (list->descriptorType != typeAEList)
        return errAEWrongDataType;
    if (index < 1 || size_t(index) > list->items.size())
        return errAEIllegalIndex;
    AEDesc item;
    if (const OSErr err = AECoerceDesc(&list->items[size_t(index) - 1], desiredType, &item); err != noErr)
        return err;
    if (keyword != nullptr)
        *keyword = keyDirectObject;
    if (actualType != nullptr)
        *actualType = item.descriptorType;
    if (item.descriptorType == typeFSRef) {
        // The reference is the path; it must fit the record with its terminator.
        if (item.data.size() >= kFSRefPathCapacity || maxSize < sizeof(FSRef) || buffer == nullptr)
            return errAECoercionFail;
        auto* ref = static_cast<FSRef*>(buffer);
        std::memset(ref->path, 0, sizeof ref->path);
        std::memcpy(ref->path, item.data.data(), item.data.size());
        if (actualSize != nullptr)
            *actualSize = sizeof(FSRef);
        return noErr;
    }
    if (actualSize != nullptr)
        *actualSize = item.data.size();
    if (buffer != nullptr && maxSize != 0)
        std::memcpy(buffer, item.data.data(), std::min(maxSize, item.data.size()));
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* desc) {
    if (desc != nullptr)
        *desc = AEDesc{};
    return noErr;
}

AEDesc AEDescFromPath(const std::string& path) {
    AEDesc desc;
    AECreateDesc(typeFSRef, path.data(), path.size(), &desc);
    return desc;
}

OSErr AEInstallEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler,
                            intptr_t refCon) {
    if (handler == nullptr)
        return paramErr;
    auto& handlers = State().handlers;
    for (HandlerEntry& entry : handlers)
        if (entry.eventClass == eventClass && entry.eventID == eventID) {
            entry.handler = handler;
            entry.refCon = refCon;
            return noErr;
        }
    handlers.push_back({eventClass, eventID, handler, refCon});
    return noErr;
}

OSErr AERemoveEventHandler(AEEventClass eventClass, AEEventID eventID, AEEventHandlerProcPtr handler) {
    auto& handlers = State().handlers;
    const auto found = std::find_if(handlers.begin(), handlers.end(), [&](const HandlerEntry& entry) {
        return entry.eventClass == eventClass && entry.eventID == eventID &&
               (handler == nullptr || entry.handler == handler);
    });
    if (found == handlers.end())
        return errAEEventNotHandled;
    handlers.erase(found);
    return noErr;
}

OSErr AEProcessAppleEvent(const AppleEvent& event) {
    const auto& handlers = State().handlers;
    const HandlerEntry* match = nullptr;
    for (const HandlerEntry& entry : handlers) {
        const bool classMatches = entry.eventClass == event.eventClass || entry.eventClass == typeWildCard;
        const bool idMatches = entry.eventID == event.eventID || entry.eventID == typeWildCard;
        if (classMatches && idMatches &&
            (match == nullptr || (entry.eventClass != typeWildCard && entry.eventID != typeWildCard)))
            match = &entry;
    }
    if (match == nullptr)
        return errAEEventNotHandled;
    const HandlerEntry chosen = *match;
    AppleEvent reply;
    AECreateAppleEvent(0, 0, &reply);
    StCurrentEvent current(&event);
    return chosen.handler(&event, &reply, chosen.refCon);
}

void AEPostAppleEvent(const AppleEvent& event) {
    CarbonEvent highLevel;
    highLevel.eventClass = kEventClassEPPC;
    highLevel.kind = kEventHighLevelEvent;
    highLevel.appleEvent = std::make_shared<const AppleEvent>(event);
    PostEventToApplication(highLevel);
}

OSErr AESuspendTheCurrentEvent(const AppleEvent* event) {
    if (event == nullptr || event != State().current)
        return errAEEventNotSuspended;
    State().currentSuspended = true;
    return noErr;
}

OSErr AEResumeTheCurrentEvent(const AppleEvent* event, const AppleEvent* reply,
                              AEEventHandlerProcPtr dispatcher, intptr_t refCon) {
    if (event == nullptr || dispatcher == nullptr)
        return paramErr;
    AppleEvent replyCopy = reply != nullptr ? *reply : AppleEvent{};
    StCurrentEvent current(event);
    return dispatcher(event, &replyCopy, refCon);
}

const AppleEvent* AEGetTheCurrentEvent() {
    return State().current;
}

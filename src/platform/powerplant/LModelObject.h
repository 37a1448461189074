#pragma once

#include "platform/toolbox/events/AppleEvents.h"

#include <cstdint>

// An object of the class library's Apple-event object model. The director hands it the events
// addressed to it by their number in the application's Apple-event table.
class LModelObject {
public:
    LModelObject() = default;
    LModelObject(const LModelObject&) = delete;
    LModelObject& operator=(const LModelObject&) = delete;
    virtual ~LModelObject() = default;

    // The base refuses every event: LException(errAEEventNotHandled).
    virtual void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, AEDesc& result, long number);

    void SetModelKind(DescType kind) { mModelKind = kind; }
    DescType GetModelKind() const { return mModelKind; }

private:
    DescType mModelKind = typeNull;
};

#pragma once

#include "platform/toolbox/events/AppleEvents.h"

#include <cstdint>

class LModelObject;

// Receives the application's Apple events and hands each to the default model object with its
// number in the application's Apple-event table. A failure goes into the reply as its error
// number; nothing escapes into the Apple Event Manager.
class LModelDirector {
public:
    // Event numbers of the application's table.
    static constexpr long ae_OpenApp = 1001;
    static constexpr long ae_OpenDoc = 1002;
    static constexpr long ae_PrintDoc = 1003;
    static constexpr long ae_Quit = 1004;
    static constexpr long ae_ReopenApp = 1005;
    static constexpr long ae_Preferences = 1006;
    static constexpr long ae_DoScript = 3006;

    // Installs the table's handlers; the newest director receives the events.
    explicit LModelDirector(LModelObject* defaultModel);
    LModelDirector(const LModelDirector&) = delete;
    LModelDirector& operator=(const LModelDirector&) = delete;
    virtual ~LModelDirector();

    virtual void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, long refCon);

    // The class library's Apple-event handler: the current director's HandleAppleEvent.
    static OSErr AppleEventHandler(const AppleEvent* event, AppleEvent* reply, intptr_t refCon);

protected:
    // What the director's own HandleAppleEvent does: the default model handles the event.
    void DispatchToModel(const AppleEvent& event, AppleEvent& reply, long refCon);

private:
    LModelObject* mDefaultModel;
    LModelDirector* mPrevious;
    static LModelDirector* sDirector;
};

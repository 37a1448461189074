#pragma once

#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/events/MacEvents.h"

#include <cstdint>

// The application-level Carbon handlers: they turn toolbox key, command, menu, activation, quit
// and mouse-moved events into framework key records, WM_COMMAND messages and class-library
// commands. Each returns noErr when handled, eventNotHandledErr, or the next handler's answer.
class UCarbonEvents {
public:
    // Where the menu context of an enabling pass is kept on the menu (item 0).
    static constexpr uint32_t kMenuContextCreator = 0x4F727678;           // 'Orvx'
    static constexpr uint32_t kMenuContextTag = 0x6D637478;               // 'mctx'
    static constexpr uint32_t kSimulatedKeyClass = 0x51415554;            // 'QAUT'
    static constexpr uint32_t kSimulatedKeyKind = 0x53494D53;             // 'SIMS'
    static constexpr uint32_t kCommandQuit = 0x71756974;                  // 'quit'
    static constexpr uint32_t kCommandPreferences = 0x70726566;           // 'pref'
    static constexpr uint32_t kCommandRotateWindows = 0x726F7477;         // 'rotw'
    static constexpr uint32_t kCommandRotateWindowsBackward = 0x726F7462; // 'rotb'
    static constexpr int32_t cmd_Quit = 10;                               // the class library's quit command
    static constexpr int32_t cmd_Preferences = 27;                        // and its preferences command

    // Fills a classic record (kind and message 0, time in ticks, mouse location, modifiers) and
    // answers the modifiers.
    static uint32_t MakeOldEventRecord(const EventRef& event, EventRecord& record);

    static OSStatus DoKeyDown(EventHandlerCallRef callRef, EventRef event);
    static OSStatus DoProcessCommand(EventHandlerCallRef callRef, EventRef event);
    static OSStatus DoMenuEnableItems(EventHandlerCallRef callRef, EventRef event);
    static OSStatus DoSuspend(EventHandlerCallRef callRef, EventRef event);
    static OSStatus DoResume(EventHandlerCallRef callRef, EventRef event);
    static OSStatus DoProcessQuit(EventHandlerCallRef callRef, EventRef event);
    static OSStatus DoMouseMoved(EventHandlerCallRef callRef, EventRef event);

    // Forgets the remembered modifier states and the window to reactivate (a new run starts clean).
    static void ResetState();
};

// Whether the user is typing text (the application answers; by default no one is), which turns
// Option-punctuation keys from shortcuts into characters.
bool GetUserIsTyping();
void SetUserIsTyping(bool typing);

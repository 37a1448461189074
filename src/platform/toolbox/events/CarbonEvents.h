#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

struct AEDesc;
struct MenuRecord;
struct OpaqueWindowPtr;

// Carbon-style events as the headless host delivers them: an event class and kind with the
// parameters the program reads, handlers installed on the application's event target per
// (class, kind), and a queue that the host's event loop empties in order.
constexpr uint32_t kEventClassMouse = 0x6D6F7573;       // 'mous'
constexpr uint32_t kEventClassTablet = 0x74626C74;      // 'tblt'
constexpr uint32_t kEventClassApplication = 0x6170706C; // 'appl'
constexpr uint32_t kEventClassCommand = 0x636D6473;     // 'cmds'
constexpr uint32_t kEventClassMenu = 0x6D656E75;        // 'menu'
constexpr uint32_t kEventClassKeyboard = 0x6B657962;    // 'keyb'
constexpr uint32_t kEventClassWindow = 0x77696E64;      // 'wind'
constexpr uint32_t kEventClassTextInput = 0x74657874;   // 'text'
constexpr uint32_t kEventClassEPPC = 0x65707063;        // 'eppc' a high-level (Apple) event

constexpr uint32_t kEventMouseDown = 1;
constexpr uint32_t kEventMouseUp = 2;
constexpr uint32_t kEventMouseMoved = 5;
constexpr uint32_t kEventMouseDragged = 6;
constexpr uint32_t kEventTabletProximity = 2;
constexpr uint32_t kEventAppActivated = 1;
constexpr uint32_t kEventAppDeactivated = 2;
constexpr uint32_t kEventAppQuit = 3;
constexpr uint32_t kEventCommandProcess = 1;
constexpr uint32_t kEventMenuBeginTracking = 1;
constexpr uint32_t kEventMenuEndTracking = 2;
constexpr uint32_t kEventMenuClosed = 5;
constexpr uint32_t kEventMenuEnableItems = 8;
constexpr uint32_t kEventRawKeyDown = 1;
constexpr uint32_t kEventRawKeyRepeat = 2;
constexpr uint32_t kEventRawKeyUp = 3;
constexpr uint32_t kEventRawKeyModifiersChanged = 4;
constexpr uint32_t kEventWindowUpdate = 1;
constexpr uint32_t kEventTextInputUnicodeForKeyEvent = 2;
constexpr uint32_t kEventHighLevelEvent = 1;

// Menu context bits.
constexpr uint32_t kMenuContextMenuBar = 0x00000001;
constexpr uint32_t kMenuContextPopUp = 0x00000200;
constexpr uint32_t kMenuContextPopUpTracking = 0x00020000;
constexpr uint32_t kMenuContextKeyMatching = 0x00040000;
// Command attribute: the command came from a control.
constexpr uint32_t kHICommandFromControl = 0x00000004;
constexpr uint32_t kHICommandFromMenu = 0x00000001;

struct HIPoint {
    float x;
    float y;
};

// 30 bytes on the original platform; pointer type 1 pen, 2 cursor, 3 eraser.
struct TabletProximityRec {
    uint16_t vendorID;
    uint16_t tabletID;
    uint16_t pointerID;
    uint16_t deviceID;
    uint16_t systemTabletID;
    uint16_t vendorPointerType;
    uint32_t pointerSerialNumber;
    uint64_t uniqueID;
    uint32_t capabilityMask;
    uint8_t pointerType;
    uint8_t enterProximity;
};

struct TabletPointRec {
    int32_t absX;
    int32_t absY;
    int32_t absZ;
    uint16_t buttons;
    uint16_t pressure; // 0 .. 65535
    int16_t tiltX;
    int16_t tiltY;
    uint16_t rotation;
    int16_t tangentialPressure;
    uint16_t deviceID;
    int16_t vendor1;
    int16_t vendor2;
    int16_t vendor3;
};

// The direct object of a process-command event.
struct HICommand {
    uint32_t attributes = 0;
    uint32_t commandID = 0;
    MenuRecord* menu = nullptr;
    uint16_t menuItem = 0;
};

struct CarbonEvent;
using EventRef = std::shared_ptr<const CarbonEvent>;

// Each parameter is present only when the event carries it (the toolbox's four-character keyword
// in the comment).
struct CarbonEvent {
    uint32_t eventClass = 0;
    uint32_t kind = 0;
    double time = 0;                             // [s] since start-up
    HIPoint mouseLocation{0, 0};                 // 'mloc' [global pixels]
    std::optional<uint32_t> modifiers;           // 'kmod'
    std::optional<uint16_t> mouseButton;         // 'mbtn' 1 primary, 2 secondary
    std::optional<uint8_t> macCharCode;          // 'kchr'
    std::optional<std::u16string> unicodeText;   // 'kuni', 'tstx'
    std::optional<uint32_t> keyCode;             // 'kcod'
    OpaqueWindowPtr* window = nullptr;           // 'wind'
    std::optional<HICommand> command;            // '----' of a command event
    std::optional<uint32_t> menuContext;         // 'mctx'
    MenuRecord* menu = nullptr;                  // 'menu'
    EventRef rawKeyEvent;                        // 'tske' of a text-input event
    std::optional<uint32_t> tabletEventType;     // 'tblt' parameter of a mouse event
    std::optional<TabletProximityRec> proximity; // 'tbpx'
    std::optional<TabletPointRec> point;         // 'tbrc'
    std::shared_ptr<const AEDesc> appleEvent;    // the Apple event of a high-level event
};

// Handlers on the application's event target. The newest handler for a (class, kind) runs first;
// CallNextEventHandler passes the event on to the next older one, and after the oldest the answer
// is eventNotHandledErr.
struct OpaqueEventHandlerRef;
using EventHandlerRef = OpaqueEventHandlerRef*;
struct OpaqueEventHandlerCallRef;
using EventHandlerCallRef = OpaqueEventHandlerCallRef*;
using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef callRef, EventRef event, void* userData);

struct EventTypeSpec {
    uint32_t eventClass;
    uint32_t eventKind;
};

OSStatus InstallApplicationEventHandler(EventHandlerProcPtr handler, size_t typeCount,
                                        const EventTypeSpec* types, void* userData, EventHandlerRef* outRef);
OSStatus AddEventTypesToHandler(EventHandlerRef handler, size_t typeCount, const EventTypeSpec* types);
OSStatus RemoveEventHandler(EventHandlerRef handler);
OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event);
// Sends the event to the application's handlers now (it is the current event meanwhile).
OSStatus SendEventToApplication(EventRef event);
// The user-focus target has no handlers of its own here: the application's handlers see the event.
OSStatus SendEventToUserFocus(EventRef event);
// Queues the event for the application; the host's event loop sends it in order, unless it was
// taken from the queue first. A high-level event goes to the Apple Event Manager instead.
void PostEventToApplication(const CarbonEvent& event);
// The oldest queued application event of one of the types, taken off the queue when pull is
// set. Nothing arrives while waiting on this host, so the timeout is not waited out:
// eventLoopTimedOutErr when none is queued.
using EventTimeout = double; // [s]
constexpr EventTimeout kEventDurationNoWait = 0.0;
OSStatus ReceiveNextEvent(size_t typeCount, const EventTypeSpec* types, EventTimeout timeout, bool pull,
                          EventRef* outEvent);

// The mouse event queue a tracking loop reads (tablet pen data rides on these events).
void PostCarbonEvent(const CarbonEvent& event);
// The first queued event of the class and one of the kinds, removed from the queue; without one
// there is nothing to wait for here, so the wait ends at once with eventLoopTimedOutErr.
int32_t ReceiveNextMouseEvent(const uint32_t* kinds, size_t kindCount, EventRef* event);
// The event being handled, or null.
EventRef GetCurrentEvent();
void SetCurrentEvent(EventRef event);
void FlushCarbonEvents();

// Handlers for the tablet proximity event; the answer eventNotHandledErr lets later ones see it.
using TabletProximityHandler = int32_t (*)(const CarbonEvent& event, void* userData);
void InstallTabletProximityHandler(TabletProximityHandler handler, void* userData);
// Sends a proximity event to the installed handler as the application's event target does.
int32_t DispatchTabletProximity(const CarbonEvent& event);

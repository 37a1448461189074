#pragma once

#include "platform/toolbox/events/AppleEvents.h"
#include "platform/toolbox/events/CarbonEvents.h"
#include "platform/toolbox/events/MacEvents.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

// The headless host: windows live in memory, input is injected, time is virtual and modal
// dialogs are answered from a script. This is the whole interface tests drive the program with:
//
//   InjectEvent(record)     queue a toolbox event (mouse, key, activate ...) for the application;
//                           it is dispatched, in order, the next time the event loop runs, and
//                           its keys, modifiers and button become the host's input state
//   InjectCarbonEvent(e)    queue a Carbon event (raw key, mouse-up, command, quit ...) for the
//                           application's Carbon handlers, in the same order as InjectEvent
//   InjectAppleEvent(e)     queue an Apple event (open documents, quit ...) the same way; one
//                           still queued at start-up is taken by ProcessShellCommand
//   RunUntilIdle()          run queued events, posted messages and due timers; no time passes
//   AdvanceClock(ms)        let virtual time pass, firing every timer and idle pass on the way
//   AnswerNextModal(button) script the button (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7 ...) that the
//                           next modal dialog or message box answers with; unscripted ones take
//                           their default button. ModalLog() lists the texts they showed
//   SaveWindowAsPNG(w, p)   write a window's ARGB32 surface to a PNG file (SaveSurfaceAsPNG
//                           for any other surface, such as the screen's)
//   Reset()                 drop queued work, input state, scripted answers and the log (timers belong to
//                           the objects that installed them)
//
// An application's own Run loop uses the same machinery, so a test may script input before Run,
// or from inside the application's handlers, and Run returns once the application quits (or,
// with nothing left to wait for, on its own).
class HeadlessHost {
public:
    using EventDispatcher = std::function<void(const EventRecord&)>;

    static void InjectEvent(const EventRecord& event);
    static void InjectCarbonEvent(const CarbonEvent& event);
    static void InjectAppleEvent(const AppleEvent& event);
    static size_t RunUntilIdle();
    static void AdvanceClock(uint32_t milliseconds);

    static void AnswerNextModal(int button);
    static const std::vector<std::u16string>& ModalLog();

    static bool SaveWindowAsPNG(WindowRef window, const std::string& path);
    static bool SaveSurfaceAsPNG(cairo_surface_t* surface, const std::string& path);

    static void Reset();

    // For the application and the dialog code, not for tests:
    // the run-loop application receives injected events here (none set: they are dropped).
    static void SetEventDispatcher(EventDispatcher dispatcher);
    // A modal dialog or alert about to run: logs its text, returns the scripted answer or the default.
    static int RunModal(std::u16string_view text, int defaultButton);
};

#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include <cstdint>

// The toolbox's application event loop and its timers, over the host event loop.
using EventTimerInterval = double; // [s]
struct OpaqueEventLoopRef;
using EventLoopRef = OpaqueEventLoopRef*;
struct OpaqueEventLoopTimerRef;
using EventLoopTimerRef = OpaqueEventLoopTimerRef*;
using EventLoopTimerProcPtr = void (*)(EventLoopTimerRef timer, void* userData);

constexpr EventTimerInterval kEventDurationForever = -1.0;
constexpr EventTimerInterval kEventDurationSecond = 1.0;
constexpr EventTimerInterval kEventDurationMillisecond = 0.001;

EventLoopRef GetMainEventLoop();
// An interval of 0 fires once; a negative delay installs the timer asleep.
OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerProcPtr proc, void* userData, EventLoopTimerRef* outTimer);
OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer);
// kEventDurationForever (or any negative time) puts the timer to sleep until set again.
OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire);

// Runs the application's loop until QuitApplicationEventLoop.
void RunApplicationEventLoop();
void QuitApplicationEventLoop();

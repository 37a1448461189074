#pragma once

#include <cstdint>

// The one clock every toolbox time function reads. The headless host runs on virtual time that
// starts at 0 and moves only when the event loop or a test advances it, so that timers and idle
// passes happen at exactly the same instants on every run. A real host reads CLOCK_MONOTONIC.
class HostClock {
public:
    // [ns] since the clock started.
    static uint64_t Nanoseconds();

    static bool IsVirtual();
    // Switching modes keeps the clock monotonic: the new source continues from the current value.
    static void SetVirtual(bool isVirtual);

    // Moves virtual time forward to an instant; an instant in the past changes nothing.
    static void AdvanceTo(uint64_t nanoseconds);
    // Lets the time pass: the virtual clock moves on at once (firing nothing), the real one is
    // waited for.
    static void Wait(uint64_t nanoseconds);
};

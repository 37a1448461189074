#include "platform/host/HostClock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Atomic: the audio device's thread reads the clock while the main thread moves it.
std::atomic<bool> sVirtual{true};
std::atomic<uint64_t> sVirtualNow{0}; // [ns]
std::atomic<uint64_t> sRealOffset{0}; // [ns] added to the monotonic reading so modes join up

uint64_t MonotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

} // namespace

uint64_t HostClock::Nanoseconds() {
    return sVirtual ? sVirtualNow.load() : MonotonicNow() + sRealOffset;
}

bool HostClock::IsVirtual() {
    return sVirtual;
}

void HostClock::SetVirtual(bool isVirtual) {
    if (isVirtual == sVirtual)
        return;
    const uint64_t now = Nanoseconds();
    sVirtual = isVirtual;
    if (isVirtual) {
        sVirtualNow = now;
    } else {
        const uint64_t mono = MonotonicNow();
        sRealOffset = now > mono ? now - mono : 0;
    }
}

void HostClock::AdvanceTo(uint64_t nanoseconds) {
    if (sVirtual && nanoseconds > sVirtualNow)
        sVirtualNow = nanoseconds;
}

void HostClock::Wait(uint64_t nanoseconds) {
    if (sVirtual)
        AdvanceTo(sVirtualNow + nanoseconds);
    else
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
}

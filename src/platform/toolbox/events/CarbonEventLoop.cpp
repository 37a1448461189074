#include "platform/toolbox/events/CarbonEventLoop.h"

#include "platform/host/HostEventLoop.h"

#include <cmath>

struct OpaqueEventLoopTimerRef {
    HostEventLoop::TimerID id;
};

namespace {

constexpr OSStatus kParamErr = -50;

// [s] -> [ns]; negative means never.
uint64_t ToNanoseconds(EventTimerInterval seconds) {
    if (!(seconds >= 0))
        return HostEventLoop::kForever;
    const double ns = std::round(seconds * 1e9);
    return ns >= 1.8e19 ? HostEventLoop::kForever : uint64_t(ns);
}

} // namespace

EventLoopRef GetMainEventLoop() {
    static int mainLoop;
    return reinterpret_cast<EventLoopRef>(&mainLoop);
}

OSStatus InstallEventLoopTimer(EventLoopRef loop, EventTimerInterval fireDelay, EventTimerInterval interval,
                               EventLoopTimerProcPtr proc, void* userData, EventLoopTimerRef* outTimer) {
    if (loop == nullptr || proc == nullptr)
        return kParamErr;
    auto* timer = new OpaqueEventLoopTimerRef{0};
    const uint64_t period = interval > 0 ? ToNanoseconds(interval) : 0;
    timer->id = HostEventLoop::Get().AddTimer(ToNanoseconds(fireDelay),
                                              period == HostEventLoop::kForever ? 0 : period,
                                              [timer, proc, userData] { proc(timer, userData); });
    if (outTimer != nullptr)
        *outTimer = timer;
    return 0;
}

OSStatus RemoveEventLoopTimer(EventLoopTimerRef timer) {
    if (timer == nullptr)
        return kParamErr;
    HostEventLoop::Get().RemoveTimer(timer->id);
    delete timer;
    return 0;
}

OSStatus SetEventLoopTimerNextFireTime(EventLoopTimerRef timer, EventTimerInterval nextFire) {
    if (timer == nullptr)
        return kParamErr;
    HostEventLoop::Get().SetNextFire(timer->id, ToNanoseconds(nextFire));
    return 0;
}

void RunApplicationEventLoop() {
    HostEventLoop::Get().Run();
}

void QuitApplicationEventLoop() {
    HostEventLoop::Get().Quit();
}

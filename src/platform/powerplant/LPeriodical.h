#pragma once

#include "platform/toolbox/events/CarbonEventLoop.h"
#include "platform/toolbox/events/MacEvents.h"

// An object that gets time from the event loop. Idlers are called between events, repeaters on
// every pass of the loop; both queues are served by one shared tick every 0.1 s. An idler started
// with an interval has a timer of its own instead and is called once per interval (an interval of
// 0 or less means the shared tick).
class LPeriodical {
public:
    LPeriodical() = default;
    LPeriodical(const LPeriodical&) = delete;
    LPeriodical& operator=(const LPeriodical&) = delete;
    virtual ~LPeriodical();

    virtual void StartIdling();
    virtual void StopIdling();
    virtual void StartRepeating();
    virtual void StopRepeating();
    virtual void SpendTime(const EventRecord& event) = 0;
    virtual void StartIdling(double interval);    // [s]
    virtual void StartRepeating(double interval); // [s]

    bool IsIdling() const;
    bool IsRepeating() const;

    // Gives every queued idler (or repeater) one call now, in queue order; a periodical that
    // leaves the queue during the pass is not called afterwards.
    static void DevoteTimeToIdlers(const EventRecord& event);
    static void DevoteTimeToRepeaters(const EventRecord& event);
    // Empties both queues and stops the shared tick; the periodicals themselves live on.
    static void DeleteIdlerAndRepeaterQueues();

private:
    void StopOwnTimer();
    static void TickProc(EventLoopTimerRef timer, void* userData);
    static void OwnTimerProc(EventLoopTimerRef timer, void* userData);
    static void UpdateTick();

    EventLoopTimerRef m_ownTimer = nullptr; // idling with an interval
};

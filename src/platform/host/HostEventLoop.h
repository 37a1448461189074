#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

// The host's event loop: a FIFO of queued work (input events, posted messages) and a set of
// timers on the host clock. Queued work always runs before any timer, so timers fire only
// between events, as the toolbox loop does.
//
// On virtual time (the headless host) the loop never waits: when nothing is due it moves the
// clock to the next timer deadline, and when no deadline is left it ends, because no input
// could ever arrive. Runs are therefore deterministic and take no wall-clock time.
class HostEventLoop {
public:
    using Task = std::function<void()>;
    using TimerID = uint64_t;
    static constexpr uint64_t kForever = UINT64_MAX;

    static HostEventLoop& Get();

    void Post(Task task);

    // [ns] first delay and period; a period of 0 makes a one-shot timer that stays installed,
    // asleep, until it is re-armed or removed.
    TimerID AddTimer(uint64_t firstDelay, uint64_t interval, Task fire);
    // [ns] delay from now; kForever puts the timer to sleep.
    void SetNextFire(TimerID id, uint64_t delay);
    void RemoveTimer(TimerID id);

    // Runs until Quit, or on virtual time until nothing can happen any more. Runs nest: Quit ends
    // the innermost one.
    void Run();
    void Quit();

    // Runs queued work and due timers without letting time pass; returns how many steps ran.
    size_t RunUntilIdle();
    // Lets virtual time pass, firing every timer at its own deadline on the way.
    void Advance(uint64_t nanoseconds);

    // Forgets queued work (between tests); timers belong to their installers and stay.
    void Reset();

private:
    struct Timer {
        uint64_t deadline; // [ns] on the host clock
        uint64_t interval; // [ns]
        Task fire;
    };

    // [ns] the earliest deadline, or kForever.
    uint64_t NextDeadline() const;
    bool Step(bool mayWait);
    bool FireDueTimer();

    std::deque<Task> m_tasks;
    std::map<TimerID, Timer> m_timers;
    TimerID m_nextID = 1;
    int m_depth = 0;
    int m_quitDepth = 0; // the innermost run asked to end, or 0
};

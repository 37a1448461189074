#include "platform/host/HostEventLoop.h"

#include "platform/host/HostClock.h"

#include <ctime>
#include <utility>

HostEventLoop& HostEventLoop::Get() {
    static HostEventLoop loop;
    return loop;
}

void HostEventLoop::Post(Task task) {
    m_tasks.push_back(std::move(task));
}

HostEventLoop::TimerID HostEventLoop::AddTimer(uint64_t firstDelay, uint64_t interval, Task fire) {
    const TimerID id = m_nextID++;
    const uint64_t now = HostClock::Nanoseconds();
    const uint64_t deadline =
        firstDelay == kForever || firstDelay > kForever - now ? kForever : now + firstDelay;
    m_timers.emplace(id, Timer{deadline, interval, std::move(fire)});
    return id;
}

void HostEventLoop::SetNextFire(TimerID id, uint64_t delay) {
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return;
    const uint64_t now = HostClock::Nanoseconds();
    it->second.deadline = delay == kForever || delay > kForever - now ? kForever : now + delay;
}

void HostEventLoop::RemoveTimer(TimerID id) {
    m_timers.erase(id);
}

uint64_t HostEventLoop::NextDeadline() const {
    uint64_t next = kForever;
    for (const auto& [id, timer] : m_timers)
        if (timer.deadline < next)
            next = timer.deadline;
    return next;
}

bool HostEventLoop::FireDueTimer() {
    const uint64_t now = HostClock::Nanoseconds();
    // Earliest deadline first; equal deadlines fire in installation order.
    auto due = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
        if (it->second.deadline <= now &&
            (due == m_timers.end() || it->second.deadline < due->second.deadline))
            due = it;
    if (due == m_timers.end())
        return false;
    Timer& timer = due->second;
    timer.deadline = timer.interval == 0 || timer.interval > kForever - now ? kForever : now + timer.interval;
    // The callback may remove or re-arm its own timer, so it runs from a copy.
    Task fire = timer.fire;
    fire();
    return true;
}

bool HostEventLoop::Step(bool mayWait) {
    if (!m_tasks.empty()) {
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        task();
        return true;
    }
    if (FireDueTimer())
        return true;
    if (!mayWait)
        return false;
    const uint64_t next = NextDeadline();
    if (next == kForever)
        return false;
    if (HostClock::IsVirtual()) {
        HostClock::AdvanceTo(next);
    } else {
        const uint64_t now = HostClock::Nanoseconds();
        if (next > now) {
            const uint64_t wait = next - now;
            timespec ts{time_t(wait / 1000000000u), long(wait % 1000000000u)};
            nanosleep(&ts, nullptr);
        }
    }
    return true;
}

void HostEventLoop::Run() {
    ++m_depth;
    // An exception out of a task ends this run as a quit would.
    struct Leave {
        HostEventLoop& loop;
        ~Leave() {
            if (loop.m_quitDepth >= loop.m_depth)
                loop.m_quitDepth = 0;
            --loop.m_depth;
        }
    } leave{*this};
    while (m_quitDepth != m_depth && Step(true)) {
    }
}

void HostEventLoop::Quit() {
    if (m_depth > 0)
        m_quitDepth = m_depth;
}

size_t HostEventLoop::RunUntilIdle() {
    size_t steps = 0;
    while (Step(false))
        ++steps;
    return steps;
}

void HostEventLoop::Advance(uint64_t nanoseconds) {
    const uint64_t start = HostClock::Nanoseconds();
    const uint64_t target = nanoseconds > kForever - start ? kForever - 1 : start + nanoseconds;
    RunUntilIdle();
    for (uint64_t next = NextDeadline(); next <= target; next = NextDeadline()) {
        HostClock::AdvanceTo(next);
        RunUntilIdle();
    }
    HostClock::AdvanceTo(target);
    RunUntilIdle();
}

void HostEventLoop::Reset() {
    m_tasks.clear();
    m_quitDepth = 0;
}

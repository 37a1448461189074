#include "platform/powerplant/LPeriodical.h"

#include "platform/toolbox/core/DateTime.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kTickInterval = 0.1; // [s]

std::vector<LPeriodical*>& Idlers() {
    static std::vector<LPeriodical*> queue;
    return queue;
}

std::vector<LPeriodical*>& Repeaters() {
    static std::vector<LPeriodical*> queue;
    return queue;
}

EventLoopTimerRef sTick = nullptr;

bool Contains(const std::vector<LPeriodical*>& queue, const LPeriodical* p) {
    return std::find(queue.begin(), queue.end(), p) != queue.end();
}

void Remove(std::vector<LPeriodical*>& queue, const LPeriodical* p) {
    queue.erase(std::remove(queue.begin(), queue.end(), p), queue.end());
}

void Devote(std::vector<LPeriodical*>& queue, const EventRecord& event) {
    const std::vector<LPeriodical*> pass = queue;
    for (LPeriodical* p : pass)
        if (Contains(queue, p))
            p->SpendTime(event);
}

EventRecord NullEvent() {
    EventRecord event{};
    event.what = nullEvent;
    event.when = TickCount();
    return event;
}

} // namespace

LPeriodical::~LPeriodical() {
    StopOwnTimer();
    Remove(Idlers(), this);
    Remove(Repeaters(), this);
    UpdateTick();
}

void LPeriodical::StartIdling() {
    StopOwnTimer();
    if (!Contains(Idlers(), this))
        Idlers().push_back(this);
    UpdateTick();
}

void LPeriodical::StopIdling() {
    StopOwnTimer();
    Remove(Idlers(), this);
    UpdateTick();
}

void LPeriodical::StartRepeating() {
    if (!Contains(Repeaters(), this))
        Repeaters().push_back(this);
    UpdateTick();
}

void LPeriodical::StopRepeating() {
    Remove(Repeaters(), this);
    UpdateTick();
}

void LPeriodical::StartIdling(double interval) {
    StopIdling();
    if (!(interval > 0)) {
        StartIdling();
        return;
    }
    InstallEventLoopTimer(GetMainEventLoop(), interval, interval, &LPeriodical::OwnTimerProc, this,
                          &m_ownTimer);
}

// Repeaters already run on every pass; an interval cannot make them run more often.
void LPeriodical::StartRepeating(double) {
    StartRepeating();
}

bool LPeriodical::IsIdling() const {
    return m_ownTimer != nullptr || Contains(Idlers(), this);
}

bool LPeriodical::IsRepeating() const {
    return Contains(Repeaters(), this);
}

void LPeriodical::DevoteTimeToIdlers(const EventRecord& event) {
    Devote(Idlers(), event);
}

void LPeriodical::DevoteTimeToRepeaters(const EventRecord& event) {
    Devote(Repeaters(), event);
}

void LPeriodical::DeleteIdlerAndRepeaterQueues() {
    Idlers().clear();
    Repeaters().clear();
    UpdateTick();
}

void LPeriodical::StopOwnTimer() {
    if (m_ownTimer != nullptr) {
        RemoveEventLoopTimer(m_ownTimer);
        m_ownTimer = nullptr;
    }
}

void LPeriodical::TickProc(EventLoopTimerRef, void*) {
    const EventRecord event = NullEvent();
    DevoteTimeToRepeaters(event);
    DevoteTimeToIdlers(event);
}

void LPeriodical::OwnTimerProc(EventLoopTimerRef, void* userData) {
    static_cast<LPeriodical*>(userData)->SpendTime(NullEvent());
}

void LPeriodical::UpdateTick() {
    const bool needed = !Idlers().empty() || !Repeaters().empty();
    if (needed && sTick == nullptr) {
        InstallEventLoopTimer(GetMainEventLoop(), kTickInterval, kTickInterval, &LPeriodical::TickProc,
                              nullptr, &sTick);
    } else if (!needed && sTick != nullptr) {
        RemoveEventLoopTimer(sTick);
        sTick = nullptr;
    }
}

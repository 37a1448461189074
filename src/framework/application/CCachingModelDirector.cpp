#include "framework/application/CCachingModelDirector.h"

#include <new>

CCachingModelDirector::CCachingModelDirector(LModelObject* defaultModel) : LModelDirector(defaultModel) {}

CCachingModelDirector::~CCachingModelDirector() {
    if (m_timer != nullptr)
        RemoveEventLoopTimer(m_timer);
}

void CCachingModelDirector::HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, long refCon) {
    if (m_state == 2 || (m_state == 1 && &event == m_pReplaying)) {
        DispatchToModel(event, reply, refCon);
        return;
    }
    CacheAppleEvent(event, reply, refCon, m_resumeHandler);
}

void CCachingModelDirector::CacheAppleEvent(const AppleEvent& event, const AppleEvent& reply, long refCon,
                                            AEEventHandlerProcPtr handler) {
    if (AESuspendTheCurrentEvent(&event) != noErr)
        return;
    // Without room for the record the event stays suspended and is not replayed.
    try {
        m_held.push_back(SHeldEvent{event, reply, refCon, handler});
    } catch (const std::bad_alloc&) {
        return;
    }
    ++m_nHeld;
}

void CCachingModelDirector::ReadyToRun(bool ready) {
    if (!ready || m_nHeld == 0) {
        m_state = ready ? 2 : 0;
        return;
    }
    if (m_state == 0) {
        m_state = 1;
        RestartAppleEvents();
    }
}

void CCachingModelDirector::RestartAppleEvents() {
    if (m_state != 1)
        return;
    if (m_nHeld == 0) {
        m_state = 2;
        return;
    }
    if (m_timer == nullptr) {
        m_timerProc = &CCachingModelDirector::TimerProc;
        InstallEventLoopTimer(GetMainEventLoop(), 0, kReplayInterval, m_timerProc, this, &m_timer);
    }
}

void CCachingModelDirector::Timer(EventLoopTimerRef timer) {
    if (m_state != 1) {
        RemoveEventLoopTimer(timer);
        if (timer == m_timer) {
            m_timer = nullptr;
            m_timerProc = nullptr;
        }
        return;
    }
    if (m_nHeld == 0) {
        RestartAppleEvents();
        return;
    }
    SHeldEvent record = std::move(m_held.front());
    m_held.erase(m_held.begin());
    --m_nHeld;
    if (m_held.empty())
        m_held.shrink_to_fit();
    m_pReplaying = &record.event;
    AEResumeTheCurrentEvent(&record.event, &record.reply, record.handler, record.refCon);
    m_pReplaying = nullptr;
    RestartAppleEvents();
}

void CCachingModelDirector::TimerProc(EventLoopTimerRef timer, void* director) {
    static_cast<CCachingModelDirector*>(director)->Timer(timer);
}

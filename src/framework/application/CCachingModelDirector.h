#pragma once

#include "platform/powerplant/LModelDirector.h"
#include "platform/toolbox/events/CarbonEventLoop.h"

#include <cstdint>
#include <vector>

// The Apple-event director that can hold events while the application is not ready and replay
// them later, oldest first, one per firing of a 0.01 s timer. States: 0 not ready (hold every
// event), 1 replaying (hold every new event but the one being replayed), 2 running (pass all).
class CCachingModelDirector : public LModelDirector {
public:
    static constexpr double kReplayInterval = 0.01; // [s]

    explicit CCachingModelDirector(LModelObject* defaultModel);
    ~CCachingModelDirector() override;

    void HandleAppleEvent(const AppleEvent& event, AppleEvent& reply, long refCon) override;
    void CacheAppleEvent(const AppleEvent& event, const AppleEvent& reply, long refCon,
                         AEEventHandlerProcPtr handler);
    void ReadyToRun(bool ready);
    void RestartAppleEvents();
    void Timer(EventLoopTimerRef timer);
    static void TimerProc(EventLoopTimerRef timer, void* director);

    int32_t GetState() const { return m_state; }
    int32_t GetHeldCount() const { return m_nHeld; }

private:
    struct SHeldEvent {
        AppleEvent event;
        AppleEvent reply;
        long refCon;
        AEEventHandlerProcPtr handler;
    };

    std::vector<SHeldEvent> m_held; // arrival order
    int32_t m_state = 0;
    const AppleEvent* m_pReplaying = nullptr;
    AEEventHandlerProcPtr m_resumeHandler = &LModelDirector::AppleEventHandler;
    EventLoopTimerRef m_timer = nullptr;
    EventLoopTimerProcPtr m_timerProc = nullptr;
    int32_t m_nHeld = 0;
};

#pragma once

#include "imported/coretypes/WinTypes.h"
#include "platform/powerplant/LPeriodical.h"

#include <cstdint>

class CImplBase;

// A window timer's callback: (window, WM_TIMER, identifier, [ms] now).
using TIMERPROC = void (*)(CImplBase* window, UINT message, UINT idEvent, unsigned long time);

constexpr UINT WM_TIMER_MESSAGE = 0x113;

// A window's timer: woken by the event loop at its interval, it calls its callback, or else
// tells the window (OnTimer).
class CTimerImpl : public LPeriodical {
public:
    CTimerImpl(CImplBase* window, UINT idEvent, UINT elapse, TIMERPROC callback);
    ~CTimerImpl() override = default;

    void SpendTime(const EventRecord& event) override;

    UINT m_nIDEvent;
    uint32_t m_startTime; // [ms] GetTickCount at creation
    UINT m_nElapse;       // [ms]
    CImplBase* m_pWnd;
    TIMERPROC m_lpfnTimer;
};

// [ms] since the system started, wrapping at 32 bits.
uint32_t GetTickCount();
// The conversion GetTickCount applies to the two words of the microsecond counter.
uint32_t TickCountFromMicroseconds(uint32_t high, uint32_t low);

#include "framework/application/CTimerImpl.h"

#include "framework/application/AfxGlobals.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CWnd.h"
#include "platform/toolbox/core/DateTime.h"
#include "platform/toolbox/resources/Resources.h"

CTimerImpl::CTimerImpl(CImplBase* window, UINT idEvent, UINT elapse, TIMERPROC callback)
    : m_nIDEvent(idEvent), m_startTime(GetTickCount()), m_nElapse(elapse), m_pWnd(window),
      m_lpfnTimer(callback) {}

// FIXME: the current target's drawing-port state is saved and normalised around the call once
// ports carry one.
void CTimerImpl::SpendTime(const EventRecord&) {
    StCurResFile frameworkResFile(AfxGetResourceForkRefNum());
    if (m_lpfnTimer != nullptr) {
        m_lpfnTimer(m_pWnd, WM_TIMER_MESSAGE, m_nIDEvent, GetTickCount());
    } else if (m_pWnd != nullptr && CImplBase::IsValidWindow(m_pWnd) && m_pWnd->GetWnd() != nullptr) {
        m_pWnd->GetWnd()->OnTimer(m_nIDEvent);
    }
}

uint32_t TickCountFromMicroseconds(uint32_t high, uint32_t low) {
    double ms = double(low / 1000u) + double(high % 1000u) * 4294967.295;
    if (ms < 0)
        ms = 0;
    if (ms > 4294967295.0)
        ms = 4294967295.0;
    return uint32_t(ms);
}

uint32_t GetTickCount() {
    const uint64_t us = Microseconds();
    return TickCountFromMicroseconds(uint32_t(us >> 32), uint32_t(us));
}

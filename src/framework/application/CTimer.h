#pragma once

#include "framework/application/CTimerImpl.h"
#include "framework/objects/ListClasses.h"

// A timer made by SetTimer, on the process-wide timer list (newest first).
class CTimer : public CTimerImpl {
public:
    using CTimerImpl::CTimerImpl;

    void StartTimer() { StartIdling(m_nElapse * 0.001); }
    void KillTimer() { StopIdling(); }
    CImplBase* GetWnd() const { return m_pWnd; }
    UINT GetID() const { return m_nIDEvent; }

    static CPtrList& TimerList();
};

// Starts a timer for the window at the head of the list and answers its identifier; a second
// timer with the same window and identifier runs beside the first.
UINT SetTimer(CImplBase* window, UINT idEvent, UINT elapse, TIMERPROC callback);
// Stops and deletes the newest timer with that window and identifier; false when there is none.
BOOL KillTimer(CImplBase* window, UINT idEvent);
// Stops and deletes every timer of the window, or every timer at all for null.
void KillTimers(CImplBase* window);

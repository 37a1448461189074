#include "framework/application/CTimer.h"

CPtrList& CTimer::TimerList() {
    static CPtrList list;
    return list;
}

UINT SetTimer(CImplBase* window, UINT idEvent, UINT elapse, TIMERPROC callback) {
    auto* timer = new CTimer(window, idEvent, elapse, callback);
    CTimer::TimerList().AddHead(timer);
    timer->StartTimer();
    return idEvent;
}

BOOL KillTimer(CImplBase* window, UINT idEvent) {
    CPtrList& list = CTimer::TimerList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        auto* timer = static_cast<CTimer*>(list.GetNext(pos));
        if (timer->GetWnd() == window && timer->GetID() == idEvent) {
            timer->KillTimer();
            list.RemoveAt(at);
            delete timer;
            return TRUE;
        }
    }
    return FALSE;
}

void KillTimers(CImplBase* window) {
    CPtrList& list = CTimer::TimerList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        auto* timer = static_cast<CTimer*>(list.GetNext(pos));
        if (window == nullptr || timer->GetWnd() == window) {
            timer->KillTimer();
            list.RemoveAt(at);
            delete timer;
        }
    }
}

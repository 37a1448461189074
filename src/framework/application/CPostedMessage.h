#pragma once

#include "framework/objects/WinDef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CWnd;

// A message posted to a window (or, with no window, to the application), delivered later from
// the event loop in the order of posting.
class CPostedMessage {
public:
    static constexpr UINT kIdleUpdateMessage = 874; // the idle update of command states

    // Queues the message; a second idle update while one is pending is dropped.
    static void Post(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam);
    static CPostedMessage* FindPostedMessage(const CWnd* target);
    // Takes every undelivered message for the window out of the queue; none reaches it.
    static void RemoveMessagesFor(const CWnd* target);
    static size_t PendingCount() { return sPostedQ.size(); }
    // Drops every undelivered message (when the run loop ends); none is delivered afterwards.
    static void DeletePostedMessageQueue();

    void RemoveMessage();

    CWnd* target;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool delivering = false;

private:
    CPostedMessage(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam);
    ~CPostedMessage();
    CPostedMessage(const CPostedMessage&) = delete;
    CPostedMessage& operator=(const CPostedMessage&) = delete;

    static void Deliver(uint64_t serial);
    void SpendTime();

    uint64_t m_serial;

    static std::vector<CPostedMessage*> sPostedQ;
    static int sPendingIdleUpdates;
    static uint64_t sNextSerial;
};

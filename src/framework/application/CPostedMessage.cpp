#include "framework/application/CPostedMessage.h"

#include "framework/application/CWinApp.h"
#include "framework/windows/CWnd.h"
#include "platform/host/HostEventLoop.h"

#include <algorithm>

std::vector<CPostedMessage*> CPostedMessage::sPostedQ;
int CPostedMessage::sPendingIdleUpdates = 0;
uint64_t CPostedMessage::sNextSerial = 1;

CPostedMessage::CPostedMessage(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam)
    : target(target), message(message), wParam(wParam), lParam(lParam), m_serial(sNextSerial++) {
    sPostedQ.push_back(this);
    if (message == kIdleUpdateMessage) {
        ++sPendingIdleUpdates;
    }
    // The carrier holds the serial number, not the message, so a removed message is never reached.
    uint64_t serial = m_serial;
    HostEventLoop::Get().Post([serial] { Deliver(serial); });
}

CPostedMessage::~CPostedMessage() {
    std::erase(sPostedQ, this);
    if (message == kIdleUpdateMessage) {
        --sPendingIdleUpdates;
    }
}

void CPostedMessage::Post(CWnd* target, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kIdleUpdateMessage && sPendingIdleUpdates > 0) {
        return;
    }
    new CPostedMessage(target, message, wParam, lParam);
}

CPostedMessage* CPostedMessage::FindPostedMessage(const CWnd* target) {
    auto it = std::find_if(sPostedQ.begin(), sPostedQ.end(),
                           [target](CPostedMessage* m) { return m->target == target; });
    return it == sPostedQ.end() ? nullptr : *it;
}

void CPostedMessage::RemoveMessagesFor(const CWnd* target) {
    // A message being delivered only leaves the queue; its delivery deletes it.
    std::vector<CPostedMessage*> forTarget;
    for (CPostedMessage* m : sPostedQ) {
        if (m->target == target) {
            forTarget.push_back(m);
        }
    }
    for (CPostedMessage* m : forTarget) {
        m->RemoveMessage();
    }
}

void CPostedMessage::DeletePostedMessageQueue() {
    const std::vector<CPostedMessage*> queued = sPostedQ;
    for (CPostedMessage* m : queued) {
        m->RemoveMessage();
    }
}

void CPostedMessage::RemoveMessage() {
    if (delivering) {
        std::erase(sPostedQ, this);
        target = nullptr;
        return;
    }
    delete this;
}

void CPostedMessage::Deliver(uint64_t serial) {
    auto it = std::find_if(sPostedQ.begin(), sPostedQ.end(),
                           [serial](CPostedMessage* m) { return m->m_serial == serial; });
    if (it == sPostedQ.end()) {
        return;
    }
    CPostedMessage* posted = *it;
    posted->SpendTime();
}

void CPostedMessage::SpendTime() {
    delivering = true;
    struct Finish {
        CPostedMessage* self;
        ~Finish() { delete self; }
    } finish{this};
    bool toWindow = target != nullptr;
    if (!toWindow) {
        MSG msg{nullptr, message, wParam, lParam, 0, tagPOINT{0, 0}};
        if (CWinApp* app = CWinApp::gApp) {
            app->PreTranslateMessage(&msg);
        }
        return;
    }
    // Raw key downs and key ups carry no delivery of their own.
    if (message == 256 || message == 257) {
        return;
    }
    // FIXME: mouse (512..518) and character (258..264) messages replay as synthetic input events.
    target->WinSendMessage(message, wParam, lParam);
}

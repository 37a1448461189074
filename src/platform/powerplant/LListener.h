#pragma once

#include "platform/powerplant/LBroadcaster.h"

#include <vector>

// Receives the messages of the broadcasters it listens to.
class LListener {
public:
    LListener() = default;
    LListener(const LListener&) = delete;
    LListener& operator=(const LListener&) = delete;
    virtual ~LListener();

    virtual void ListenToMessage(MessageT message, void* ioParam) = 0;

    void StartListening() { m_isListening = true; }
    void StopListening() { m_isListening = false; }
    bool IsListening() const { return m_isListening; }
    bool HasBroadcaster(const LBroadcaster* broadcaster) const;

private:
    friend class LBroadcaster;
    std::vector<LBroadcaster*> m_broadcasters;
    bool m_isListening = true;
};

#pragma once

#include <cstdint>
#include <vector>

class LListener;
using MessageT = int32_t;

// Sends messages to the listeners that joined it; either side may go away first and the link
// is cut on both ends.
class LBroadcaster {
public:
    LBroadcaster() = default;
    LBroadcaster(const LBroadcaster&) = delete;
    LBroadcaster& operator=(const LBroadcaster&) = delete;
    virtual ~LBroadcaster();

    void AddListener(LListener* listener);
    void RemoveListener(LListener* listener);
    bool HasListener(const LListener* listener) const;
    // Listeners hear the message in the order they joined; one that leaves during the
    // broadcast is not called afterwards.
    virtual void BroadcastMessage(MessageT message, void* ioParam = nullptr);

    void StartBroadcasting() { m_isBroadcasting = true; }
    void StopBroadcasting() { m_isBroadcasting = false; }
    bool IsBroadcasting() const { return m_isBroadcasting; }

private:
    friend class LListener;
    std::vector<LListener*> m_listeners;
    bool m_isBroadcasting = true;
};

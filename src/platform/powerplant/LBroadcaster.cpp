#include "platform/powerplant/LBroadcaster.h"

#include "platform/powerplant/LListener.h"

#include <algorithm>

namespace {

template <class T> void Erase(std::vector<T*>& v, const T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

} // namespace

LBroadcaster::~LBroadcaster() {
    for (LListener* listener : m_listeners)
        Erase(listener->m_broadcasters, this);
}

void LBroadcaster::AddListener(LListener* listener) {
    if (listener == nullptr || HasListener(listener))
        return;
    m_listeners.push_back(listener);
    listener->m_broadcasters.push_back(this);
}

void LBroadcaster::RemoveListener(LListener* listener) {
    if (listener == nullptr)
        return;
    Erase(m_listeners, listener);
    Erase(listener->m_broadcasters, this);
}

bool LBroadcaster::HasListener(const LListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void LBroadcaster::BroadcastMessage(MessageT message, void* ioParam) {
    if (!m_isBroadcasting)
        return;
    const std::vector<LListener*> audience = m_listeners;
    for (LListener* listener : audience)
        if (HasListener(listener) && listener->IsListening())
            listener->ListenToMessage(message, ioParam);
}

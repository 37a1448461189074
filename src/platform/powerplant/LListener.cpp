#include "platform/powerplant/LListener.h"

#include <algorithm>

LListener::~LListener() {
    // RemoveListener edits our own list, so walk a copy.
    const std::vector<LBroadcaster*> broadcasters = m_broadcasters;
    for (LBroadcaster* broadcaster : broadcasters)
        broadcaster->RemoveListener(this);
}

bool LListener::HasBroadcaster(const LBroadcaster* broadcaster) const {
    return std::find(m_broadcasters.begin(), m_broadcasters.end(), broadcaster) != m_broadcasters.end();
}

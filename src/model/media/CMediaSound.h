#pragma once

#include "model/media/CMediaElem.h"
#include "player/CSoundChannel.h"

// A sound of the library and the player's form of its samples.
class CMediaSound : public CMediaElem {
public:
    explicit CMediaSound(uint16_t id = 0) : CMediaElem(id) {}

    // Whether the samples are in memory.
    bool Loaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    SSound* GetPlayerSound() { return &m_playerSound; }

private:
    SSound m_playerSound;
    bool m_loaded = true;
};

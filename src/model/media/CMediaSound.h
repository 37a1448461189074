#pragma once

#include "model/media/CMediaElem.h"
#include "player/sound/CSound.h"

// A sound of the library and the player's form of its samples.
class CMediaSound : public CMediaElem {
public:
    // The player form starts as 44 kHz mono 8-bit frames until the samples say otherwise.
    explicit CMediaSound(uint16_t id = 0) : CMediaElem(id) { m_playerSound.format = snd44K; }

    // Whether the samples are in memory.
    bool Loaded() const { return m_loaded; }
    void SetLoaded(bool loaded) { m_loaded = loaded; }
    CSound* GetPlayerSound() { return &m_playerSound; }

private:
    CSound m_playerSound;
    bool m_loaded = true;
};

#pragma once

#include "platform/toolbox/qd/QDTypes.h"
#include "player/sound/CSound.h"
#include "player/sound/SoundSamples.h"

class CMediaSound;

// The model behind the sound envelope editor: a sound, its envelope and the frame it starts on.
// The standard effects make their envelopes over the part of the sound that plays: all of it,
// or for a stream sound no more than the frames it has.
class SndEnvelopeModel {
public:
    enum Effect {
        kNone = 0,
        kLeftChannel,
        kRightChannel,
        kFadeLeftToRight,
        kFadeRightToLeft,
        kFadeIn,
        kFadeOut,
        kCustom
    };
    static constexpr uint16_t kFullLevel = 32768;

    explicit SndEnvelopeModel(const Rect& area) : m_area(area) {}

    void SetSound(CMediaSound* sound, const CSound* playerSound);
    void SetEnvelope(const SoundEnvelope& envelope) { m_envelope = envelope; }
    void GetEnvelope(SoundEnvelope& envelope) const { envelope = m_envelope; }
    // frameRate is 16.16 frames per second.
    void SetFrameState(int frame, long frameRate);
    void SetSyncSound(bool stream) { m_stream = stream; }
    void SetNumFrames(int frames) { m_numFrames = frames; }

    // A custom or unknown effect answers the current envelope.
    void GetEnvelopeFromEffect(int effect, SoundEnvelope& envelope) const;

    // [samples at 44 kHz]
    uint32_t PlayLength44() const;

private:
    Rect m_area;
    CMediaSound* m_sound = nullptr;
    const CSound* m_playerSound = nullptr;
    SoundEnvelope m_envelope;
    int m_frame = 0;
    long m_frameRate = 12 << 16;
    bool m_stream = false;
    int m_numFrames = 1;
};

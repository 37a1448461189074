#include "app/video/SndEnvelopeModel.h"

#include <algorithm>
#include <cstdint>

namespace {

SoundEnvelope::Point EnvelopePoint(uint32_t mark, uint16_t left, uint16_t right) {
    return SoundEnvelope::Point{mark, left, right};
}

} // namespace

void SndEnvelopeModel::SetSound(CMediaSound* sound, const SSound* playerSound) {
    m_sound = sound;
    m_playerSound = playerSound;
}

void SndEnvelopeModel::SetFrameState(int frame, long frameRate) {
    m_frame = frame;
    if (frameRate > 0)
        m_frameRate = frameRate;
}

uint32_t SndEnvelopeModel::PlayLength44() const {
    int64_t length = 0;
    if (m_playerSound != nullptr && m_playerSound->rate > 0 && m_playerSound->sampleCount > 0)
        length = int64_t(m_playerSound->sampleCount) * 44100 / m_playerSound->rate;
    if (m_stream) {
        const int64_t frames = std::max(m_numFrames, 1);
        const int64_t streamed = frames * 44100 * 65536 / m_frameRate;
        length = std::min(length, streamed);
    }
    return static_cast<uint32_t>(std::min<int64_t>(length, INT32_MAX));
}

void SndEnvelopeModel::GetEnvelopeFromEffect(int effect, SoundEnvelope& envelope) const {
    const uint32_t end = PlayLength44();
    SoundEnvelope made;
    switch (effect) {
    case kNone:
        break;
    case kLeftChannel:
        made.nPoints = 1;
        made.points[0] = EnvelopePoint(0, kFullLevel, 0);
        break;
    case kRightChannel:
        made.nPoints = 1;
        made.points[0] = EnvelopePoint(0, 0, kFullLevel);
        break;
    case kFadeLeftToRight:
        made.nPoints = 2;
        made.points[0] = EnvelopePoint(0, kFullLevel, 0);
        made.points[1] = EnvelopePoint(end, 0, kFullLevel);
        break;
    case kFadeRightToLeft:
        made.nPoints = 2;
        made.points[0] = EnvelopePoint(0, 0, kFullLevel);
        made.points[1] = EnvelopePoint(end, kFullLevel, 0);
        break;
    case kFadeIn:
        made.nPoints = 2;
        made.points[0] = EnvelopePoint(0, 0, 0);
        made.points[1] = EnvelopePoint(end / 4, kFullLevel, kFullLevel);
        break;
    case kFadeOut:
        made.nPoints = 2;
        made.points[0] = EnvelopePoint(end - end / 4, kFullLevel, kFullLevel);
        made.points[1] = EnvelopePoint(end, 0, 0);
        break;
    default:
        made = m_envelope;
        break;
    }
    envelope = made;
}

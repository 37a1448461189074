#include "app/video/SndEnvelopeModel.h"

#include <algorithm>
#include <cstdint>

namespace {

SoundEnvelope::Point EnvelopePoint(int32_t mark, uint16_t left, uint16_t right) {
    return SoundEnvelope::Point{mark, left, right};
}

} // namespace

void SndEnvelopeModel::SetSound(CMediaSound* sound, const CSound* playerSound) {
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
    if (m_playerSound != nullptr && m_playerSound->sampleCount > 0)
        length = int64_t(m_playerSound->sampleCount) << m_playerSound->RateShift();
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
        made.count = 1;
        made.points[0] = EnvelopePoint(0, kFullLevel, 0);
        break;
    case kRightChannel:
        made.count = 1;
        made.points[0] = EnvelopePoint(0, 0, kFullLevel);
        break;
    case kFadeLeftToRight:
        made.count = 2;
        made.points[0] = EnvelopePoint(0, kFullLevel, 0);
        made.points[1] = EnvelopePoint(end, 0, kFullLevel);
        break;
    case kFadeRightToLeft:
        made.count = 2;
        made.points[0] = EnvelopePoint(0, 0, kFullLevel);
        made.points[1] = EnvelopePoint(end, kFullLevel, 0);
        break;
    case kFadeIn:
        made.count = 2;
        made.points[0] = EnvelopePoint(0, 0, 0);
        made.points[1] = EnvelopePoint(end / 4, kFullLevel, kFullLevel);
        break;
    case kFadeOut:
        made.count = 2;
        made.points[0] = EnvelopePoint(end - end / 4, kFullLevel, kFullLevel);
        made.points[1] = EnvelopePoint(end, 0, 0);
        break;
    default:
        made = m_envelope;
        break;
    }
    envelope = made;
}

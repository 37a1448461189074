#include "model/objects/CPicFrameUndoItem.h"

#include "model/document/CZadozuDoc.h"
#include "model/media/CMediaSound.h"
#include "model/objects/CPicFrame.h"

CPicFrameUndoItem::CPicFrameUndoItem(CPicFrame* frame)
    : m_pFrame(frame), m_duration(frame->m_duration), m_acceleration(frame->m_acceleration),
      m_morphType(frame->m_morphType), m_keyMode(frame->m_keyMode), m_scriptText(frame->GetActionText()),
      m_label(frame->m_name), m_labelType(frame->m_labelType), m_bookmark(frame->m_bookmark),
      m_rotationDirection(frame->m_rotationDirection), m_rotationLoops(frame->m_rotationLoops),
      m_useSingleEaseCurve(frame->m_useSingleEaseCurve), m_hasCustomEase(frame->m_hasCustomEase) {
    if (frame->m_pSoundData) {
        m_pSound = std::make_unique<CSoundFrameData>(*frame->m_pSoundData);
        m_pSound->sound = nullptr;
        m_pSound->zoomLevel = -1;
    }
    if (frame->m_hasCustomEase && frame->m_pEases) {
        m_eases = *frame->m_pEases;
        m_easesCaptured = true;
    }
}

CPicFrameUndoItem::~CPicFrameUndoItem() = default;

bool CPicFrameUndoItem::CustomEaseEqual() const {
    if (m_pFrame == nullptr)
        return true;
    if (m_useSingleEaseCurve != m_pFrame->m_useSingleEaseCurve || m_hasCustomEase != m_pFrame->m_hasCustomEase)
        return false;
    if (m_hasCustomEase && m_pFrame->m_pEases)
        for (int slot = 0; slot < CPicFrame::kEaseSlots; ++slot)
            if (!(*m_pFrame->GetCustomEase(slot) == m_eases[size_t(slot)]))
                return false;
    return true;
}

bool CPicFrameUndoItem::SoundChanged() const {
    if (!m_pSound)
        return m_pFrame->HasSound();
    if (!m_pFrame->HasSound())
        return true;
    const CSoundFrameData& now = *m_pFrame->m_pSoundData;
    return now.soundID != m_pSound->soundID || !(now.envelope == m_pSound->envelope) ||
           now.loops != m_pSound->loops || now.syncMode != m_pSound->syncMode || now.effect != m_pSound->effect ||
           now.inPoint44 != m_pSound->inPoint44 || now.outPoint44 != m_pSound->outPoint44;
}

void CPicFrameUndoItem::RestoreSound() {
    CPicFrame& frame = *m_pFrame;
    if (!m_pSound) {
        if (frame.HasSound())
            frame.DeallocateSoundData();
        return;
    }
    frame.AllocateSoundData();
    CSoundFrameData& now = *frame.m_pSoundData;
    if (now.sound == nullptr || now.soundID != m_pSound->soundID) {
        CMediaSound* old = now.sound;
        now.soundID = m_pSound->soundID;
        CZadozuDoc* doc = frame.OwnerDoc();
        now.sound = doc != nullptr ? doc->FindSound(m_pSound->soundID) : nullptr;
        if (now.sound != nullptr)
            now.sound->AddRef();
        if (old != nullptr)
            old->Release();
    }
    now.envelope = m_pSound->envelope;
    now.loops = m_pSound->loops;
    now.syncMode = m_pSound->syncMode;
    now.effect = m_pSound->effect;
    now.inPoint44 = m_pSound->inPoint44;
    now.outPoint44 = m_pSound->outPoint44;
}

void CPicFrameUndoItem::Apply() {
    CPicFrame& frame = *m_pFrame;
    frame.SaveFrameUndo();
    frame.SetDuration(m_duration, 0);
    frame.m_morphType = m_morphType;
    frame.SetKeyMode(m_keyMode);
    frame.SetActionText(m_scriptText);

    if (SoundChanged() || m_label != frame.m_name || m_labelType != frame.m_labelType || !CustomEaseEqual()) {
        frame.CPicObj::Invalidate(CPicObj::kInvalSelf);
        frame.InvalidateFlag(2);
        RestoreSound();
        frame.SetLabel(&m_label, m_labelType);
    }

    frame.SetRotation(m_rotationDirection, m_rotationLoops);
    frame.SetBookmark(m_bookmark != 0);
    frame.m_acceleration = m_acceleration;
    frame.m_hasCustomEase = m_hasCustomEase;
    frame.m_useSingleEaseCurve = m_useSingleEaseCurve;
    if (m_hasCustomEase && m_easesCaptured && frame.m_pEases)
        *frame.m_pEases = m_eases;
    frame.InvalidateBetween();
}

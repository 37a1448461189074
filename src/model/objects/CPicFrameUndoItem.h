#pragma once

#include "imported/coretypes/CString.h"
#include "model/objects/CUndoItem.h"
#include "model/objects/CustomEase.h"

#include <array>
#include <cstdint>
#include <memory>

class CPicFrame;
class CSoundFrameData;

// A keyframe's own settings: timing, tween, label, sound, eases and script text. The sound copy
// keeps the id only, so undo takes the sound back from the document even after it was released.
class CPicFrameUndoItem : public CUndoItem {
public:
    explicit CPicFrameUndoItem(CPicFrame* frame);
    ~CPicFrameUndoItem() override;

    void Apply() override;
    // True when the frame's ease flags and curves are the saved ones.
    bool CustomEaseEqual() const;

private:
    bool SoundChanged() const;
    void RestoreSound();

    CPicFrame* m_pFrame;
    int32_t m_duration;
    int8_t m_acceleration;
    uint8_t m_morphType;
    uint32_t m_keyMode;
    CString m_scriptText;
    std::unique_ptr<CSoundFrameData> m_pSound;
    CString m_label;
    uint8_t m_labelType;
    uint8_t m_bookmark;
    uint8_t m_rotationDirection;
    uint16_t m_rotationLoops;
    std::array<CustomEase, 6> m_eases;
    uint8_t m_useSingleEaseCurve;
    uint8_t m_hasCustomEase;
    bool m_easesCaptured = false;
};

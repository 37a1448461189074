#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/objects/ArrayClasses.h"
#include "model/library/COxaVersion.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "utility/strings/MBCString.h"

#include <cstdint>

const int CPicLayer::verArray[6][2] = {{8, 5}, {9, 6}, {10, 6}, {11, 7}, {12, 10}, {13, 10}};

namespace {

// Old records stored a guided layer as a kind of its own; a folder was stored as a guide.
constexpr uint8_t kOldGuidedKind = 2;
// Version-12 records carried the animation type in the kind.
constexpr uint8_t kOldTweenLayerKind = 5;
constexpr uint8_t kOldPoseLayerKind = 6;

uint32_t ColorWord(SRGB c) {
    return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
}

SRGB ColorFromWord(uint32_t w) {
    return SRGB{uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
}

CPicLayer* ReadLayerReference(CArchive& ar) {
    return static_cast<CPicLayer*>(ar.ReadObject(RUNTIME_CLASS(CPicLayer)));
}

} // namespace

int CPicLayer::GetVersionForStore(const CArchive& ar) const {
    return VersionForFormat(verArray, 6, kNewestLayerVersion, ar);
}

int CPicLayer::GetSerializeWarning(int formatVersion, CStringArray& warnings) {
    const int before = warnings.GetSize();
    CPicObj::GetSerializeWarning(formatVersion, warnings);
    if (IsFolder() && formatVersion <= 5)
        COxaVersion::AddSerializeString(warnings, "$$$/IDS_WARNING5_LOSELAYERFOLDER=Orvex RQ Layer Folders");
    return warnings.GetSize() > before;
}

void CPicLayer::Serialize(CArchive& ar) {
    CPicObj::Serialize(ar);
    CArchive& own = m_oxbHelper.GetArchive() ? *m_oxbHelper.GetArchive() : ar;
    if (own.IsStoring())
        StoreRecord(ar, own);
    else
        LoadRecord(own);
}

void CPicLayer::StoreRecord(CArchive& ar, CArchive& own) {
    const int version = GetVersionForStore(ar);
    own << uint8_t(version);
    // Every version below 11 is read back with a multi-byte name, so every one of them writes it.
    if (version < 11)
        own << MBCString(m_name);
    else
        own << m_name;
    own << uint8_t(m_current) << uint8_t(m_hidden) << uint8_t(m_locked) << int32_t(m_rowHeight)
        << ColorWord(m_color) << int32_t(m_outlineMode) << int32_t(m_heightMultiplier);
    uint8_t kind = uint8_t(m_kind);
    if (version == 8 && m_kind == kFolder)
        kind = uint8_t(kGuide);
    else if (version == 8 && IsAttachedToGuide())
        kind = kOldGuidedKind;
    else if (version == 11 && IsPoseLayer())
        kind = uint8_t(kNormal);
    own << kind;
    if (version == 8) {
        own.WriteObject(IsAttachedToGuide() ? m_pParentLayer : nullptr);
        own.WriteObject(IsAttachedToMask() ? m_pParentLayer : nullptr);
        own << uint8_t(m_kind == kMask ? 1 : 0);
    } else {
        own.WriteObject(m_pParentLayer);
    }
    if (version >= 10)
        own << uint8_t(m_folderOpen) << uint8_t(m_autoNamed);
    if (version >= 13) {
        own << uint8_t(m_animationType);
        if (m_animationType == kPoseLayer) {
            own << int32_t(m_poseLocations.size());
            for (int location : m_poseLocations)
                own << int32_t(location);
        }
    }
}

void CPicLayer::LoadRecord(CArchive& own) {
    uint8_t version = 0;
    own >> version;
    if (version > kNewestLayerVersion)
        AfxThrowArchiveException(3);
    if (version < 11) {
        MBCString name;
        own >> name;
        name.getCString(m_name);
    } else {
        own >> m_name;
    }
    if (version <= 3) {
        uint8_t state = 0;
        own >> state;
        m_hidden = state == 0;
        m_locked = state == 1;
        m_current = state == 3;
    } else {
        uint8_t current = 0, hidden = 0, locked = 0;
        own >> current >> hidden >> locked;
        m_current = current;
        m_hidden = hidden;
        m_locked = locked;
    }
    if (version >= 5) {
        int32_t height = 0;
        own >> height;
        m_rowHeight = height;
    }
    if (version >= 6) {
        uint32_t color = 0;
        int32_t outline = 0;
        own >> color >> outline;
        m_color = ColorFromWord(color);
        m_outlineMode = outline;
    }
    if (version >= 8) {
        int32_t multiplier = 0;
        own >> multiplier;
        m_heightMultiplier = multiplier;
    }
    uint8_t kind = 0;
    own >> kind;
    m_kind = kind == kOldGuidedKind ? int(kNormal) : int(kind);
    SetParentLayerFromRecord(ReadLayerReference(own));
    if (version <= 8 && m_kind == kGuide)
        m_pParentLayer = nullptr;
    if (version == 7 || version == 8)
        if (CPicLayer* mask = ReadLayerReference(own))
            SetParentLayerFromRecord(mask);
    if (version >= 2 && version <= 5) {
        uint8_t skipped = 0;
        own >> skipped;
    }
    if (version >= 3 && version <= 8) {
        uint8_t isMask = 0;
        own >> isMask;
        if (isMask) {
            m_kind = kMask;
            m_pParentLayer = nullptr;
        }
    }
    if (version >= 9) {
        uint8_t open = 0;
        own >> open;
        m_folderOpen = open;
    }
    if (version >= 10) {
        uint8_t autoNamed = 0;
        own >> autoNamed;
        m_autoNamed = autoNamed;
    }
    if (version >= 13) {
        uint8_t type = 0;
        own >> type;
        if (type <= kPoseLayer)
            m_animationType = type;
    }
    if (version == 12 && (m_kind == kOldTweenLayerKind || m_kind == kOldPoseLayerKind)) {
        m_animationType = m_kind == kOldTweenLayerKind ? kTweenLayer : kPoseLayer;
        m_kind = kNormal;
    }
    // A kind no release writes would leave the layer in no group the timeline knows.
    if (m_kind != kNormal && m_kind != kGuide && m_kind != kFolder && m_kind != kMask)
        AfxThrowArchiveException(3);
    if (version >= 12 && IsPoseLayer()) {
        int32_t count = 0;
        own >> count;
        if (count < 0)
            AfxThrowArchiveException(3);
        own.CheckAvailable(uint64_t(count) * 4);
        for (int32_t i = 0; i < count; ++i) {
            int32_t location = 0;
            own >> location;
            m_poseLocations.push_back(location);
        }
        // FIXME: the armature poses that take these locations over are not built; the layer keeps them.
    }
    for (CPicObj* child = GetFirstChild(); child; child = child->GetNext()) {
        // A layer holds keyframes and nothing else.
        if (!child->IsPicFrame())
            AfxThrowArchiveException(3);
        if (static_cast<CPicFrame*>(child)->GetDuration() == 0)
            m_zeroLengthFrames = 1;
    }
    if (m_zeroLengthFrames)
        RemoveZeroLengthFrames();
}

void CPicLayer::SetParentLayerFromRecord(CPicLayer* parent) {
    for (const CPicLayer* walk = parent; walk; walk = walk->m_pParentLayer)
        if (walk == this)
            AfxThrowArchiveException(3);
    m_pParentLayer = parent;
}

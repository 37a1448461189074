#include "app/application/CZadozuApp.h"
#include "app/stageview/CZadozuView.h"
#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CException.h"
#include "framework/objects/ArrayClasses.h"
#include "model/library/COxaVersion.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicPage.h"
#include "model/xml/OXLConversions.h"
#include "model/xml/OXLUtilities.h"
#include "package/client/IOXLHandler.h"
#include "package/client/QRNError.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/MBCString.h"

#include <cstdint>
#include <string>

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

namespace {

void LogHandlerResult(xqrn::QRNError* error, const char* operation) {
    LogOXLErrorToStdOutFunction(2, " in OXL writer", error, "ObjectStore/PICLAYER", __LINE__, operation,
                                nullptr);
}

} // namespace

bool CPicLayer::WriteOXL(egrt::IOXLHandler* handler, egrt::COXLFile* file) {
    return WriteOXLFrames(handler, file, 0, -1);
}

bool CPicLayer::WriteOXLForFrameSelection(egrt::IOXLHandler* handler, egrt::COXLFile* file, int first,
                                          int count) {
    return WriteOXLFrames(handler, file, first, count);
}

bool CPicLayer::WriteOXLFrames(egrt::IOXLHandler* handler, egrt::COXLFile* file, int first, int count) {
    bool result = true;
    try {
        egrt::COXColor color;
        egrt::COXReal alpha;
        ConvertSRGBtoOXLColor(m_color, color, alpha);
        int parentIndex = -1;
        if (m_pParentLayer) {
            const CPicPage* page = Page();
            parentIndex = page ? page->GetLayerIndex(m_pParentLayer) : -1;
            if (parentIndex < 0)
                parentIndex = page ? page->GetNumLayers() : 0;
        }
        const int type = m_kind == kFolder ? 1 : m_kind == kMask ? 2 : m_kind == kGuide ? 3 : 0;
        const int animation =
            m_animationType == kTweenLayer || m_animationType == kPoseLayer ? m_animationType : 0;
        const std::string locations =
            m_poseLocations.empty()
                ? std::string()
                : OXLUtilities::IntArrayToString(m_poseLocations.data(), int(m_poseLocations.size()));
        LogHandlerResult(handler->startDOMLayer(ConvertCStringToUTF8(m_name).c_str(), color, alpha,
                                                parentIndex, m_autoNamed != 0, type, animation, !m_hidden,
                                                m_locked != 0, m_outlineMode != 0, m_current != 0,
                                                m_heightMultiplier, m_rowHeight, m_folderOpen != 0,
                                                locations.empty() ? nullptr : locations.c_str(),
                                                m_current != 0, m_outlineMode != 0),
                         "WriteOXL");
        if (!IsFolder()) {
            LogHandlerResult(handler->startProperty(egrt::kPropertyFrames), "WriteOXL");
            CZadozuApp* app = GetZadozuApp();
            if (app && app->m_exchangeMode >= 1) {
                // Exchanging with an external editor or exporting a selection: one keyframe.
                CZadozuView* view = app->GetActiveZadozuView();
                CPicFrame* frame = nullptr;
                if (view)
                    frame = app->m_currentFrameOnly ? FindFrame(view->m_currentFrame) : FirstFrameInTime();
                if (frame) {
                    const bool only = app->m_currentFrameOnly;
                    app->m_currentFrameOnly = false;
                    result = frame->WriteOXL(handler, file) != 0;
                    app->m_currentFrameOnly = only;
                }
            } else {
                CPicFrame* frame = count < 0 ? FirstFrameInTime() : FindFrame(first);
                for (; frame; frame = NextFrameInTime(frame)) {
                    if (count >= 0 && frame->FrameNum() > first + count - 1)
                        break;
                    result = frame->WriteOXL(handler, file) != 0;
                    if (!result)
                        break;
                }
            }
            LogHandlerResult(handler->endProperty(egrt::kPropertyFrames), "WriteOXL");
        }
        LogHandlerResult(handler->endDOMLayer(), "WriteOXL");
    } catch (CException* e) {
        e->Delete();
        return false;
    } catch (...) {
        return false;
    }
    m_oxbHelper.GenerateOXB(OwnerDoc());
    return result;
}

int CPicLayer::ReadOXL(const char* name, const egrt::COXColor& color, const egrt::COXReal& alpha,
                       int parentIndex, bool autoNamed, int type, int animationType, bool visible,
                       bool locked, bool outline, bool current, const egrt::COXReal& heightMultiplier,
                       const egrt::COXReal& rowHeight, bool open, const char* poseLocations, bool current2,
                       bool outline2) {
    if (name)
        UTF8ToCString(m_name, name);
    ConvertOXLColortoSRGB(color, alpha, m_color);
    m_autoNamed = autoNamed;
    static const int kKinds[] = {kNormal, kFolder, kMask, kGuide};
    if (type >= 0 && type <= 3)
        m_kind = kKinds[type];
    if (animationType >= kNoAnimation && animationType <= kPoseLayer)
        m_animationType = animationType;
    m_hidden = !visible;
    m_locked = locked;
    m_outlineMode = outline;
    m_current = current;
    m_heightMultiplier = int(heightMultiplier.value);
    m_rowHeight = int(rowHeight.value);
    m_folderOpen = open;
    m_current = current2;
    m_outlineMode = outline2;
    m_oxlParentIndex = parentIndex;
    if (poseLocations && *poseLocations)
        for (int location : OXLUtilities::StringToIntArray(poseLocations))
            m_poseLocations.push_back(location);
    return 1;
}

int CPicLayer::ReadOXL2() {
    if (m_oxlParentIndex >= 0) {
        CPicPage* page = Page();
        CPicLayer* parent = page ? page->GetLayerFromIndex(m_oxlParentIndex) : nullptr;
        if (parent && parent != m_pParentLayer && CanHaveParent(parent))
            SetParentLayerFromRecord(parent);
        m_oxlParentIndex = -1;
    }
    if (m_zeroLengthFrames)
        RemoveZeroLengthFrames();
    // FIXME: a single armature pose takes the layer's pose locations over once poses keep them.
    return 1;
}

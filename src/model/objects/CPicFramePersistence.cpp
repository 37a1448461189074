#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "imported/coretypes/CString.h"
#include "model/document/CZadozuDoc.h"
#include "model/media/CMediaSound.h"
#include "model/objects/CPicFrame.h"
#include "model/objects/VersionedString.h"
#include "package/client/IOXLHandler.h"
#include "package/client/QRNError.h"
#include "raster/Geometry.h"
#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <cstdint>
#include <string>

const int CPicFrame::verArray[9][2] = {{21, 5}, {22, 6},  {23, 7},  {24, 8}, {25, 9},
                                       {26, 9}, {27, 10}, {28, 10}, {29, 10}};

// The kind the morph and hint references are asked for: no other class derives from it, so the
// archive refuses any reference but null, and a record naming this class itself is refused too.
class CNotYetStoredObject : public CObject {
    DECLARE_SERIAL(CNotYetStoredObject)
public:
    void Serialize(CArchive&) override { AfxThrowArchiveException(3); }
};
IMPLEMENT_SERIAL(CNotYetStoredObject, CObject, 1)

namespace {

constexpr uint32_t kNoOutPoint = 0x3FFFFFFF;
constexpr uint64_t kEnvelopePointBytes = 8;
constexpr uint64_t kEasePointBytes = 6 * 8;
constexpr uint64_t kMatrixBytes = 7 * 4;

// A count read from the archive that must be covered by the bytes still to come.
int32_t ReadCheckedCount(CArchive& ar, uint64_t bytesPerEntry) {
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(3);
    ar.CheckAvailable(uint64_t(count) * bytesPerEntry);
    return count;
}

void ReadNullReference(CArchive& ar) {
    ar.ReadObject(RUNTIME_CLASS(CNotYetStoredObject));
}

void LogHandlerResult(xqrn::QRNError* error, const char* operation) {
    LogOXLErrorToStdOutFunction(2, " in OXL writer", error, "ObjectStore/PICFRAME", __LINE__, operation,
                                nullptr);
}

} // namespace

const CustomEase* CPicFrame::GetCustomEase(int slot) const {
    if (!m_pEases || slot < 0 || slot >= kEaseSlots)
        return nullptr;
    return &(*m_pEases)[size_t(slot)];
}

void CPicFrame::SetCustomEaseLiteral(int slot, const CustomEase& curve) {
    if (slot < 0 || slot >= kEaseSlots)
        return;
    if (!m_pEases)
        m_pEases = std::make_unique<std::array<CustomEase, kEaseSlots>>();
    (*m_pEases)[size_t(slot)] = curve;
}

int CPicFrame::GetVersionForStore(const CArchive& ar) const {
    return VersionForFormat(verArray, 9, kNewestFrameVersion, ar);
}

void CPicFrame::SerializeCString(CArchive& ar, int version, CString& text) {
    SerializeVersionedCString(ar, version, text, m_UnicodeOXAVersion, kNewestFrameVersion);
}

void CPicFrame::Serialize(CArchive& ar) {
    CPicShape::Serialize(ar);
    CArchive& own = m_oxbHelper.GetArchive() ? *m_oxbHelper.GetArchive() : ar;
    if (own.IsStoring())
        StoreRecord(ar, own);
    else
        LoadRecord(ar, own);
}

void CPicFrame::StoreRecord(CArchive& ar, CArchive& own) {
    const int version = GetVersionForStore(ar);
    own << uint8_t(version) << uint16_t(m_duration) << uint16_t(m_keyMode)
        << uint16_t(int16_t(m_acceleration));

    const CSoundFrameData* sound = HasSound() ? m_pSoundData.get() : nullptr;
    if (sound)
        m_pSoundData->soundID = sound->sound->GetMediaID();
    own << uint16_t(sound ? sound->soundID : 0);
    // The envelope has room for eight points; more are never written.
    const int points = sound ? std::min<int>(sound->envelope.count, SoundEnvelope::kMaxPoints) : 0;
    own << uint16_t(points);
    for (int i = 0; i < points; ++i) {
        const SoundEnvelope::Point& p = sound->envelope.points[i];
        own << p.mark << p.level0 << p.level1;
    }
    if (sound)
        own << uint16_t(sound->loops) << uint8_t(sound->syncMode) << uint32_t(sound->inPoint44)
            << uint32_t(sound->outPoint44) << uint16_t(sound->zoomLevel);
    else
        own << uint16_t(1) << uint8_t(0) << uint32_t(0) << kNoOutPoint << uint16_t(0xFFFF);

    SerializeCString(own, version, m_name);
    SerializeActions(own, m_oxbHelper.GetArchive() != nullptr);
    own << int32_t(m_rotationDirection) << int32_t(m_rotationLoops) << int32_t(m_labelType);
    // FIXME: shape tweens keep no morph shape or hints yet; both are written as none.
    own.WriteObject(nullptr);
    own << int32_t(m_morphType);
    own.WriteObject(nullptr);
    CString spare;
    SerializeCString(own, version, spare);
    own << int32_t(1) << int32_t(sound ? sound->effect : 0);
    if (version >= 22)
        own << int32_t(m_bookmark);
    if (version >= 24) {
        bool custom = false;
        if (m_pEases)
            for (const CustomEase& curve : *m_pEases)
                custom = custom || !curve.IsDefault();
        m_hasCustomEase = custom ? 1 : 0;
        own << int32_t(m_useSingleEaseCurve) << int32_t(m_hasCustomEase);
        if (custom)
            for (const CustomEase& curve : *m_pEases) {
                own << int32_t(curve.points.size());
                for (const CustomEase::Point& p : curve.points)
                    own << p.inX << p.inY << p.anchorX << p.anchorY << p.outX << p.outY;
            }
    }
    // FIXME: armature poses cache no matrices yet; a pose record holds no arrays.
    if (version >= 29 && IsIKPose())
        own << int32_t(0);
}

void CPicFrame::LoadRecord(CArchive& ar, CArchive& own) {
    uint8_t version = 0;
    own >> version;
    if (version > kNewestFrameVersion)
        AfxThrowArchiveException(3);
    // FIXME: versions 4 to 18 carry the legacy action records, which no reader knows yet.
    if (version >= 4 && version <= 18)
        AfxThrowArchiveException(3);
    uint16_t duration = 0;
    own >> duration;
    m_duration = duration;
    uint32_t keyMode = 0;
    if (version <= 2) {
        uint8_t low = 0;
        own >> low;
        keyMode = low;
    } else {
        uint16_t low = 0;
        own >> low;
        keyMode = low;
    }
    SetKeyModeLiteral((m_keyMode & ~0xFFFFu) | keyMode);
    if (version >= 2) {
        uint16_t acceleration = 0;
        own >> acceleration;
        ApplyStoredAcceleration(int8_t(acceleration & 0xFF));
    }
    CMediaSound* sound = nullptr;
    if (version >= 5) {
        uint16_t id = 0;
        own >> id;
        const CZadozuDoc* doc = dynamic_cast<const CZadozuDoc*>(ar.m_pDocument);
        sound = id && doc ? doc->FindSound(id) : nullptr;
        DeallocateSoundData();
        if (sound) {
            AllocateSoundData();
            m_pSoundData->sound = sound;
            m_pSoundData->soundID = id;
            sound->AddRef();
        }
    }
    LoadSoundFields(own, version, sound);
    if (version >= 9)
        SerializeCString(own, version, m_name);
    if (version >= 19)
        SerializeActions(own, m_oxbHelper.GetArchive() != nullptr);
    if (version >= 11) {
        int32_t direction = 0, loops = 0;
        own >> direction >> loops;
        m_rotationDirection = uint8_t(direction);
        m_rotationLoops = uint16_t(loops);
    }
    if (version >= 12) {
        int32_t type = 0;
        own >> type;
        m_labelType = type >= 2 ? uint8_t(kLabelComment) : uint8_t(type);
    }
    if (version >= 13)
        ReadNullReference(own);
    if (version >= 14) {
        int32_t morph = 0;
        own >> morph;
        m_morphType = uint8_t(morph);
    }
    if (version >= 15)
        ReadNullReference(own);
    if (version >= 16) {
        CString spare;
        SerializeCString(own, version, spare);
    }
    if (version >= 20) {
        int32_t spare = 0;
        own >> spare;
    }
    if (version >= 21) {
        int32_t effect = 0;
        own >> effect;
        if (HasSound())
            m_pSoundData->effect = effect;
    }
    if (version >= 22) {
        int32_t bookmark = 0;
        own >> bookmark;
        m_bookmark = bookmark != 0 ? 1 : 0;
    }
    if (version >= 24)
        LoadCustomEases(own);
    // FIXME: motion objects are not built; no frame read here is one, so fields 27 and 28 never occur.
    if (version >= 29 && IsIKPose()) {
        const int32_t arrays = ReadCheckedCount(own, 0);
        const uint64_t perArray = uint64_t(m_duration) * kMatrixBytes;
        for (int32_t i = 0; i < arrays; ++i) {
            own.CheckAvailable(perArray);
            // FIXME: the pose data that keeps these matrices is not built; they are read and dropped.
            for (int32_t f = 0; f < m_duration; ++f) {
                MATRIX m;
                own >> m;
            }
        }
    }
}

void CPicFrame::LoadSoundFields(CArchive& own, int version, CMediaSound* sound) {
    if (version >= 6) {
        const int32_t count = [&] {
            uint16_t n = 0;
            own >> n;
            own.CheckAvailable(uint64_t(n) * kEnvelopePointBytes);
            return int32_t(n);
        }();
        SoundEnvelope envelope;
        for (int32_t i = 0; i < count; ++i) {
            SoundEnvelope::Point p;
            own >> p.mark >> p.level0 >> p.level1;
            if (i < SoundEnvelope::kMaxPoints)
                envelope.points[i] = p;
        }
        envelope.count = std::min<int32_t>(count, SoundEnvelope::kMaxPoints);
        if (sound) {
            m_pSoundData->envelope = envelope;
            if (count > SoundEnvelope::kMaxPoints)
                if (auto* doc = dynamic_cast<CZadozuDoc*>(own.m_pDocument))
                    doc->WriteMessageToLog(CString(("A sound envelope of " + std::to_string(count) +
                                                    " points was cut to its first eight")
                                                       .c_str()),
                                           0, 1);
        }
    }
    if (version >= 7) {
        uint16_t loops = 0;
        uint8_t sync = 0;
        uint32_t in = 0, out = 0;
        own >> loops >> sync >> in >> out;
        if (sound) {
            if (int32_t(out) < int32_t(in) || int32_t(in) < 0 || int32_t(out) < 0) {
                in = 0;
                out = kNoOutPoint;
            }
            m_pSoundData->loops = loops;
            m_pSoundData->syncMode = sync;
            m_pSoundData->inPoint44 = int32_t(in);
            m_pSoundData->outPoint44 = int32_t(out);
        }
    }
    if (version >= 8) {
        uint16_t zoom = 0;
        own >> zoom;
        if (sound)
            m_pSoundData->zoomLevel = int16_t(zoom);
    }
}

void CPicFrame::LoadCustomEases(CArchive& own) {
    int32_t single = 0, custom = 0;
    own >> single >> custom;
    m_useSingleEaseCurve = single != 0 ? 1 : 0;
    m_hasCustomEase = custom != 0 ? 1 : 0;
    if (!m_hasCustomEase)
        return;
    // Only a classic motion tween eases; a custom ease elsewhere is read and dropped.
    const bool keep = GetTweenType() == kTweenMotion;
    if (!keep) {
        m_pEases.reset();
        m_hasCustomEase = 0;
        m_useSingleEaseCurve = 1;
    }
    for (int slot = 0; slot < kEaseSlots; ++slot) {
        CustomEase curve;
        const int32_t count = ReadCheckedCount(own, kEasePointBytes);
        for (int32_t i = 0; i < count; ++i) {
            CustomEase::Point p;
            own >> p.inX >> p.inY >> p.anchorX >> p.anchorY >> p.outX >> p.outY;
            curve.points.push_back(p);
        }
        if (!keep)
            continue;
        if (curve.IsDefault())
            curve.Reset();
        SetCustomEaseLiteral(slot, curve);
    }
}

bool WriteOXLCustomEase(egrt::IOXLHandler* handler, const CustomEase& curve,
                        egrt::COQCustomEaseTarget target) {
    if (curve.points.empty())
        return true;
    try {
        LogHandlerResult(handler->startCustomEase(target), "WriteOXLCustomEase");
        const size_t last = curve.points.size() - 1;
        for (size_t i = 0; i <= last; ++i) {
            const CustomEase::Point& p = curve.points[i];
            if (i > 0)
                LogHandlerResult(handler->addPoint(p.inX, p.inY), "WriteOXLCustomEase");
            LogHandlerResult(handler->addPoint(p.anchorX, p.anchorY), "WriteOXLCustomEase");
            if (i != last)
                LogHandlerResult(handler->addPoint(p.outX, p.outY), "WriteOXLCustomEase");
        }
        LogHandlerResult(handler->endCustomEase(), "WriteOXLCustomEase");
    } catch (...) {
        return false;
    }
    return true;
}

void CPicFrame::ApplyStoredAcceleration(int value) {
    m_acceleration = int8_t(value);
    if (m_acceleration == 0 || GetTweenType() != kTweenMotion)
        return;
    m_hasCustomEase = 0;
    m_useSingleEaseCurve = 1;
    if (m_pEases)
        (*m_pEases)[egrt::kEaseAll].Reset();
}

void CPicFrame::FillOXLAttributes(egrt::COQFrameAttributes& attrs) {
    attrs.index = uint32_t(FrameNum());
    attrs.duration = uint32_t(m_duration);
    attrs.name = ConvertCStringToUTF8(m_name);
    if (m_bookmark)
        attrs.labelType = egrt::kLabelAnchor;
    else if (HasLabel())
        attrs.labelType = m_labelType == kLabelComment ? egrt::kLabelComment : egrt::kLabelName;
    const int type = GetTweenType();
    attrs.tweenType = type >= kTweenMotion && type <= kTweenPose ? type : 0;
    attrs.motionTweenScale = (m_keyMode & kScale) != 0;
    if (type == kTweenMotion || type == kTweenMotionObject) {
        if (!(m_keyMode & kRotate))
            attrs.motionTweenRotate = egrt::kRotateNone;
        else if (m_rotationDirection == 1)
            attrs.motionTweenRotate = egrt::kRotateClockwise;
        else if (m_rotationDirection == 2)
            attrs.motionTweenRotate = egrt::kRotateCounterClockwise;
        attrs.motionTweenRotateTimes = m_rotationLoops;
        attrs.motionTweenOrientToPath = (m_keyMode & kOrientToPath) != 0;
        attrs.motionTweenSync = (m_keyMode & kSyncSymbols) != 0;
        attrs.motionTweenSnap = (m_keyMode & kSnapToGuide) != 0;
    }
    attrs.shapeTweenBlend = m_morphType == 1 ? 1 : 0;
    attrs.hasCustomEase = m_hasCustomEase != 0;
    attrs.useSingleEaseCurve = m_useSingleEaseCurve != 0;
    attrs.bookmark = m_bookmark != 0;
    attrs.keyMode = m_keyMode;
    attrs.acceleration = m_acceleration;
    if (HasSound()) {
        const CSoundFrameData& sound = *m_pSoundData;
        attrs.soundEffect = sound.effect;
        CString path;
        if (sound.sound->GetLibraryPath(path))
            attrs.soundName = ConvertCStringToUTF8(path);
        attrs.soundSync = sound.syncMode >= kSyncStart && sound.syncMode <= kSyncStream ? sound.syncMode : 0;
        attrs.soundLoopMode = sound.loops == 32767 ? 1 : 0;
        attrs.soundLoop = uint32_t(sound.loops);
        attrs.inPoint44 = uint32_t(sound.inPoint44);
        attrs.outPoint44 = uint32_t(sound.outPoint44);
        attrs.soundZoomLevel = sound.zoomLevel;
    }
    attrs.isIKPose = IsIKPose();
}

int CPicFrame::WriteOXL(egrt::IOXLHandler* handler, egrt::COXLFile* file) {
    // FIXME: the sound's library item joins the document's symbol dependency cache once that
    // cache exists.
    egrt::COQFrameAttributes attrs;
    FillOXLAttributes(attrs);
    LogHandlerResult(handler->startDOMFrame(attrs), "WriteOXL");
    WriteOXLQuillscript(handler, file);
    if (HasSound() && m_pSoundData->envelope.count >= 1 &&
        m_pSoundData->envelope.count <= SoundEnvelope::kMaxPoints) {
        LogHandlerResult(handler->startSoundEnvelope(), "WriteOXL");
        for (int i = 0; i < m_pSoundData->envelope.count; ++i) {
            const SoundEnvelope::Point& p = m_pSoundData->envelope.points[i];
            LogHandlerResult(handler->addSoundEnvelopePoint({uint32_t(p.mark), p.level0, p.level1}), "WriteOXL");
        }
        LogHandlerResult(handler->endSoundEnvelope(), "WriteOXL");
    }
    if (m_hasCustomEase && m_pEases) {
        LogHandlerResult(handler->startProperty(egrt::kPropertyCustomEases), "WriteOXL");
        const int first = m_useSingleEaseCurve ? egrt::kEaseAll : egrt::kEasePosition;
        const int last = m_useSingleEaseCurve ? egrt::kEaseAll : egrt::kEaseFilters;
        for (int slot = first; slot <= last; ++slot)
            if (!WriteOXLCustomEase(handler, (*m_pEases)[size_t(slot)], egrt::COQCustomEaseTarget(slot)))
                throw 1;
        LogHandlerResult(handler->endProperty(egrt::kPropertyCustomEases), "WriteOXL");
    }
    // FIXME: shape tweens keep no morph shape or hints, and armature poses no pose data, yet;
    // their properties are written once they exist.
    int result = 1;
    LogHandlerResult(handler->startProperty(egrt::kPropertyElements), "WriteOXL");
    if (HasEdges()) {
        egrt::COQElementAttrs own;
        WriteOXLFlags(own);
        WriteOXLRawShape(handler, false, own.locked, own.selected, own.background, false, "",
                         GetDrawingObjectKind() == 1);
    }
    for (CPicObj* child = GetLastChild(); child; child = child->GetPrev()) {
        result = child->WriteOXL(handler) ? 1 : 0;
        if (!result)
            break;
    }
    LogHandlerResult(handler->endProperty(egrt::kPropertyElements), "WriteOXL");
    LogHandlerResult(handler->endDOMFrame(), "WriteOXL");
    m_oxbHelper.GenerateOXB(OwnerDoc());
    return result;
}

int CPicFrame::ReadOXL(const egrt::COQFrameAttributes& attrs, CMediaSound* sound) {
    m_duration = int32_t(attrs.duration);
    if (!attrs.name.empty())
        UTF8ToCString(m_name, attrs.name.c_str());
    if (attrs.labelType == egrt::kLabelComment)
        m_labelType = kLabelComment;
    else if (attrs.labelType == egrt::kLabelAnchor)
        SetBookmark(true);
    else if (attrs.labelType == egrt::kLabelName)
        m_labelType = kLabelName;
    m_startFrame = int32_t(attrs.index);

    uint32_t mode = attrs.keyMode & ~0xFFu;
    if (attrs.tweenType >= kTweenMotion && attrs.tweenType <= kTweenPose)
        mode |= uint32_t(attrs.tweenType);
    mode = attrs.motionTweenScale ? mode | kScale : mode & ~uint32_t(kScale);
    switch (attrs.motionTweenRotate) {
    case egrt::kRotateClockwise:
        m_rotationDirection = 1;
        break;
    case egrt::kRotateCounterClockwise:
        m_rotationDirection = 2;
        break;
    case egrt::kRotateNone:
        mode &= ~uint32_t(kRotate);
        m_rotationDirection = 0;
        break;
    default:
        m_rotationDirection = 0;
        break;
    }
    const auto flag = [&mode](uint32_t bit, bool on) { mode = on ? mode | bit : mode & ~bit; };
    flag(kOrientToPath, attrs.motionTweenOrientToPath);
    flag(kSyncSymbols, attrs.motionTweenSync);
    flag(kSnapToGuide, attrs.motionTweenSnap);
    if (attrs.isIKPose)
        m_keyMode |= kTweenPose;
    SetKeyMode(mode);
    // FIXME: pose locations and motion data are taken once armature poses and motion objects exist.

    m_rotationLoops = uint16_t(int(attrs.motionTweenRotateTimes.value));
    if (attrs.shapeTweenBlend == 0 || attrs.shapeTweenBlend == 1)
        m_morphType = uint8_t(attrs.shapeTweenBlend);
    m_bookmark = attrs.bookmark ? 1 : 0;
    const int acceleration = int(attrs.acceleration.value);
    if (IsTween() && acceleration != 0)
        ApplyStoredAcceleration(acceleration);
    m_hasCustomEase = attrs.hasCustomEase ? 1 : 0;
    m_useSingleEaseCurve = attrs.useSingleEaseCurve ? 1 : 0;

    if (sound) {
        DeallocateSoundData();
        AllocateSoundData();
        m_pSoundData->sound = sound;
        m_pSoundData->soundID = sound->GetMediaID();
        sound->AddRef();
        m_pSoundData->effect = attrs.soundEffect;
        if (attrs.soundSync >= kSyncEvent && attrs.soundSync <= kSyncStream)
            m_pSoundData->syncMode = attrs.soundSync;
        m_pSoundData->loops = int32_t(attrs.soundLoop);
        m_pSoundData->inPoint44 = int32_t(attrs.inPoint44);
        m_pSoundData->outPoint44 = int32_t(attrs.outPoint44);
        m_pSoundData->zoomLevel = attrs.soundZoomLevel;
    }
    return 1;
}

int CPicFrame::ReadOXL2(const char16_t*) {
    // Motion objects are not built; no frame takes a motion description yet.
    return 1;
}

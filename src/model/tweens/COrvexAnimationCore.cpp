#include "model/tweens/COrvexAnimationCore.h"

#include "motion/animation-core/AnimationMaths.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/CubicBezierProperty.h"
#include "motion/animation-core/MotionXMLUtilities.h"
#include "motion/animation-core/NumericConversions.h"

#include <xercesc/dom/DOMElement.hpp>

#include <cmath>
#include <limits>
#include <string_view>

namespace OrvexMotion {

using AnimationCore::Utilities::FloatingPointCompare;
using AnimationCore::Utilities::FloatingPointSign;

namespace {

constexpr char16_t kBasicMotion[] = u"Basic_Motion";
constexpr char16_t kTransformation[] = u"Transformation";
constexpr char16_t kColors[] = u"Colors";
constexpr char16_t kFilters[] = u"Filters";

constexpr double kMaxPlanarPosition = 5760.0; // [pixels]
constexpr double kMaxDepthPosition = 10000.0; // [pixels]
constexpr double kMaxSkew = 360.0;            // [degrees]
constexpr double kMaxScale = 7200.0;          // [percent]

// Colour transform ids that older documents wrote, and what they are called now.
struct ColorXformRename {
    std::u16string_view older;
    const char16_t* current;
};
constexpr ColorXformRename kColorXformRenames[] = {
    {u"Alpha_Color", u"Alpha_ColorXform"},
    {u"Brightness_Color", u"Brightness_ColorXform"},
    {u"Tint_Color", u"Tint_ColorXform"},
    {u"Advanced_Color", u"Advanced_ColorXform"},
};

void SetRange(AnimationCore::Properties::CubicBezierProperty* p, double limit) {
    if (p == nullptr)
        return;
    p->SetValidMinValue(-limit);
    p->SetValidMaxValue(limit);
}

} // namespace

COrvexAnimationCore::COrvexAnimationCore() : m_propertyFactory(std::make_unique<COrvexPropertyFactory>()) {
    SetPropertyFactory(m_propertyFactory.get());
    m_spatialPathManager.SetAnimationCore(this);
}

COrvexAnimationCore::~COrvexAnimationCore() {
    DetachSpatialProperties();
    ClearCachedProperties();
}

void COrvexAnimationCore::ClearCachedProperties() {
    m_xProperty = m_yProperty = m_zProperty = nullptr;
    m_rotationXProperty = m_rotationYProperty = m_rotationZProperty = nullptr;
    m_skewXProperty = m_skewYProperty = m_scaleXProperty = m_scaleYProperty = nullptr;
}

void COrvexAnimationCore::AttachSpatialProperties() {
    BezierProperty* x = GetXProperty();
    BezierProperty* y = GetYProperty();
    if (x == nullptr || y == nullptr)
        return;
    x->SetSupportsRovingKeyframes(true);
    y->SetSupportsRovingKeyframes(true);
    m_spatialPathManager.SetXProperty(x);
    m_spatialPathManager.SetYProperty(y);
    if (BezierProperty* z = Has3DProperties() ? GetZProperty() : nullptr) {
        z->SetSupportsRovingKeyframes(true);
        m_spatialPathManager.SetZProperty(z);
    }
}

void COrvexAnimationCore::DetachSpatialProperties() {
    m_spatialPathManager.SetXProperty(nullptr);
    m_spatialPathManager.SetYProperty(nullptr);
    m_spatialPathManager.SetZProperty(nullptr);
}

void COrvexAnimationCore::InitializePropertyTree() {
    ClearCachedProperties();
    Container& head = GetHeadContainer();
    if (Container* motion = head.AddPropertyContainer(kBasicMotion)) {
        const bool x = motion->AddProperty(u"Motion_X", u"");
        const bool y = motion->AddProperty(u"Motion_Y", u"");
        const bool rotation = motion->AddProperty(u"Rotation_Z", u"");
        if (x && y && rotation) {
            SetBasicMotionMinMaxValues();
            AttachSpatialProperties();
        }
    }
    if (Container* transform = head.AddPropertyContainer(kTransformation)) {
        const bool skewX = transform->AddProperty(u"Skew_X", u"");
        const bool skewY = transform->AddProperty(u"Skew_Y", u"");
        const bool scaleX = transform->AddProperty(u"Scale_X", u"");
        const bool scaleY = transform->AddProperty(u"Scale_Y", u"");
        if (skewX && skewY && scaleX && scaleY)
            SetTransformMinMaxValues();
    }
    head.AddPropertyContainer(kColors);
    head.AddPropertyContainer(kFilters);
    ResetAllProperties(false);
}

bool COrvexAnimationCore::Has3DProperties() const {
    const Container* motion = GetHeadContainer().GetFirstContainerWithId(kBasicMotion);
    return motion != nullptr && motion->PropertyExists(u"Motion_Z") &&
           motion->PropertyExists(u"Rotation_X") && motion->PropertyExists(u"Rotation_Y");
}

bool COrvexAnimationCore::Add3DProperties() {
    if (Has3DProperties())
        return false;
    Container* motion = GetHeadContainer().GetFirstContainerWithId(kBasicMotion);
    if (motion == nullptr)
        return false;
    const bool z = motion->AddPropertyAfterId(u"Motion_Z", u"Motion_Y", u"");
    const bool rotationX = z && motion->AddPropertyAfterId(u"Rotation_X", u"Motion_Z", u"");
    const bool rotationY = rotationX && motion->AddPropertyAfterId(u"Rotation_Y", u"Rotation_X", u"");
    BezierProperty* zProperty = rotationY ? GetZProperty() : nullptr;
    if (zProperty == nullptr) {
        Remove3DProperties();
        return false;
    }
    zProperty->SetSupportsRovingKeyframes(true);
    SetRange(zProperty, kMaxDepthPosition);
    m_spatialPathManager.SetZProperty(zProperty);
    ResetZ();
    ResetRotationX(true);
    ResetRotationY(true);
    SyncZPropertyToXYProperties();
    return true;
}

bool COrvexAnimationCore::Remove3DProperties() {
    Container* motion = GetHeadContainer().GetFirstContainerWithId(kBasicMotion);
    if (motion == nullptr)
        return false;
    m_spatialPathManager.SetZProperty(nullptr);
    m_zProperty = m_rotationXProperty = m_rotationYProperty = nullptr;
    motion->RemoveProperty(u"Motion_Z");
    motion->RemoveProperty(u"Rotation_X");
    motion->RemoveProperty(u"Rotation_Y");
    return true;
}

void COrvexAnimationCore::SetBasicMotionMinMaxValues() {
    SetRange(GetXProperty(), kMaxPlanarPosition);
    SetRange(GetYProperty(), kMaxPlanarPosition);
    SetRange(GetZProperty(), kMaxDepthPosition);
}

void COrvexAnimationCore::SetTransformMinMaxValues() {
    SetRange(GetSkewXProperty(), kMaxSkew);
    SetRange(GetSkewYProperty(), kMaxSkew);
    SetRange(GetScaleXProperty(), kMaxScale);
    SetRange(GetScaleYProperty(), kMaxScale);
}

void COrvexAnimationCore::SetAllPropertyMinMaxValues() {
    SetBasicMotionMinMaxValues();
    SetTransformMinMaxValues();
    if (HasFilters()) {
        using Installer = void (COrvexAnimationCore::*)(std::uint32_t);
        struct FilterRanges {
            std::u16string_view id;
            Installer install;
        };
        static constexpr FilterRanges kFilterRanges[] = {
            {u"DropShadow_Filter", &COrvexAnimationCore::SetDropShadowFilterMinMaxValues},
            {u"Blur_Filter", &COrvexAnimationCore::SetBlurFilterMinMaxValues},
            {u"Glow_Filter", &COrvexAnimationCore::SetGlowFilterMinMaxValues},
            {u"Bevel_Filter", &COrvexAnimationCore::SetBevelFilterMinMaxValues},
            {u"GradientGlow_Filter", &COrvexAnimationCore::SetGradientGlowFilterMinMaxValues},
            {u"GradientBevel_Filter", &COrvexAnimationCore::SetGradientBevelFilterMinMaxValues},
            {u"AdjustColor_Filter", &COrvexAnimationCore::SetAdjustColorFilterMinMaxValues},
        };
        const std::uint32_t count = GetTotalFilters();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::u16string id = GetFilterChildContainerConst(i)->GetId();
            for (const FilterRanges& f : kFilterRanges)
                if (f.id == id)
                    (this->*f.install)(i);
        }
    }
    if (HasActiveColorTransform()) {
        SetAlphaMinMaxValue();
        SetBrightnessMinMaxValue();
        SetTintMinMaxValues();
        SetAdvancedColorMinMaxValues();
    }
}

void COrvexAnimationCore::ResetAllProperties(bool keepStartValues) {
    ResetX();
    ResetY();
    if (Has3DProperties()) {
        ResetZ();
        ResetRotationX(keepStartValues);
        ResetRotationY(keepStartValues);
    }
    ResetRotationZ(keepStartValues);
    ResetSkewX(keepStartValues);
    ResetSkewY(keepStartValues);
    ResetScaleX(keepStartValues);
    ResetScaleY(keepStartValues);
    ResetAllFilters();
    ResetColorTransform(false, nullptr);
}

void COrvexAnimationCore::ReverseAllProperties() {
    ReverseMotionPath();
    const bool threeD = Has3DProperties();
    for (BezierProperty* p : {GetRotationZProperty(), threeD ? GetRotationXProperty() : nullptr,
                              threeD ? GetRotationYProperty() : nullptr, GetSkewXProperty(),
                              GetSkewYProperty(), GetScaleXProperty(), GetScaleYProperty()})
        if (p != nullptr)
            p->ReverseKeyframes();
    if (Container* filters = GetFiltersContainer())
        filters->ReverseKeyframes(true, false);
    if (Container* colors = GetColorContainer())
        colors->ReverseKeyframes(true, false);
}

void COrvexAnimationCore::SetDuration(const Time& duration, bool scaleKeyframes) {
    CAnimationCore::SetDuration(duration, scaleKeyframes);
    if (m_orientToPath)
        CalculateRotationForOrientToPath();
}

bool COrvexAnimationCore::SetFrameRate(double framesPerSecond) {
    if (!(framesPerSecond > 1e-8))
        return false;
    const std::uint32_t scale = AnimationCore::Utilities::SaturateToUInt32(framesPerSecond * 1000.0);
    // A rate below a thousandth of a frame per second has no time scale.
    if (scale == 0 || scale == GetTimeScale())
        return false;
    SetTimeScale(scale);
    return true;
}

void COrvexAnimationCore::SetLanguageId(const std::u16string& languageId) {
    m_languageId = languageId;
}

bool COrvexAnimationCore::GetOptimalXFormPointOffsets(double& x, double& y, double& z) const {
    if (!m_hasXformPtOffsets)
        return false;
    x = m_xformPtXOffsetPct;
    y = m_xformPtYOffsetPct;
    z = m_xformPtZOffsetPixels;
    return true;
}

void COrvexAnimationCore::SetOptimalXFormPointOffsets(double x, double y, double z) {
    m_xformPtXOffsetPct = x;
    m_xformPtYOffsetPct = y;
    m_xformPtZOffsetPixels = z;
    m_hasXformPtOffsets = true;
}

bool COrvexAnimationCore::SetXmlDescription(const std::u16string& text, bool applyTimeScale) {
    ClearCachedProperties();
    if (!AnimationCore::Utilities::StringIsValidMotionXML(text))
        return false;
    m_spatialPathManager.SetBatchMode(true);
    DetachSpatialProperties();
    m_orientToPath = false;
    const bool loaded = CAnimationCore::SetXmlDescription(text, applyTimeScale);
    m_spatialPathManager.SetBatchMode(false);
    if (!loaded)
        return false;
    AttachSpatialProperties();
    RecalcRovingKeyframeTimes();
    return true;
}

void COrvexAnimationCore::WriteXmlMetadata(AnimationCore::XML::CAnimCoreXmlWriter& writer,
                                           xercesc::DOMElement* element) const {
    if (element == nullptr)
        return;
    if (xercesc::DOMElement* names = writer.CreateElement(u"names")) {
        if (xercesc::DOMElement* name = writer.CreateElement(u"name")) {
            writer.SetElementAttribute(name, u"langID", m_languageId);
            writer.SetElementAttribute(name, u"value", GetName());
            names->appendChild(name);
        }
        element->appendChild(names);
    }
    if (xercesc::DOMElement* settings = writer.CreateElement(u"Settings")) {
        writer.SetElementAttribute(settings, u"orientToPath", m_orientToPath);
        if (m_hasXformPtOffsets) {
            writer.SetElementAttribute(settings, u"xformPtXOffsetPct", m_xformPtXOffsetPct);
            writer.SetElementAttribute(settings, u"xformPtYOffsetPct", m_xformPtYOffsetPct);
            writer.SetElementAttribute(settings, u"xformPtZOffsetPixels", m_xformPtZOffsetPixels);
        }
        element->appendChild(settings);
    }
}

void COrvexAnimationCore::ReadXmlMetadata(AnimationCore::XML::CAnimCoreXmlNode& node) {
    AnimationCore::XML::CAnimCoreXmlNode* names =
        m_languageId.empty() ? nullptr : node.GetChildNode(u"names", 0);
    if (names != nullptr) {
        const std::uint32_t count = names->GetTotalChildren(u"name");
        bool matched = false;
        std::u16string lastLanguage, lastValue;
        for (std::uint32_t i = 0; i < count && !matched; ++i) {
            AnimationCore::XML::CAnimCoreXmlNode* entry = names->GetChildNode(u"name", i);
            std::u16string language, value;
            if (entry == nullptr || !entry->GetElementAttrValue(u"langID", language))
                continue;
            entry->GetElementAttrValue(u"value", value);
            matched = language == m_languageId;
            lastLanguage = std::move(language);
            lastValue = std::move(value);
        }
        // A tween named only in other languages keeps the last of those names rather than losing it.
        if (matched || !lastLanguage.empty()) {
            m_languageId = lastLanguage;
            SetName(lastValue);
        }
    }
    if (AnimationCore::XML::CAnimCoreXmlNode* settings = node.GetChildNode(u"Settings", 0)) {
        bool orient = m_orientToPath;
        if (settings->GetElementAttrValue(u"orientToPath", orient))
            m_orientToPath = orient;
        // Text that is no number leaves its target untouched, so that stays NaN and counts as missing.
        constexpr double kUnread = std::numeric_limits<double>::quiet_NaN();
        double x = kUnread, y = kUnread, z = kUnread;
        const bool hasX = settings->GetElementAttrValue(u"xformPtXOffsetPct", x);
        const bool hasY = settings->GetElementAttrValue(u"xformPtYOffsetPct", y);
        const bool hasZ = settings->GetElementAttrValue(u"xformPtZOffsetPixels", z);
        m_hasXformPtOffsets =
            hasX && hasY && hasZ && std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
        m_xformPtXOffsetPct = m_hasXformPtOffsets ? x : 0.0;
        m_xformPtYOffsetPct = m_hasXformPtOffsets ? y : 0.0;
        m_xformPtZOffsetPixels = m_hasXformPtOffsets ? z : 0.0;
    }
}

void COrvexAnimationCore::PostSetXmlNotify() {
    // Renamed first, so that a transform loaded under an older id gets its ranges too.
    if (Container* xform = GetActiveColorXformContainer()) {
        const std::u16string id = xform->GetId();
        for (const ColorXformRename& rename : kColorXformRenames)
            if (rename.older == id)
                xform->SetId(rename.current);
    }
    SetAllPropertyMinMaxValues();
}

// Transform.

COrvexAnimationCore::BezierProperty*
COrvexAnimationCore::GetBezierPropertyHelper(const std::u16string& groupId,
                                             const std::u16string& propertyId) const {
    if (groupId.empty() || propertyId.empty())
        return nullptr;
    return dynamic_cast<BezierProperty*>(GetProperty(groupId + u"\\" + propertyId));
}

COrvexAnimationCore::BezierProperty* COrvexAnimationCore::CachedLookup(BezierProperty*& cache,
                                                                       const char16_t* groupId,
                                                                       const char16_t* propertyId) const {
    if (cache == nullptr)
        cache = GetBezierPropertyHelper(groupId, propertyId);
    return cache;
}

COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetXProperty() const {
    return CachedLookup(m_xProperty, kBasicMotion, u"Motion_X");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetYProperty() const {
    return CachedLookup(m_yProperty, kBasicMotion, u"Motion_Y");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetZProperty() const {
    return CachedLookup(m_zProperty, kBasicMotion, u"Motion_Z");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetRotationXProperty() const {
    return CachedLookup(m_rotationXProperty, kBasicMotion, u"Rotation_X");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetRotationYProperty() const {
    return CachedLookup(m_rotationYProperty, kBasicMotion, u"Rotation_Y");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetRotationZProperty() const {
    return CachedLookup(m_rotationZProperty, kBasicMotion, u"Rotation_Z");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetSkewXProperty() const {
    return CachedLookup(m_skewXProperty, kTransformation, u"Skew_X");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetSkewYProperty() const {
    return CachedLookup(m_skewYProperty, kTransformation, u"Skew_Y");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetScaleXProperty() const {
    return CachedLookup(m_scaleXProperty, kTransformation, u"Scale_X");
}
COrvexAnimationCore::BezierProperty* COrvexAnimationCore::GetScaleYProperty() const {
    return CachedLookup(m_scaleYProperty, kTransformation, u"Scale_Y");
}

void COrvexAnimationCore::ResetBezier(BezierProperty* property, double value, bool keepStartValue) {
    if (property == nullptr)
        return;
    double start = value;
    if (keepStartValue && property->GetSimpleValueAtTime(GetZeroTime(), start, false))
        value = start;
    property->Reset(value);
}

void COrvexAnimationCore::ResetX() {
    ResetBezier(GetXProperty(), 0.0, false);
}
void COrvexAnimationCore::ResetY() {
    ResetBezier(GetYProperty(), 0.0, false);
}
void COrvexAnimationCore::ResetZ() {
    ResetBezier(GetZProperty(), 0.0, false);
}
void COrvexAnimationCore::ResetRotationX(bool keepStartValue) {
    ResetBezier(GetRotationXProperty(), 0.0, keepStartValue);
}
void COrvexAnimationCore::ResetRotationY(bool keepStartValue) {
    ResetBezier(GetRotationYProperty(), 0.0, keepStartValue);
}
void COrvexAnimationCore::ResetRotationZ(bool keepStartValue) {
    ResetBezier(GetRotationZProperty(), 0.0, keepStartValue);
}
void COrvexAnimationCore::ResetSkewX(bool keepStartValue) {
    ResetBezier(GetSkewXProperty(), 0.0, keepStartValue);
}
void COrvexAnimationCore::ResetSkewY(bool keepStartValue) {
    ResetBezier(GetSkewYProperty(), 0.0, keepStartValue);
}
void COrvexAnimationCore::ResetScaleX(bool keepStartValue) {
    ResetBezier(GetScaleXProperty(), 100.0, keepStartValue);
}
void COrvexAnimationCore::ResetScaleY(bool keepStartValue) {
    ResetBezier(GetScaleYProperty(), 100.0, keepStartValue);
}

bool COrvexAnimationCore::SetBezierValue(BezierProperty* property, const Time& t, double value) {
    return property != nullptr && property->SetSimpleValueAtTime(t, value, true);
}

bool COrvexAnimationCore::SetScaleX(const Time& t, double value) {
    return SetBezierValue(GetScaleXProperty(), t, value);
}
bool COrvexAnimationCore::SetScaleY(const Time& t, double value) {
    return SetBezierValue(GetScaleYProperty(), t, value);
}
bool COrvexAnimationCore::SetSkewX(const Time& t, double value) {
    return SetBezierValue(GetSkewXProperty(), t, value);
}
bool COrvexAnimationCore::SetSkewY(const Time& t, double value) {
    return SetBezierValue(GetSkewYProperty(), t, value);
}

bool COrvexAnimationCore::GetScale(const Time& t, double& x, double& y) const {
    const BezierProperty* px = GetScaleXProperty();
    const BezierProperty* py = GetScaleYProperty();
    return px != nullptr && py != nullptr && px->GetSimpleValueAtTime(t, x, false) &&
           py->GetSimpleValueAtTime(t, y, false);
}

bool COrvexAnimationCore::GetSkew(const Time& t, double& x, double& y) const {
    const BezierProperty* px = GetSkewXProperty();
    const BezierProperty* py = GetSkewYProperty();
    return px != nullptr && py != nullptr && px->GetSimpleValueAtTime(t, x, false) &&
           py->GetSimpleValueAtTime(t, y, false);
}

bool COrvexAnimationCore::SetRotationX(const Time& t, double value) {
    return Has3DProperties() && SetBezierValue(GetRotationXProperty(), t, value);
}

bool COrvexAnimationCore::SetRotationY(const Time& t, double value) {
    return Has3DProperties() && SetBezierValue(GetRotationYProperty(), t, value);
}

bool COrvexAnimationCore::SetRotationZ(const Time& t, double value) {
    BezierProperty* rotation = GetRotationZProperty();
    if (rotation == nullptr)
        return false;
    if (!m_orientToPath)
        return SetBezierValue(rotation, t, value);
    // The path decides the shape of the curve; the author's value only shifts it.
    double current = 0.0, start = 0.0;
    if (!rotation->GetSimpleValueAtTime(t, current, false) ||
        !rotation->GetSimpleValueAtTime(GetZeroTime(), start, false))
        return false;
    const bool written = SetBezierValue(rotation, GetZeroTime(), start + (value - current));
    CalculateRotationForOrientToPath();
    return written;
}

bool COrvexAnimationCore::Set3DRotation(const Time& t, double x, double y, double z) {
    SetRotationX(t, x);
    SetRotationY(t, y);
    SetRotationZ(t, z);
    return true;
}

bool COrvexAnimationCore::Get3DRotation(const Time& t, double& x, double& y, double& z) const {
    if (!Has3DProperties())
        return false;
    const BezierProperty* px = GetRotationXProperty();
    const BezierProperty* py = GetRotationYProperty();
    const BezierProperty* pz = GetRotationZProperty();
    return px != nullptr && py != nullptr && pz != nullptr && px->GetSimpleValueAtTime(t, x, false) &&
           py->GetSimpleValueAtTime(t, y, false) && pz->GetSimpleValueAtTime(t, z, false);
}

bool COrvexAnimationCore::Get2DRotation(const Time& t, double& z) const {
    const BezierProperty* p = GetRotationZProperty();
    return p != nullptr && p->GetSimpleValueAtTime(t, z, false);
}

bool COrvexAnimationCore::SetPosition(const Time& t, double x, double y, double z) {
    const bool written = m_spatialPathManager.SetPosition(t, x, y, z);
    if (m_orientToPath)
        CalculateRotationForOrientToPath();
    return written;
}

bool COrvexAnimationCore::Get2DPosition(const Time& t, double& x, double& y) const {
    return m_spatialPathManager.Get2DPosition(t, x, y);
}

bool COrvexAnimationCore::Get3DPosition(const Time& t, double& x, double& y, double& z) const {
    return m_spatialPathManager.Get3DPosition(t, x, y, z);
}

bool COrvexAnimationCore::GrowScaleValues(double factorX, double factorY) {
    if (BezierProperty* p = GetScaleXProperty(); p != nullptr && FloatingPointSign(factorX) != 0)
        p->ScaleValues(factorX);
    if (BezierProperty* p = GetScaleYProperty(); p != nullptr && FloatingPointSign(factorY) != 0)
        p->ScaleValues(factorY);
    return true;
}

bool COrvexAnimationCore::SyncZPropertyToXYProperties() {
    BezierProperty* x = GetXProperty();
    BezierProperty* z = GetZProperty();
    if (x == nullptr || z == nullptr)
        return false;
    m_spatialPathManager.ForcePropertyToBeInSync(x, z);
    return true;
}

bool COrvexAnimationCore::Has2DPositionChanges() const {
    const BezierProperty* x = GetXProperty();
    const BezierProperty* y = GetYProperty();
    if (GetTotalPathBezierPoints() <= 1 || x == nullptr || y == nullptr)
        return false;
    return !(x->IsSingleValue() && y->IsSingleValue());
}

bool COrvexAnimationCore::Has3DPositionChanges() const {
    if (!Has3DProperties() || GetTotalPathBezierPoints() <= 1)
        return false;
    const BezierProperty* x = GetXProperty();
    const BezierProperty* y = GetYProperty();
    const BezierProperty* z = GetZProperty();
    if (x == nullptr || y == nullptr || z == nullptr)
        return false;
    return !(x->IsSingleValue() && y->IsSingleValue() && z->IsSingleValue());
}

bool COrvexAnimationCore::HasPositionChanges() const {
    return Has2DPositionChanges() || Has3DPositionChanges();
}

COrvexAnimationCore::Time COrvexAnimationCore::LastFrameTime() const {
    return GetDuration() - AnimationCore::Utilities::GetFrameDuration(GetTimeScale());
}

bool COrvexAnimationCore::IsSimpleLinearZRotation() const {
    const BezierProperty* rotation = GetRotationZProperty();
    double start = 0.0, end = 0.0;
    if (rotation == nullptr || !rotation->IsSimpleLinear(start, end) || rotation->GetTotalKeyframes() != 2)
        return false;
    return rotation->GetKeyframePtr(0)->GetTime() == GetZeroTime() &&
           rotation->GetKeyframePtr(1)->GetTime() == LastFrameTime();
}

bool COrvexAnimationCore::GetSimpleLinearRotation(bool& direction, std::uint32_t& turns,
                                                  std::uint32_t& degrees) const {
    double start = 0.0, end = 0.0;
    if (m_orientToPath || !IsSimpleLinearZRotation() || !GetRotationZProperty()->IsSimpleLinear(start, end))
        return false;
    direction = FloatingPointCompare(end, start) >= 0;
    const std::uint32_t d = AnimationCore::Utilities::SaturateToUInt32(std::fabs(end - start));
    turns = d / 360;
    degrees = d % 360;
    return true;
}

bool COrvexAnimationCore::SetSimpleLinearRotation(bool direction, std::uint32_t turns,
                                                  std::uint32_t degrees) {
    SetOrientToPath(false);
    BezierProperty* rotation = GetRotationZProperty();
    if (rotation == nullptr)
        return false;
    double start = 0.0;
    rotation->GetSimpleValueAtTime(GetZeroTime(), start, false);
    rotation->Reset(start);
    // Wraps as the stored rotations always have.
    const std::uint32_t amount = turns * 360u + degrees;
    const double sign = direction ? 1.0 : -1.0;
    rotation->SetSimpleValueAtTime(LastFrameTime(), start + sign * static_cast<double>(amount), true);
    return true;
}

void COrvexAnimationCore::TouchLastChangeTimeForSpatialProperties() {
    BezierProperty* x = GetXProperty();
    BezierProperty* y = GetYProperty();
    if (x != nullptr && y != nullptr) {
        x->TouchLastChangeTime();
        y->TouchLastChangeTime();
    }
    if (BezierProperty* z = GetZProperty())
        z->TouchLastChangeTime();
}

} // namespace OrvexMotion

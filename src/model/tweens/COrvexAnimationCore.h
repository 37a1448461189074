#pragma once

#include "model/tweens/COrvexPropertyFactory.h"
#include "motion/animation-core/BasicColorGradient.h"
#include "motion/animation-core/BasicRGBAColor.h"
#include "motion/animation-core/CAnimationCore.h"
#include "motion/animation-core/CRationalTime.h"
#include "motion/animation-core/CubicBezierPoint.h"
#include "motion/animation-core/SpatialPathManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace AnimationCore::Properties {
class AnimationPropertyBase;
class BasicColorProperty;
class BasicGradientProperty;
class ConstantBoolProperty;
class ConstantUIntProperty;
class CPropertyContainer;
class CubicBezierProperty;
} // namespace AnimationCore::Properties

namespace OrvexMotion {

// One point of a drawn path handed over whole; a handle equal to its anchor is retracted. [pixels]
struct Orvex2DPathPoint {
    double prevX = 0.0;
    double prevY = 0.0;
    double anchorX = 0.0;
    double anchorY = 0.0;
    double nextX = 0.0;
    double nextY = 0.0;
};

struct Orvex3DPathPoint {
    double prevX = 0.0;
    double prevY = 0.0;
    double anchorX = 0.0;
    double anchorY = 0.0;
    double nextX = 0.0;
    double nextY = 0.0;
    double prevZ = 0.0;
    double anchorZ = 0.0;
    double nextZ = 0.0;
};

// The animated state of one motion tween: transform, motion path, colour effect and filters, as a fixed
// tree of property groups on the keyframed-property model. Times are in the core's scale (frame rate ×
// 1000); positions are pixels from the object's start, angles degrees, scales and amounts percent.
class COrvexAnimationCore : public AnimationCore::Core::CAnimationCore {
public:
    using Time = AnimationCore::Utilities::CRationalTime;
    using Container = AnimationCore::Properties::CPropertyContainer;
    using PropertyBase = AnimationCore::Properties::AnimationPropertyBase;
    using BezierProperty = AnimationCore::Properties::CubicBezierProperty;
    using ColorProperty = AnimationCore::Properties::BasicColorProperty;
    using GradientProperty = AnimationCore::Properties::BasicGradientProperty;
    using BoolProperty = AnimationCore::Properties::ConstantBoolProperty;
    using UIntProperty = AnimationCore::Properties::ConstantUIntProperty;
    using Color = AnimationCore::DataTypes::BasicRGBAColor;
    using Gradient = AnimationCore::DataTypes::BasicColorGradient;
    using BezierPoint = AnimationCore::DataTypes::CubicBezierPoint;

    COrvexAnimationCore();
    ~COrvexAnimationCore() override;

    // Property tree, limits and whole-set operations.
    void InitializePropertyTree();
    bool Has3DProperties() const;
    bool Add3DProperties();
    bool Remove3DProperties();
    void SetAllPropertyMinMaxValues();
    void SetBasicMotionMinMaxValues();
    void SetTransformMinMaxValues();
    void ResetAllProperties(bool keepStartValues);
    void ReverseAllProperties();
    void SetDuration(const Time& duration, bool scaleKeyframes) override;
    bool SetFrameRate(double framesPerSecond);
    void SetLanguageId(const std::u16string& languageId);
    bool GetOptimalXFormPointOffsets(double& x, double& y, double& z) const;
    void SetOptimalXFormPointOffsets(double x, double y, double z);

    // Motion XML.
    bool SetXmlDescription(const std::u16string& text, bool applyTimeScale) override;
    void WriteXmlMetadata(AnimationCore::XML::CAnimCoreXmlWriter& writer,
                          xercesc::DOMElement* element) const override;
    void ReadXmlMetadata(AnimationCore::XML::CAnimCoreXmlNode& node) override;
    void PostSetXmlNotify() override;

    // Transform.
    BezierProperty* GetBezierPropertyHelper(const std::u16string& groupId,
                                            const std::u16string& propertyId) const;
    BezierProperty* GetXProperty() const;
    BezierProperty* GetYProperty() const;
    BezierProperty* GetZProperty() const;
    BezierProperty* GetRotationXProperty() const;
    BezierProperty* GetRotationYProperty() const;
    BezierProperty* GetRotationZProperty() const;
    BezierProperty* GetSkewXProperty() const;
    BezierProperty* GetSkewYProperty() const;
    BezierProperty* GetScaleXProperty() const;
    BezierProperty* GetScaleYProperty() const;
    void ResetX();
    void ResetY();
    void ResetZ();
    void ResetRotationX(bool keepStartValue);
    void ResetRotationY(bool keepStartValue);
    void ResetRotationZ(bool keepStartValue);
    void ResetSkewX(bool keepStartValue);
    void ResetSkewY(bool keepStartValue);
    void ResetScaleX(bool keepStartValue);
    void ResetScaleY(bool keepStartValue);
    bool SetScaleX(const Time& t, double value);
    bool SetScaleY(const Time& t, double value);
    bool SetSkewX(const Time& t, double value);
    bool SetSkewY(const Time& t, double value);
    bool GetScale(const Time& t, double& x, double& y) const;
    bool GetSkew(const Time& t, double& x, double& y) const;
    bool SetRotationX(const Time& t, double value);
    bool SetRotationY(const Time& t, double value);
    bool SetRotationZ(const Time& t, double value);
    bool Set3DRotation(const Time& t, double x, double y, double z);
    bool Get3DRotation(const Time& t, double& x, double& y, double& z) const;
    bool Get2DRotation(const Time& t, double& z) const;
    bool SetPosition(const Time& t, double x, double y, double z);
    bool Get2DPosition(const Time& t, double& x, double& y) const;
    bool Get3DPosition(const Time& t, double& x, double& y, double& z) const;
    bool GrowScaleValues(double factorX, double factorY);
    bool SyncZPropertyToXYProperties();
    bool Has2DPositionChanges() const;
    bool Has3DPositionChanges() const;
    bool HasPositionChanges() const;
    bool IsSimpleLinearZRotation() const;
    bool GetSimpleLinearRotation(bool& direction, std::uint32_t& turns, std::uint32_t& degrees) const;
    bool SetSimpleLinearRotation(bool direction, std::uint32_t turns, std::uint32_t degrees);
    void TouchLastChangeTimeForSpatialProperties();

    // Motion path.
    std::uint32_t GetTotalPathBezierPoints() const;
    bool Get2DBezierPointData(std::uint32_t index, double& prevX, double& prevY, double& anchorX,
                              double& anchorY, double& nextX, double& nextY) const;
    bool Get3DBezierPointData(std::uint32_t index, double& prevX, double& prevY, double& prevZ,
                              double& anchorX, double& anchorY, double& anchorZ, double& nextX, double& nextY,
                              double& nextZ) const;
    bool Set2DBezierPointData(std::uint32_t index, double prevX, double prevY, double anchorX, double anchorY,
                              double nextX, double nextY);
    bool Set3DBezierPointData(std::uint32_t index, double prevX, double prevY, double prevZ, double anchorX,
                              double anchorY, double anchorZ, double nextX, double nextY, double nextZ);
    bool RemoveBezierPoint(std::uint32_t index);
    void ClearBezierPath();
    bool SetPathKeyframeValues(BezierProperty* property, std::uint32_t index, const Time& t,
                               const BezierPoint* value, Time& newTime);
    bool OffsetPathPoints(double dx, double dy, double dz, bool skipFirst);
    bool OffsetPathPointsInRange(double dx, double dy, double dz, std::uint32_t first, std::uint32_t last);
    bool ReverseMotionPath();
    bool GetPathKeyframeRovingStatus(std::uint32_t index) const;
    bool SetPathKeyframeRovingStatus(std::uint32_t index, bool roving);
    bool SetPathKeyframeRovingStatus(const Time& t, bool roving);
    void SetPathKeyframesRovingStatus(bool roving);
    void SelectPathKeyframes(const Time& start, const Time& end, double low, double high);
    void SelectAllPathKeyframes(bool select);
    void SelectPathKeyframeAtTime(const Time& t, bool select);
    void RemoveSelectedPathKeyframes();
    void SetNew2DBezierPath(const std::vector<Orvex2DPathPoint>& points);
    void SetNew3DBezierPath(const std::vector<Orvex3DPathPoint>& points);
    void Insert2DRovingPathSegment(std::uint32_t index, const std::vector<Orvex2DPathPoint>& points);
    void Insert3DRovingPathSegment(std::uint32_t index, const std::vector<Orvex3DPathPoint>& points);
    void BeginBatchSpatialPathChange();
    void EndBatchSpatialPathChange();
    void ForceRecalcOfRovingKeyframes();
    void RecalcRovingKeyframeTimes() override;
    void RecalcSpatialPathTimeMaps() override;
    void ValidatePathKeyframes() override;
    bool PropertyIsSpatial(const PropertyBase* property) const override;

    // Orient to path.
    bool GetOrientToPath() const { return m_orientToPath; }
    void SetOrientToPath(bool on);
    void CalculateRotationForOrientToPath();
    bool RecalculateRotationforOrientToPath();

    // Colour effect: at most one transform container in "Colors".
    Container* GetColorContainer();
    const Container* GetColorContainerConst() const;
    Container* GetActiveColorXformContainer();
    const Container* GetActiveColorXformContainerConst() const;
    bool HasActiveColorTransform() const;
    bool GetActiveColorTransformID(std::u16string& id) const;
    bool ActiveColorXformIsAlpha() const;
    bool ActiveColorXformIsBrightness() const;
    bool ActiveColorXformIsTint() const;
    bool ActiveColorXformIsAdvanced() const;
    BezierProperty* GetColorTransformBezierProperty(const std::u16string& id) const;
    ColorProperty* GetColorTransformColorProperty(const std::u16string& id) const;
    bool SetColorTransform(const std::u16string& containerId);
    bool RemoveColorTransform();
    void ResetColorTransform(bool onlyNamedProperty, const std::u16string* propertyId);
    void SetAlphaMinMaxValue();
    void SetBrightnessMinMaxValue();
    void SetTintMinMaxValues();
    void SetAdvancedColorMinMaxValues();
    bool GetAlphaValue(const Time& t, double& amount) const;
    bool SetAlphaValue(const Time& t, double amount);
    bool GetBrightnessValue(const Time& t, double& amount) const;
    bool SetBrightnessValue(const Time& t, double amount);
    bool GetTintValues(const Time& t, double& amount, Color& color) const;
    bool SetTintValues(const Time& t, double amount, const Color& color);
    bool GetAdvancedColorValues(const Time& t, double& redPct, double& redOffset, double& greenPct,
                                double& greenOffset, double& bluePct, double& blueOffset, double& alphaPct,
                                double& alphaOffset) const;
    bool SetAdvancedColorValues(const Time& t, double redPct, double redOffset, double greenPct,
                                double greenOffset, double bluePct, double blueOffset, double alphaPct,
                                double alphaOffset);

    // Filters: one container per filter in "Filters", addressed by their current index.
    Container* GetFiltersContainer();
    const Container* GetFiltersContainerConst() const;
    std::uint32_t GetTotalFilters() const;
    bool HasFilters() const;
    Container* GetFilterChildContainer(std::uint32_t index);
    const Container* GetFilterChildContainerConst(std::uint32_t index) const;
    BezierProperty* GetFilterBezierProperty(std::uint32_t index, std::u16string propertyId) const;
    ColorProperty* GetFilterColorProperty(std::uint32_t index, const std::u16string& propertyId) const;
    GradientProperty* GetFilterGradientProperty(std::uint32_t index, const std::u16string& propertyId) const;
    BoolProperty* GetFilterBoolProperty(std::uint32_t index, const std::u16string& propertyId) const;
    UIntProperty* GetFilterUintProperty(std::uint32_t index, const std::u16string& propertyId) const;
    bool InsertFilter(const std::u16string& filterId, std::uint32_t& index);
    bool AddFilter(const std::u16string& filterId, std::uint32_t& index);
    bool RemoveFilter(std::uint32_t index);
    bool RemoveAllFilters();
    bool MoveFilter(std::uint32_t from, std::uint32_t to);
    void EnableFilter(std::uint32_t index, bool enabled);
    bool FilterIsEnabled(std::uint32_t index) const;
    void SetDropShadowFilterMinMaxValues(std::uint32_t index);
    void SetBlurFilterMinMaxValues(std::uint32_t index);
    void SetGlowFilterMinMaxValues(std::uint32_t index);
    void SetBevelFilterMinMaxValues(std::uint32_t index);
    void SetGradientGlowFilterMinMaxValues(std::uint32_t index);
    void SetGradientBevelFilterMinMaxValues(std::uint32_t index);
    void SetAdjustColorFilterMinMaxValues(std::uint32_t index);
    void ResetFilter(Container* filter, bool singleProperty, const std::u16string* propertyId);
    void ResetAllFilters();
    bool SetDropShadowFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                   double strength, double angle, double distance, const Color& color,
                                   bool knockout, bool innerShadow, bool hideObject, std::uint32_t quality);
    bool GetDropShadowFilterValues(std::uint32_t index, const Time& t, double& blurX, double& blurY,
                                   double& strength, double& angle, double& distance, Color& color,
                                   bool& knockout, bool& innerShadow, bool& hideObject,
                                   std::uint32_t& quality) const;
    bool SetBlurFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                             std::uint32_t quality);
    bool GetBlurFilterValues(std::uint32_t index, const Time& t, double& blurX, double& blurY,
                             std::uint32_t& quality) const;
    bool SetGlowFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY, double strength,
                             const Color& color, bool knockout, bool innerGlow, std::uint32_t quality);
    bool GetGlowFilterValues(std::uint32_t index, const Time& t, double& blurX, double& blurY,
                             double& strength, Color& color, bool& knockout, bool& innerGlow,
                             std::uint32_t& quality) const;
    bool SetBevelFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY, double strength,
                              double angle, double distance, const Color& shadowColor,
                              const Color& highlightColor, bool knockout, std::uint32_t type,
                              std::uint32_t quality);
    bool GetBevelFilterValues(std::uint32_t index, const Time& t, double& blurX, double& blurY,
                              double& strength, double& angle, double& distance, Color& shadowColor,
                              Color& highlightColor, bool& knockout, std::uint32_t& type,
                              std::uint32_t& quality) const;
    bool SetGradientGlowFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                     double strength, double angle, double distance, const Gradient& gradient,
                                     bool knockout, std::uint32_t type, std::uint32_t quality);
    bool GetGradientGlowFilterValues(std::uint32_t index, const Time& t, double& blurX, double& blurY,
                                     double& strength, double& angle, double& distance, bool& knockout,
                                     std::uint32_t& type, Gradient& gradient, std::uint32_t& quality) const;
    bool SetGradientBevelFilterValues(std::uint32_t index, const Time& t, double blurX, double blurY,
                                      double strength, double angle, double distance,
                                      const Gradient& gradient, bool knockout, std::uint32_t type,
                                      std::uint32_t quality);
    bool GetGradientBevelFilterValues(std::uint32_t index, const Time& t, double& blurX, double& blurY,
                                      double& strength, double& angle, double& distance, bool& knockout,
                                      std::uint32_t& type, Gradient& gradient, std::uint32_t& quality) const;
    bool SetAdjustColorFilterValues(std::uint32_t index, const Time& t, double brightness, double contrast,
                                    double saturation, double hue);
    bool GetAdjustColorFilterValues(std::uint32_t index, const Time& t, double& brightness, double& contrast,
                                    double& saturation, double& hue) const;

    // Keyframes across property groups; mask bits select groups (0x7 position ... 0x100000 adjust colour).
    bool PropertiesHaveKeyframeAtTime(std::uint32_t mask, const Time& t) const;
    bool InsertKeyframeAtTime(std::uint32_t mask, const Time& t);
    bool RemoveKeyframeAtTime(std::uint32_t mask, const Time& t, bool wholeFrame);
    bool LockChangingPropertiesValuesAtTime(std::uint32_t mask, const Time& t);
    // operation: 1 insert, 2 remove, 3 lock.
    bool InsertRemoveLockHelper(std::uint32_t mask, const Time& t, std::uint32_t operation, bool wholeFrame);
    void SetKeyframeHandleStatus(PropertyBase* property, const Time& t, bool previousIn, bool nextIn);
    void ToggleKeyframeHandles(PropertyBase* property, const Time& t);

private:
    // Wires X, Y and, in a 3D set, Z into the path manager with roving support, or detaches all three.
    void AttachSpatialProperties();
    void DetachSpatialProperties();
    void ClearCachedProperties();
    // Both path forms as 3D records; a 2D path leaves its z values at 0.
    void ReplaceBezierPath(const std::vector<Orvex3DPathPoint>& records, bool threeD);
    void InsertRovingPathSegment(std::uint32_t index, const std::vector<Orvex3DPathPoint>& records,
                                 bool threeD);
    BezierProperty* CachedLookup(BezierProperty*& cache, const char16_t* groupId,
                                 const char16_t* propertyId) const;
    void ResetBezier(BezierProperty* property, double value, bool keepStartValue);
    bool SetBezierValue(BezierProperty* property, const Time& t, double value);
    // The time of the tween's last frame.
    Time LastFrameTime() const;

    // Looked up lazily; never owned.
    mutable BezierProperty* m_xProperty = nullptr;
    mutable BezierProperty* m_yProperty = nullptr;
    mutable BezierProperty* m_zProperty = nullptr;
    mutable BezierProperty* m_rotationXProperty = nullptr;
    mutable BezierProperty* m_rotationYProperty = nullptr;
    mutable BezierProperty* m_rotationZProperty = nullptr;
    mutable BezierProperty* m_skewXProperty = nullptr;
    mutable BezierProperty* m_skewYProperty = nullptr;
    mutable BezierProperty* m_scaleXProperty = nullptr;
    mutable BezierProperty* m_scaleYProperty = nullptr;
    std::unique_ptr<COrvexPropertyFactory> m_propertyFactory;
    bool m_orientToPath = false;
    AnimationCore::SpatialPath::SpatialPathManager m_spatialPathManager;
    std::u16string m_languageId = u"en_US";
    double m_xformPtXOffsetPct = 0.0;    // [percent]
    double m_xformPtYOffsetPct = 0.0;    // [percent]
    double m_xformPtZOffsetPixels = 0.0; // [pixels]
    bool m_hasXformPtOffsets = false;
};

} // namespace OrvexMotion

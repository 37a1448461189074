#include "model/tweens/COrvexAnimationCore.h"

#include "model/tweens/COrvexPropertyGroupKind.h"
#include "motion/animation-core/CPropertyContainer.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <array>

namespace OrvexMotion {

namespace {

using Container = AnimationCore::Properties::CPropertyContainer;

constexpr std::uint32_t kPositionBits = 0x7;
constexpr std::uint32_t kPositionXBit = 0x1;
constexpr std::uint32_t kRotationXBit = 0x80;
constexpr std::uint32_t kRotationYBit = 0x100;
constexpr std::uint32_t kColorBits = 0x3C00;
constexpr std::uint32_t kFilterBits = 0x1FC000;

constexpr std::uint32_t kInsert = 1;
constexpr std::uint32_t kRemove = 2;
constexpr std::uint32_t kLock = 3;

// The single transform properties, in the order the groups are tried; the 3D rotations count only in a
// 3D tween.
struct TransformGroup {
    std::uint32_t bit;
    COrvexAnimationCore::BezierProperty* (COrvexAnimationCore::*property)() const;
};
constexpr std::array kTransformGroups = {
    TransformGroup{0x8, &COrvexAnimationCore::GetScaleXProperty},
    TransformGroup{0x10, &COrvexAnimationCore::GetScaleYProperty},
    TransformGroup{0x20, &COrvexAnimationCore::GetSkewXProperty},
    TransformGroup{0x40, &COrvexAnimationCore::GetSkewYProperty},
    TransformGroup{kRotationXBit, &COrvexAnimationCore::GetRotationXProperty},
    TransformGroup{kRotationYBit, &COrvexAnimationCore::GetRotationYProperty},
    TransformGroup{0x200, &COrvexAnimationCore::GetRotationZProperty},
};

bool IsSelected(std::uint32_t mask, const TransformGroup& group, bool is3D) {
    if ((mask & group.bit) == 0)
        return false;
    return is3D || (group.bit != kRotationXBit && group.bit != kRotationYBit);
}

bool ActOnProperty(COrvexAnimationCore::PropertyBase& p, const COrvexAnimationCore::Time& t,
                   std::uint32_t operation) {
    switch (operation) {
    case kInsert:
        return p.InsertKeyframe(t);
    case kRemove:
        return p.RemoveKeyframeAtTime(t, false);
    case kLock:
        return p.KeyframeExistsAfterTime(t) && p.InsertKeyframe(t);
    default:
        return false;
    }
}

// A colour or filter container acts as a whole, on every property of whatever kind.
bool ActOnContainer(Container& c, const COrvexAnimationCore::Time& t, std::uint32_t operation) {
    switch (operation) {
    case kInsert:
        c.InsertKeyframeOnAllProperties(t);
        return true;
    case kRemove:
        c.RemoveKeyframeOnAllProperties(t, true);
        return true;
    case kLock:
        c.LockChangingPropertiesValuesAtTime(t);
        return true;
    default:
        return false;
    }
}

} // namespace

bool COrvexAnimationCore::PropertiesHaveKeyframeAtTime(std::uint32_t mask, const Time& t) const {
    if (mask == 0)
        return false;
    // The path properties share their keyframe times, so X stands for all three; rovers do not count.
    if ((mask & kPositionXBit) != 0)
        if (const BezierProperty* x = GetXProperty(); x != nullptr && x->KeyframeExistsAtTime(t, true))
            return true;
    const bool is3D = Has3DProperties();
    for (const TransformGroup& group : kTransformGroups) {
        if (!IsSelected(mask, group, is3D))
            continue;
        if (const BezierProperty* p = (this->*group.property)();
            p != nullptr && p->KeyframeExistsAtTime(t, false))
            return true;
    }
    if ((mask & kColorBits) != 0)
        if (const Container* xform = GetActiveColorXformContainerConst()) {
            const COrvexPropertyGroupKind* kind = COrvexPropertyGroupKind::FindColorXformKind(xform->GetId());
            // The tint is looked at only while both of its properties are there.
            const bool complete = !ActiveColorXformIsTint() || (xform->PropertyExists(u"Tint_Amount") &&
                                                                xform->PropertyExists(u"Tint_Color"));
            if (kind != nullptr && (mask & kind->GetMaskBit()) != 0 && complete &&
                kind->HasKeyframeAtTime(*xform, t))
                return true;
        }
    if ((mask & kFilterBits) != 0)
        for (std::uint32_t i = 0; i < GetTotalFilters(); ++i) {
            const Container* filter = GetFilterChildContainerConst(i);
            const COrvexPropertyGroupKind* kind = COrvexPropertyGroupKind::FindFilterKind(filter->GetId());
            if (kind != nullptr && (mask & kind->GetMaskBit()) != 0 && kind->HasKeyframeAtTime(*filter, t))
                return true;
        }
    return false;
}

bool COrvexAnimationCore::InsertKeyframeAtTime(std::uint32_t mask, const Time& t) {
    return InsertRemoveLockHelper(mask, t, kInsert, false);
}

bool COrvexAnimationCore::RemoveKeyframeAtTime(std::uint32_t mask, const Time& t, bool wholeFrame) {
    return InsertRemoveLockHelper(mask, t, kRemove, wholeFrame);
}

bool COrvexAnimationCore::LockChangingPropertiesValuesAtTime(std::uint32_t mask, const Time& t) {
    return InsertRemoveLockHelper(mask, t, kLock, false);
}

bool COrvexAnimationCore::InsertRemoveLockHelper(std::uint32_t mask, const Time& t, std::uint32_t operation,
                                                 bool wholeFrame) {
    if (operation < kInsert || operation > kLock)
        return false;
    bool result = false;
    if ((mask & kPositionBits) != 0)
        if (const BezierProperty* x = GetXProperty()) {
            if (operation == kInsert)
                m_spatialPathManager.InsertKeyframeAtTime(t);
            else if (operation == kRemove)
                m_spatialPathManager.RemoveKeyframeAtTime(t, wholeFrame);
            else if (x->KeyframeExistsAfterTime(t))
                m_spatialPathManager.InsertKeyframeAtTime(t);
            result = true;
        }
    const bool is3D = Has3DProperties();
    for (const TransformGroup& group : kTransformGroups)
        if (IsSelected(mask, group, is3D))
            if (BezierProperty* p = (this->*group.property)())
                result = ActOnProperty(*p, t, operation);
    if ((mask & kColorBits) != 0)
        if (Container* xform = GetActiveColorXformContainer())
            result = ActOnContainer(*xform, t, operation);
    // Editing does not tell the filter kinds apart: any filter bit acts on every filter.
    if ((mask & kFilterBits) != 0 && HasFilters())
        for (std::uint32_t i = 0; i < GetTotalFilters(); ++i)
            result = ActOnContainer(*GetFilterChildContainer(i), t, operation);
    return result;
}

void COrvexAnimationCore::SetKeyframeHandleStatus(PropertyBase* property, const Time& t, bool previousIn,
                                                  bool nextIn) {
    auto* bezier = dynamic_cast<BezierProperty*>(property);
    if (bezier == nullptr)
        return;
    if (PropertyIsSpatial(bezier))
        m_spatialPathManager.SetKeyframeHandleStatus(t, previousIn, nextIn);
    else
        bezier->SetKeyframeHandleStatus(t, previousIn, nextIn);
}

void COrvexAnimationCore::ToggleKeyframeHandles(PropertyBase* property, const Time& t) {
    auto* bezier = dynamic_cast<BezierProperty*>(property);
    if (bezier == nullptr)
        return;
    if (PropertyIsSpatial(bezier))
        m_spatialPathManager.ToggleKeyframeHandles(t);
    else
        bezier->ToggleKeyframeHandles(t);
}

} // namespace OrvexMotion

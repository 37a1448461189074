#pragma once

#include "motion/animation-core/AnimCoreOStrStream.h"
#include "motion/animation-core/AnimationPropertyBase.h"
#include "motion/animation-core/CAnimCoreXmlNode.h"
#include "motion/animation-core/CAnimCoreXmlWriter.h"
#include "motion/animation-core/CAnimationCore.h"
#include "motion/animation-core/CKeyframeCollectionType.h"
#include "motion/animation-core/CubicBezierKeyframe.h"

#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace AnimationCore::Properties {

// A property whose value comes from keyframes. Between keyframes the value comes from InterpolateValue,
// which only the interpolating classes provide.
template <typename C, typename K, typename T>
class KeyframedAnimationProperty : public AnimationPropertyBase {
public:
    KeyframedAnimationProperty() { SetSupportsKeyframes(true); }

    bool ChangeTimeScale(std::uint32_t scale) override {
        if (scale == 0 || !GetSupportsKeyframes() || m_keyframes.Count() == 0)
            return false;
        return m_keyframes.ChangeTimeScale(scale);
    }
    std::uint32_t GetTotalKeyframes() const override { return m_keyframes.Count(); }

    bool ScaleKeyframeTimes(Time factor) override {
        if (!GetSupportsKeyframes() || factor.IsZero() || GetIsReadOnly())
            return false;
        const K* previous = nullptr;
        for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i) {
            K* k = m_keyframes.GetKeyframePtrByIndex(i);
            Time t = k->GetTime();
            if (!t.IsZero()) {
                t *= factor;
                if (!k->GetIsRoving()) {
                    Utilities::SnapTimeToFrameBoundry(t);
                    if (previous != nullptr) {
                        const Time earliest = previous->GetTime() + Utilities::GetFrameDuration(t.GetScale());
                        if (t < earliest)
                            t = earliest;
                    }
                }
                k->SetTime(t);
            }
            previous = k;
        }
        NotifyCoreOfChanges();
        return true;
    }

    bool TrimKeyframesAfterTime(Time t) override {
        if (!GetSupportsKeyframes())
            return false;
        bool removed = false;
        for (std::uint32_t i = m_keyframes.Count(); i-- > 0;) {
            if (m_keyframes.GetKeyframePtrByIndex(i)->GetTime() > t) {
                m_keyframes.RemoveKeyframeByIndex(i);
                removed = true;
            }
        }
        if (K* last = m_keyframes.GetKeyframePtrByIndex(m_keyframes.Count() - 1)) {
            last->SetIsRoving(false);
            if constexpr (std::is_same_v<K, Keyframe::CubicBezierKeyframe>)
                if (removed && !last->NextHandleIsIn())
                    last->Value().PullNextHandleIn();
        }
        NotifyCoreOfChanges();
        return true;
    }

    bool InsertKeyframe(const Time& t) override {
        T value{};
        if (!GetSupportsKeyframes() || KeyframeExistsAtTime(t, false) || GetIsReadOnly() ||
            !GetValueAtTime(t, value, false))
            return false;
        if (!m_keyframes.AddKeyframe(value, t, false))
            return false;
        NotifyCoreOfChanges();
        return true;
    }

    bool RemoveKeyframeAtTime(const Time& t, bool wholeFrame) override {
        if (GetIsReadOnly())
            return false;
        if (wholeFrame) {
            const Time end = t + Utilities::GetFrameDuration(t.GetScale()) - Time(1, t.GetScale());
            m_keyframes.RemoveKeyframesInRange(t, end, false);
            return false;
        }
        if (!KeyframeExistsAtTime(t, false) || !m_keyframes.RemoveKeyframe(t))
            return false;
        NotifyCoreOfChanges();
        return true;
    }

    bool OffsetKeyframeTimes(const Time& from, const Time& offset) override {
        if (!GetSupportsKeyframes() || GetIsReadOnly() || m_keyframes.Count() == 0)
            return false;
        // The times to move are taken before moving, so that a replaced keyframe cannot shift the walk.
        std::vector<Time> times;
        for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i) {
            const Time t = m_keyframes.GetKeyframePtrByIndex(i)->GetTime();
            if (t >= from)
                times.push_back(t);
        }
        if (offset.GetValue() > 0)
            std::reverse(times.begin(), times.end());
        DisableBinaryKeyframeSearches();
        for (const Time& t : times)
            m_keyframes.MoveKeyframe(t, t + offset, false, false);
        m_keyframes.EnsureProperTimeOrder();
        EnableBinaryKeyframeSearches();
        NotifyCoreOfChanges();
        return true;
    }

    bool RemoveKeyframesBetweenTimes(const Time& start, const Time& end) override {
        if (!(end >= start) || GetIsReadOnly() || m_keyframes.Count() == 0)
            return false;
        for (std::uint32_t i = m_keyframes.Count(); i-- > 0;) {
            const Time t = m_keyframes.GetKeyframePtrByIndex(i)->GetTime();
            if (start <= t && t <= end)
                RemoveKeyframe(i);
        }
        NotifyCoreOfChanges();
        return true;
    }

    bool ReverseKeyframes() override {
        if (GetIsReadOnly())
            return false;
        const bool reversed = m_keyframes.ReverseKeyframes();
        if (reversed)
            NotifyCoreOfChanges();
        return reversed;
    }

    bool AppendKeyframes(const AnimationPropertyBase* other, const Time& offset) override {
        Core::CAnimationCore* core = GetCorePtr();
        const auto* source = dynamic_cast<const KeyframedAnimationProperty*>(other);
        if (core == nullptr || GetIsReadOnly() || source == nullptr)
            return false;
        const Time prev = offset - Utilities::GetFrameDuration(core->GetTimeScale());
        const bool spatial = core->PropertyIsSpatial(this);
        T current{}, first{};
        if (!spatial && IsSingleValue() && source->IsSingleValue() && GetValueAtTime(prev, current, true) &&
            source->GetValueAtTime(core->GetZeroTime(), first, true) && current == first) {
            NotifyCoreOfChanges();
            return true;
        }
        for (std::uint32_t i = 0; i < source->GetTotalKeyframes(); ++i) {
            K k;
            if (!source->GetKeyframe(i, k))
                continue;
            if (spatial) {
                InsertKeyframe(prev);
            } else if (i == 0 && prev.GetValue() >= 0 && !KeyframeExistsAtTime(prev, false)) {
                T before{};
                if (GetValueAtTime(prev, before, true) && !(before == k.Value()))
                    InsertKeyframe(prev);
            }
            SetValueAtTime(k.GetTime() + offset, k.Value(), false);
        }
        NotifyCoreOfChanges();
        return true;
    }

    bool MoveKeyframes(const Time& start, const Time& end, const Time& offset, bool removeSource) override {
        if (GetIsReadOnly())
            return false;
        const bool moved = m_keyframes.MoveKeyframes(start, end, offset, removeSource);
        if (moved)
            NotifyCoreOfChanges();
        return moved;
    }

    bool KeyframeExistsAtTime(const Time& t, bool nonRovingOnly) const override {
        return HasKeyframes() && m_keyframes.KeyframeExistsAtTime(t, nonRovingOnly);
    }
    bool KeyframeExistsAfterTime(const Time& t) const override {
        return HasKeyframes() && m_keyframes.KeyframeExistsAfterTime(t);
    }
    bool KeyframeExistsBeforeTime(const Time& t) const override {
        return HasKeyframes() && m_keyframes.KeyframeExistsBeforeTime(t);
    }
    bool GetTimeOfKeyframePrior(const Time& t, Time& out) const override {
        K k;
        return m_keyframes.GetKeyframeBefore(t, k) ? (out = k.GetTime(), true) : false;
    }
    bool GetTimeOfKeyframeAfter(const Time& t, Time& out) const override {
        K k;
        return m_keyframes.GetKeyframeAfter(t, k) ? (out = k.GetTime(), true) : false;
    }
    bool GetKeyframeIndex(const Time& t, std::uint32_t& index) const override {
        return m_keyframes.GetKeyframeIndex(t, index);
    }
    bool GetTimeRangeOfKeyframes(Time& start, Time& end, bool selectedOnly) const override {
        return m_keyframes.GetTimeRangeOfKeyframes(start, end, selectedOnly);
    }
    bool KeyframeAtTimeIsSelected(const Time& t) const override { return m_keyframes.IsKeyframeSelected(t); }
    void SelectKeyframeAtTime(const Time& t, bool select) override { m_keyframes.SelectKeyframe(t, select); }
    void SelectAllKeyframes(bool select) override { m_keyframes.SelectAllKeyframes(select); }
    std::uint32_t GetNumSelectedKeyframes() const override { return m_keyframes.GetNumSelectedKeyframes(); }
    bool AnyKeyframesSelected() const override { return m_keyframes.AnyKeyframesSelected(); }
    void RemoveSelectedKeyframes() override {
        m_keyframes.RemoveSelectedKeyframes();
        NotifyCoreOfChanges();
    }
    bool GetKeyframeTime(std::uint32_t index, Time& out) const override {
        if (!GetSupportsKeyframes() || index >= m_keyframes.Count())
            return false;
        out = m_keyframes.GetKeyframePtrByIndex(index)->GetTime();
        return true;
    }
    bool SetKeyframeTime(std::uint32_t index, const Time& to, bool reorder, bool failIfOccupied) override {
        if (!GetSupportsKeyframes() || GetIsReadOnly() || index >= m_keyframes.Count())
            return false;
        return Moved(m_keyframes.MoveKeyframe(m_keyframes.GetKeyframePtrByIndex(index)->GetTime(), to,
                                              reorder, failIfOccupied));
    }
    bool SetKeyframeTime(const Time& from, const Time& to, bool reorder, bool failIfOccupied) override {
        if (!GetSupportsKeyframes() || !KeyframeExistsAtTime(from, false) || GetIsReadOnly())
            return false;
        return Moved(m_keyframes.MoveKeyframe(from, to, reorder, failIfOccupied));
    }
    void EnsureKeyframeTimeOrder() override { m_keyframes.EnsureProperTimeOrder(); }
    bool KeyframeIsRoving(const Time& t) const override {
        return HasKeyframes() && GetSupportsRovingKeyframes() && m_keyframes.IsKeyframeRoving(t);
    }
    bool SetKeyframeIsRoving(const Time& t, bool roving) override {
        return HasKeyframes() && GetSupportsRovingKeyframes() && m_keyframes.SetKeyframeRoving(t, roving);
    }

    bool WriteXml(XML::CAnimCoreXmlWriter& writer, xercesc::DOMElement* parent) const override {
        if (parent == nullptr)
            return false;
        xercesc::DOMElement* element = writer.CreateElement(u"Property");
        if (element == nullptr)
            return false;
        WriteCommonAttributes(writer, element, true);
        WriteUserPropertyAttributes(writer, element);
        for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i)
            m_keyframes.GetKeyframePtrByIndex(i)->WriteXml(writer, element);
        parent->appendChild(element);
        return true;
    }

    bool ReadXml(XML::CAnimCoreXmlNode& node, std::uint32_t version) override {
        bool flag = false;
        if (node.GetElementAttrValue(u"visible", flag))
            SetIsVisible(flag);
        if (node.GetElementAttrValue(u"enabled", flag))
            SetIsEnabled(flag);
        std::int32_t index = GetTimeMapIndex();
        if (node.GetElementAttrValue(u"TimeMapIndex", index) && !GetIsReadOnly() &&
            index != GetTimeMapIndex())
            SetTimeMapIndex(index);
        flag = GetIgnoreTimeMap();
        if (node.GetElementAttrValue(u"ignoreTimeMap", flag))
            SetIgnoreTimeMap(flag);
        std::u16string text;
        if (node.GetElementAttrValueHelper(u"userProperty", text))
            SetIsUserProperty(true);
        bool result = false;
        if (Core::CAnimationCore* core = GetCorePtr()) {
            // Keyframes written by us arrive in time order; searches stay bisecting while they do.
            K scratch;
            scratch.SetTimeScale(core->GetTimeScale());
            const std::uint32_t count = node.GetTotalChildren(u"Keyframe");
            bool first = true;
            for (std::uint32_t i = 0; i < count; ++i) {
                XML::CAnimCoreXmlNode* child = node.GetChildNode(u"Keyframe", i);
                if (child == nullptr || !scratch.ReadXml(*child, version))
                    continue;
                // The first keyframe accepted lies at zero, also when elements before it were refused:
                // otherwise the text written now would load differently next time.
                Time t = scratch.GetTime();
                if (first)
                    t.SetValue(0);
                first = false;
                if (t.GetValue() < 0)
                    continue;
                if (m_keyframes.m_bBinaryKeyframeSearchesEnabled && m_keyframes.Count() > 0 &&
                    !(t > m_keyframes.GetKeyframePtrByIndex(m_keyframes.Count() - 1)->GetTime()))
                    DisableBinaryKeyframeSearches();
                m_keyframes.AddKeyframe(scratch.Value(), t, scratch.GetIsRoving());
            }
            EnsureKeyframeTimeOrder();
            EnableBinaryKeyframeSearches();
            result = true;
        }
        NotifyCoreOfChanges();
        if (node.GetElementAttrValue(u"readonly", flag))
            SetIsReadOnly(flag);
        return result;
    }

    virtual bool IsSingleValue() const {
        if (!GetSupportsKeyframes() || m_keyframes.Count() < 2)
            return true;
        const T& first = m_keyframes.GetKeyframePtrByIndex(0)->Value();
        for (std::uint32_t i = 1; i < m_keyframes.Count(); ++i)
            if (!(m_keyframes.GetKeyframePtrByIndex(i)->Value() == first))
                return false;
        return true;
    }

    virtual bool GetValueAtTime(const Time& t, T& out, bool skipTimeMap) const {
        if (!GetSupportsKeyframes())
            return false;
        if (!GetIsTweenable()) {
            if (m_keyframes.GetKeyframeValue(t, out))
                return true;
            K before;
            if (m_keyframes.Count() == 0 || !m_keyframes.GetKeyframeBefore(t, before))
                return false;
            out = before.Value();
            return true;
        }
        Time u = t;
        if (!skipTimeMap)
            RunTimeThroughActiveTimeMap(u);
        if (m_keyframes.KeyframeExistsAtTime(u, false))
            return m_keyframes.GetKeyframeValue(u, out);
        if (m_keyframes.Count() == 0)
            return false;
        K before, after;
        bool hasBefore = false, hasAfter = false;
        m_keyframes.GetKeyframesBeforeAndAfter(u, before, after, hasBefore, hasAfter);
        if (hasBefore && hasAfter) {
            const bool result = InterpolateValue(before, after, u, out);
            LegalizeValue(out);
            return result;
        }
        if (hasBefore || hasAfter) {
            out = hasBefore ? before.Value() : after.Value();
            return true;
        }
        return false;
    }

    virtual bool SetValueAtTime(const Time& t, const T& value, bool onlyIfChanged) {
        if (GetIsReadOnly())
            return false;
        T legal = value;
        LegalizeValue(legal);
        if (!GetSupportsKeyframes())
            return false;
        if (onlyIfChanged) {
            T current{};
            if (GetValueAtTime(t, current, false) && current == value) {
                NotifyCoreOfChanges();
                return true;
            }
        }
        const bool stored = KeyframeExistsAtTime(t, false) ? m_keyframes.SetKeyframeValue(t, legal)
                                                           : m_keyframes.AddKeyframe(legal, t, false);
        if (!stored)
            return false;
        NotifyCoreOfChanges();
        return true;
    }

    virtual bool GetValues(const Time& start, const Time& end, const Time& step, std::vector<T>& out) const {
        out.clear();
        if (step.GetValue() <= 0)
            return false;
        Time t = start;
        while (t <= end) {
            T v{};
            if (GetValueAtTime(t, v, false))
                out.push_back(v);
            if (!KeyframeExistsAfterTime(t) && !IsUsingTimeMap())
                break;
            // Stop before the count wraps.
            if (t.GetValue() > std::numeric_limits<std::int32_t>::max() - step.GetValue())
                break;
            t += step;
        }
        return !out.empty();
    }

    virtual bool GetValues(const Time& start, const Time& end, const Time& step, std::u16string& out) const {
        std::vector<T> values;
        if (!GetValues(start, end, step, values))
            return false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0)
                out += u",";
            AnimCoreOStrStream stream;
            if constexpr (std::is_same_v<T, DataTypes::CubicBezierPoint>)
                stream << values[i].anchor.value;
            else if constexpr (std::is_arithmetic_v<T>)
                stream << values[i];
            out += stream.str();
        }
        return !out.empty();
    }

    virtual bool InterpolateValue(const K&, const K&, const Time&, T&) const { return false; }
    virtual void LegalizeValue(T&) const {}

    bool GetKeyframe(std::uint32_t index, K& out) const { return m_keyframes.GetKeyframeByIndex(index, out); }
    K* GetKeyframePtr(std::uint32_t index) { return m_keyframes.GetKeyframePtrByIndex(index); }
    const K* GetKeyframePtr(std::uint32_t index) const { return m_keyframes.GetKeyframePtrByIndex(index); }
    bool RemoveKeyframe(std::uint32_t index) {
        if (index >= m_keyframes.Count() || GetIsReadOnly())
            return false;
        return m_keyframes.RemoveKeyframeByIndex(index);
    }
    bool AddKeyframe(const Time& t, const T& value) {
        if (GetIsReadOnly() || !m_keyframes.AddKeyframe(value, t, false))
            return false;
        NotifyCoreOfChanges();
        return true;
    }
    void Reset(const T& value) {
        Core::CAnimationCore* core = GetCorePtr();
        if (core == nullptr || GetIsReadOnly())
            return;
        if (GetSupportsKeyframes() && core->GetTimeScale() != 0) {
            m_keyframes.ClearKeyframes();
            T legal = value;
            LegalizeValue(legal);
            m_keyframes.AddKeyframe(legal, core->GetZeroTime(), false);
        }
        NotifyCoreOfChanges();
    }

    bool GetValidMinValue(T& out) const { return m_min ? (out = *m_min, true) : false; }
    bool GetValidMaxValue(T& out) const { return m_max ? (out = *m_max, true) : false; }
    void SetValidMinValue(const T& value) { m_min = std::make_unique<T>(value); }
    void SetValidMaxValue(const T& value) { m_max = std::make_unique<T>(value); }

    bool HasRovingKeyframes() const {
        for (std::uint32_t i = 0; i < m_keyframes.Count(); ++i)
            if (m_keyframes.GetKeyframePtrByIndex(i)->GetIsRoving())
                return true;
        return false;
    }
    void SelectKeyframes(const Time& start, const Time& end, const T& low, const T& high) {
        m_keyframes.SelectKeyframes(start, end, low, high);
    }
    void DisableBinaryKeyframeSearches() { m_keyframes.m_bBinaryKeyframeSearchesEnabled = false; }
    void EnableBinaryKeyframeSearches() { m_keyframes.m_bBinaryKeyframeSearchesEnabled = true; }

protected:
    // Interpolation of values that interpolate themselves; only inside the open interval between the
    // keyframes.
    bool InterpolateByTimeFraction(const K& from, const K& to, const Time& t, T& out) const {
        if (!(t > from.GetTime() && t < to.GetTime()))
            return false;
        const double fraction = Utilities::CalculatePercentBetweenTimes(from.GetTime(), to.GetTime(), t);
        return out.GetInterpolatedValues(from.Value(), to.Value(), fraction);
    }

    // Clamps to the valid limits; NaN passes unchanged.
    void ClampToLimits(T& value) const {
        if (m_min && value < *m_min)
            value = *m_min;
        if (m_max && value > *m_max)
            value = *m_max;
    }

    C m_keyframes;

private:
    bool HasKeyframes() const { return GetSupportsKeyframes() && m_keyframes.Count() > 0; }
    bool Moved(bool moved) {
        if (moved)
            NotifyCoreOfChanges();
        return moved;
    }

    std::unique_ptr<T> m_min;
    std::unique_ptr<T> m_max;
};

} // namespace AnimationCore::Properties

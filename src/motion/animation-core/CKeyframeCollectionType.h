#pragma once

#include "motion/animation-core/CRationalTime.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace AnimationCore::Keyframe {

// The keyframes of one property in time order, no two at one time. Positions count from 1 (0 is none);
// indexes count from 0.
template <typename K, typename T> class CKeyframeCollectionType {
public:
    using Time = Utilities::CRationalTime;

    enum KeyframeSearchMode { kKeyframeAtTime = 0, kKeyframeBeforeTime = 1, kKeyframeAfterTime = 4 };

    CKeyframeCollectionType() = default;
    virtual ~CKeyframeCollectionType() = default;
    CKeyframeCollectionType(const CKeyframeCollectionType&) = default;
    CKeyframeCollectionType& operator=(const CKeyframeCollectionType&) = default;

    void ClearKeyframes() { m_keyframes.clear(); }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_keyframes.size()); }
    std::uint32_t GetStartPos() const { return m_keyframes.empty() ? 0 : 1; }
    std::uint32_t GetEndPos() const { return Count(); }

    K GetNext(std::uint32_t& pos) const {
        if (!ValidPos(pos))
            return K();
        const K k = m_keyframes[pos - 1];
        pos = pos == Count() ? 0 : pos + 1;
        return k;
    }
    K GetPrev(std::uint32_t& pos) const {
        if (!ValidPos(pos))
            return K();
        return m_keyframes[pos-- - 1];
    }
    K* GetNextPtr(std::uint32_t& pos) {
        if (!ValidPos(pos))
            return nullptr;
        K* k = &m_keyframes[pos - 1];
        pos = pos == Count() ? 0 : pos + 1;
        return k;
    }
    K* GetPrevPtr(std::uint32_t& pos) {
        if (!ValidPos(pos))
            return nullptr;
        return &m_keyframes[pos-- - 1];
    }
    bool GetKeyframeByIndex(std::uint32_t i, K& out) const {
        if (i >= Count())
            return false;
        out = m_keyframes[i];
        return true;
    }
    K* GetKeyframePtrByIndex(std::uint32_t i) { return i < Count() ? &m_keyframes[i] : nullptr; }
    const K* GetKeyframePtrByIndex(std::uint32_t i) const { return i < Count() ? &m_keyframes[i] : nullptr; }

    bool SearchForKeyframe(const Time& t, KeyframeSearchMode mode, std::uint32_t& index) const {
        index = 0;
        if (m_keyframes.empty())
            return false;
        const Time first = m_keyframes.front().GetTime(), last = m_keyframes.back().GetTime();
        if (t.IsZero()) {
            switch (mode) {
            case kKeyframeAtTime:
                return t == first;
            case kKeyframeAfterTime:
                if (Count() < 2)
                    return false;
                index = 1;
                return true;
            default:
                return false;
            }
        }
        if (!m_bBinaryKeyframeSearchesEnabled)
            return SearchForKeyframeHelperLinear(t, mode, index);
        if (t >= first && t <= last)
            return Count() < 4 ? SearchForKeyframeHelperLinear(t, mode, index)
                               : SearchForKeyframeHelperBinary(t, mode, index);
        if (mode == kKeyframeBeforeTime && t > last) {
            index = Count() - 1;
            return true;
        }
        if (mode == kKeyframeAfterTime && t < first) {
            index = 0;
            return true;
        }
        return false;
    }

    bool SearchForKeyframeHelperLinear(const Time& t, KeyframeSearchMode mode, std::uint32_t& index) const {
        const std::uint32_t count = Count();
        if (mode == kKeyframeBeforeTime) {
            for (std::uint32_t i = count; i-- > 0;)
                if (m_keyframes[i].GetTime() < t)
                    return index = i, true;
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const Time time = m_keyframes[i].GetTime();
            if ((mode == kKeyframeAtTime && time == t) || (mode == kKeyframeAfterTime && time > t))
                return index = i, true;
        }
        return false;
    }

    bool SearchForKeyframeHelperBinary(const Time& t, KeyframeSearchMode mode, std::uint32_t& index) const {
        if (!m_bBinaryKeyframeSearchesEnabled || Count() < 4)
            return false;
        std::uint32_t lo = 0, hi = Count() - 1;
        do {
            const std::uint32_t mid = (lo + hi) / 2;
            const Time time = m_keyframes[mid].GetTime();
            if (t < time) {
                hi = mid;
            } else if (t > time) {
                lo = mid;
            } else {
                switch (mode) {
                case kKeyframeAtTime:
                    return index = mid, true;
                case kKeyframeBeforeTime:
                    return mid == 0 ? false : (index = mid - 1, true);
                default:
                    return mid == Count() - 1 ? false : (index = mid + 1, true);
                }
            }
        } while (hi - lo > 1);
        switch (mode) {
        case kKeyframeAtTime:
            if (t == m_keyframes[Count() - 1].GetTime())
                return index = Count() - 1, true;
            if (t == m_keyframes[0].GetTime())
                return index = 0, true;
            return false;
        case kKeyframeBeforeTime:
            return t > m_keyframes[lo].GetTime() ? (index = lo, true) : false;
        default:
            return t < m_keyframes[hi].GetTime() ? (index = hi, true) : false;
        }
    }

    bool GetKeyframeIndex(const Time& t, std::uint32_t& index) const {
        return SearchForKeyframe(t, kKeyframeAtTime, index);
    }
    bool KeyframeExistsAtTime(const Time& t, bool nonRovingOnly) const {
        std::uint32_t i = 0;
        if (!SearchForKeyframe(t, kKeyframeAtTime, i))
            return false;
        return !(nonRovingOnly && m_keyframes[i].GetIsRoving());
    }
    bool KeyframeExistsBeforeTime(const Time& t) const {
        std::uint32_t i = 0;
        return SearchForKeyframe(t, kKeyframeBeforeTime, i);
    }
    bool KeyframeExistsAfterTime(const Time& t) const {
        std::uint32_t i = 0;
        return SearchForKeyframe(t, kKeyframeAfterTime, i);
    }
    bool GetKeyframeAtTime(const Time& t, K& out) const { return CopyFound(t, kKeyframeAtTime, out); }
    bool GetKeyframeBefore(const Time& t, K& out) const { return CopyFound(t, kKeyframeBeforeTime, out); }
    bool GetKeyframeAfter(const Time& t, K& out) const { return CopyFound(t, kKeyframeAfterTime, out); }
    bool GetKeyframeValue(const Time& t, T& out) const {
        const K* k = Find(t);
        return k != nullptr ? (k->GetValue(out), true) : false;
    }
    bool SetKeyframeValue(const Time& t, const T& value) {
        K* k = Find(t);
        return k != nullptr ? (k->SetValue(value), true) : false;
    }
    bool IsKeyframeSelected(const Time& t) const {
        const K* k = Find(t);
        return k != nullptr && k->GetIsSelected();
    }
    void SelectKeyframe(const Time& t, bool selected) {
        if (K* k = Find(t))
            k->SetIsSelected(selected);
    }
    bool IsKeyframeRoving(const Time& t) const {
        const K* k = Find(t);
        return k != nullptr && k->GetIsRoving();
    }
    bool SetKeyframeRoving(const Time& t, bool roving) {
        K* k = Find(t);
        return k != nullptr ? (k->SetIsRoving(roving), true) : false;
    }
    bool RemoveKeyframe(const Time& t) {
        std::uint32_t i = 0;
        return SearchForKeyframe(t, kKeyframeAtTime, i) && RemoveKeyframeByIndex(i);
    }

    bool GetKeyframesBeforeAndAfter(const Time& t, K& before, K& after, bool& hasBefore,
                                    bool& hasAfter) const {
        hasBefore = hasAfter = false;
        if (m_keyframes.empty())
            return false;
        if (t.IsZero()) {
            if (Count() >= 2) {
                after = m_keyframes[1];
                hasAfter = true;
            }
            return true;
        }
        std::uint32_t i = 0;
        if (!SearchForKeyframe(t, kKeyframeBeforeTime, i))
            return false;
        before = m_keyframes[i];
        hasBefore = true;
        if (i + 1 < Count()) {
            after = m_keyframes[i + 1];
            hasAfter = true;
        }
        return true;
    }

    bool AddKeyframe(const T& value, const Time& t, bool roving) {
        if (KeyframeExistsAtTime(t, false))
            return false;
        K k(value, t);
        k.SetIsRoving(roving);
        if (m_keyframes.empty()) {
            if (t.IsZero())
                k.SetIsRoving(false);
            m_keyframes.push_back(k);
            return true;
        }
        // Keyframes read in order arrive after the last one; skip the search for them.
        if (m_bBinaryKeyframeSearchesEnabled && t > m_keyframes.back().GetTime()) {
            m_keyframes.push_back(k);
            return true;
        }
        std::uint32_t i = 0;
        if (SearchForKeyframe(t, kKeyframeBeforeTime, i))
            m_keyframes.insert(m_keyframes.begin() + i + 1, k);
        else
            m_keyframes.push_front(k);
        return true;
    }
    bool RemoveKeyframe(std::uint32_t pos) {
        if (!ValidPos(pos))
            return false;
        m_keyframes.erase(m_keyframes.begin() + (pos - 1));
        return true;
    }
    bool RemoveKeyframeByIndex(std::uint32_t i) { return i < Count() && RemoveKeyframe(i + 1); }

    bool RemoveKeyframesInRange(const Time& start, const Time& end, bool includeTimeZero) {
        for (std::uint32_t i = Count(); i-- > 0;) {
            const Time time = m_keyframes[i].GetTime();
            if (time >= start && time <= end && (includeTimeZero || !time.IsZero()))
                m_keyframes.erase(m_keyframes.begin() + i);
            if (time < start)
                break;
        }
        return true;
    }
    void RemoveSelectedKeyframes() {
        for (std::uint32_t i = Count(); i-- > 1;)
            if (m_keyframes[i].GetIsSelected())
                m_keyframes.erase(m_keyframes.begin() + i);
    }

    bool MoveKeyframe(const Time& from, const Time& to, bool reorder, bool failIfOccupied) {
        if (from == to)
            return true;
        if (Find(from) == nullptr)
            return false;
        if (KeyframeExistsAtTime(to, false)) {
            if (failIfOccupied)
                return false;
            RemoveKeyframe(to);
        }
        K* k = Find(from);
        if (k == nullptr)
            return false;
        k->SetTime(to);
        if (reorder)
            ReorderKeyframes();
        return true;
    }

    bool MoveKeyframes(const Time& start, const Time& end, const Time& offset, bool removeSource) {
        std::vector<K> copies;
        for (const K& k : m_keyframes) {
            const Time time = k.GetTime();
            if (time >= start && time <= end)
                copies.push_back(k);
            if (time > end)
                break;
        }
        if (copies.empty())
            return true;
        if (removeSource)
            RemoveKeyframesInRange(start, end, false);
        RemoveKeyframesInRange(start + offset, end + offset, false);
        for (const K& k : copies) {
            const Time newTime = k.GetTime() + offset;
            if (KeyframeExistsAtTime(newTime, false))
                RemoveKeyframe(newTime);
            AddKeyframe(k.Value(), newTime, false);
        }
        ReorderKeyframes();
        return true;
    }

    bool ReverseKeyframes() {
        if (Count() < 2)
            return true;
        const Time last = m_keyframes.back().GetTime();
        for (K& k : m_keyframes)
            k.SetTime(last - k.GetTime());
        ReorderKeyframes();
        return true;
    }

    void ReorderKeyframes() { std::sort(m_keyframes.begin(), m_keyframes.end(), KeyframeTimeSortCompare); }
    void EnsureProperTimeOrder() { ReorderKeyframes(); }
    static bool KeyframeTimeSortCompare(const K& a, const K& b) { return a.GetTime() < b.GetTime(); }

    virtual bool ChangeTimeScale(std::uint32_t scale) {
        for (K& k : m_keyframes)
            k.SetTimeScale(scale);
        return !m_keyframes.empty();
    }

    bool GetTimeRangeOfKeyframes(Time& start, Time& end, bool selectedOnly) const {
        if (m_keyframes.empty())
            return false;
        if (!selectedOnly) {
            start = m_keyframes.front().GetTime();
            end = m_keyframes.back().GetTime();
            return true;
        }
        bool any = false;
        for (const K& k : m_keyframes) {
            if (!k.GetIsSelected())
                continue;
            if (!any)
                start = k.GetTime();
            end = k.GetTime();
            any = true;
        }
        return any;
    }

    void SelectAllKeyframes(bool selected) {
        for (K& k : m_keyframes)
            k.SetIsSelected(selected);
    }
    void SelectKeyframes(const Time& start, const Time& end, const T& low, const T& high) {
        for (K& k : m_keyframes) {
            const Time time = k.GetTime();
            if (time >= start && time <= end && k.Value() >= low && k.Value() <= high)
                k.SetIsSelected(true);
        }
    }
    bool AnyKeyframesSelected() const { return GetNumSelectedKeyframes() > 0; }
    std::uint32_t GetNumSelectedKeyframes() const {
        return static_cast<std::uint32_t>(std::count_if(m_keyframes.begin(), m_keyframes.end(),
                                                        [](const K& k) { return k.GetIsSelected(); }));
    }

    // True while the keyframes are in time order, so that searches may bisect.
    bool m_bBinaryKeyframeSearchesEnabled = true;

private:
    bool ValidPos(std::uint32_t pos) const { return pos != 0 && pos <= Count(); }
    const K* Find(const Time& t) const {
        std::uint32_t i = 0;
        return SearchForKeyframe(t, kKeyframeAtTime, i) ? &m_keyframes[i] : nullptr;
    }
    K* Find(const Time& t) {
        std::uint32_t i = 0;
        return SearchForKeyframe(t, kKeyframeAtTime, i) ? &m_keyframes[i] : nullptr;
    }
    bool CopyFound(const Time& t, KeyframeSearchMode mode, K& out) const {
        std::uint32_t i = 0;
        if (!SearchForKeyframe(t, mode, i))
            return false;
        out = m_keyframes[i];
        return true;
    }

    std::deque<K> m_keyframes;
};

} // namespace AnimationCore::Keyframe

#include "motion/animation-core/CKeyframeCollectionType.h"
#include "motion/animation-core/CubicBezierKeyframe.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace AnimationCore::Keyframe;
using AnimationCore::Utilities::CRationalTime;

namespace {

using DoubleCollection = CKeyframeCollectionType<TypedKeyframe<double>, double>;

CRationalTime T(std::int32_t value) {
    return CRationalTime(value, 24000);
}

DoubleCollection Make(std::initializer_list<std::int32_t> times) {
    DoubleCollection c;
    for (std::int32_t t : times)
        c.AddKeyframe(t / 1000.0, T(t), false);
    return c;
}

std::vector<std::int32_t> Times(const DoubleCollection& c) {
    std::vector<std::int32_t> times;
    for (std::uint32_t i = 0; i < c.Count(); ++i)
        times.push_back(c.GetKeyframePtrByIndex(i)->GetTime().GetValue());
    return times;
}

TEST(TypedKeyframe, TimeScaleChangesKeepTheCount) {
    TypedKeyframe<double> k(1.0, CRationalTime(3000, 1000));
    k.SetTimeScale(24000);
    EXPECT_EQ(k.GetTime(), T(3000));
    EXPECT_FALSE(k.GetIsRoving() || k.GetIsSelected());

    AnimationCore::DataTypes::CubicBezierPoint p;
    p.anchor.value = 1;
    p.next = p.anchor;
    p.previous.value = 1 + 1e-12;
    CubicBezierKeyframe b(p, CRationalTime(1000, 1000));
    b.SetTimeScale(24000);
    EXPECT_EQ(b.Value().next.time.GetScale(), 24000u);
    EXPECT_FALSE(b.PreviousHandleIsIn());
    EXPECT_TRUE(b.NextHandleIsIn());
}

TEST(CKeyframeCollectionType, EmptyCollectionAnswers) {
    DoubleCollection c;
    std::uint32_t index = 7, pos = 1;
    EXPECT_FALSE(c.SearchForKeyframe(T(1000), DoubleCollection::kKeyframeAtTime, index));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(c.GetStartPos(), 0u);
    EXPECT_EQ(c.GetEndPos(), 0u);
    EXPECT_EQ(c.GetNext(pos).GetTime(), CRationalTime());
    EXPECT_EQ(pos, 1u);
    CRationalTime start, end;
    EXPECT_FALSE(c.GetTimeRangeOfKeyframes(start, end, false));
    TypedKeyframe<double> before, after;
    bool hasBefore = true, hasAfter = true;
    EXPECT_FALSE(c.GetKeyframesBeforeAndAfter(T(1000), before, after, hasBefore, hasAfter));
    EXPECT_FALSE(c.ChangeTimeScale(48000));
    c.RemoveSelectedKeyframes();
    EXPECT_TRUE(c.ReverseKeyframes());
}

TEST(CKeyframeCollectionType, AddKeepsOrderAndUniqueness) {
    DoubleCollection c;
    ASSERT_TRUE(c.AddKeyframe(0, T(0), true));
    EXPECT_FALSE(c.GetKeyframePtrByIndex(0)->GetIsRoving());
    EXPECT_FALSE(c.AddKeyframe(1, T(0), false));
    for (std::int32_t t : {3000, 1000, 2000})
        ASSERT_TRUE(c.AddKeyframe(t, T(t), false));
    EXPECT_EQ(Times(c), (std::vector<std::int32_t>{0, 1000, 2000, 3000}));
    EXPECT_FALSE(c.AddKeyframe(9, T(2000), false));
    ASSERT_TRUE(c.AddKeyframe(5, T(5000), true));
    EXPECT_TRUE(c.IsKeyframeRoving(T(5000)));
}

TEST(CKeyframeCollectionType, SearchesByBisectionAndScan) {
    const DoubleCollection c = Make({0, 1000, 2000, 3000, 4000});
    using C = DoubleCollection;
    struct Case {
        std::int32_t time;
        C::KeyframeSearchMode mode;
        bool found;
        std::uint32_t index;
    } cases[] = {
        {2000, C::kKeyframeAtTime, true, 2},     {2000, C::kKeyframeBeforeTime, true, 1},
        {2000, C::kKeyframeAfterTime, true, 3},  {2500, C::kKeyframeBeforeTime, true, 2},
        {2500, C::kKeyframeAfterTime, true, 3},  {9000, C::kKeyframeBeforeTime, true, 4},
        {9000, C::kKeyframeAfterTime, false, 0}, {0, C::kKeyframeBeforeTime, false, 0},
        {0, C::kKeyframeAfterTime, true, 1},     {4000, C::kKeyframeAtTime, true, 4},
        {2500, C::kKeyframeAtTime, false, 0},
    };
    for (const Case& k : cases) {
        std::uint32_t index = 99;
        EXPECT_EQ(c.SearchForKeyframe(T(k.time), k.mode, index), k.found) << k.time << " mode " << k.mode;
        if (k.found) {
            EXPECT_EQ(index, k.index) << k.time << " mode " << k.mode;
        }
    }
    EXPECT_FALSE(c.KeyframeExistsAtTime(CRationalTime(0, 1), false));

    DoubleCollection moved = Make({0, 1000, 2000, 3000, 4000});
    ASSERT_TRUE(moved.MoveKeyframe(T(0), T(500), true, true));
    EXPECT_TRUE(moved.KeyframeExistsAtTime(T(500), false));
    // Before the first keyframe, bisecting or not, the one after is the first.
    std::uint32_t first = 99;
    ASSERT_TRUE(moved.SearchForKeyframe(T(200), C::kKeyframeAfterTime, first));
    EXPECT_EQ(first, 0u);
    EXPECT_FALSE(moved.SearchForKeyframe(T(200), C::kKeyframeBeforeTime, first));

    DoubleCollection unordered = Make({0, 1000, 2000});
    unordered.m_bBinaryKeyframeSearchesEnabled = false;
    ASSERT_TRUE(unordered.MoveKeyframe(T(0), T(3000), false, true));
    std::uint32_t index = 0;
    ASSERT_TRUE(unordered.GetKeyframeIndex(T(2000), index));
    EXPECT_EQ(index, 2u);
    ASSERT_TRUE(unordered.SearchForKeyframe(T(1500), DoubleCollection::kKeyframeAfterTime, index));
    EXPECT_EQ(unordered.GetKeyframePtrByIndex(index)->GetTime(), T(3000));
}

TEST(CKeyframeCollectionType, RangeEdits) {
    struct Case {
        const char* name;
        std::function<void(DoubleCollection&)> edit;
        std::initializer_list<std::int32_t> before;
        std::vector<std::int32_t> after;
    } cases[] = {
        {"remove range sparing zero",
         [](auto& c) { c.RemoveKeyframesInRange(T(0), T(2000), false); },
         {0, 1000, 2000, 3000},
         {0, 3000}},
        {"remove range with zero",
         [](auto& c) { c.RemoveKeyframesInRange(T(0), T(2000), true); },
         {0, 1000, 2000, 3000},
         {3000}},
        {"remove selection keeps the first",
         [](auto& c) {
             c.SelectAllKeyframes(true);
             c.RemoveSelectedKeyframes();
         },
         {0, 1000, 2000},
         {0}},
        {"move onto an occupied time refused",
         [](auto& c) { EXPECT_FALSE(c.MoveKeyframe(T(1000), T(2000), true, true)); },
         {0, 1000, 2000},
         {0, 1000, 2000}},
        {"move onto an occupied time replaces",
         [](auto& c) { c.MoveKeyframe(T(1000), T(2000), true, false); },
         {0, 1000, 2000},
         {0, 2000}},
        {"move from nothing",
         [](auto& c) { EXPECT_FALSE(c.MoveKeyframe(T(1500), T(2000), true, false)); },
         {0, 1000, 2000},
         {0, 1000, 2000}},
        {"move a range",
         [](auto& c) { c.MoveKeyframes(T(0), T(1000), T(5000), true); },
         {0, 1000, 2000},
         {0, 2000, 5000, 6000}},
        {"reverse", [](auto& c) { c.ReverseKeyframes(); }, {500, 1000, 4000}, {0, 3000, 3500}},
    };
    for (const Case& k : cases) {
        DoubleCollection c = Make(k.before);
        k.edit(c);
        EXPECT_EQ(Times(c), k.after) << k.name;
    }
    DoubleCollection moved = Make({0, 1000, 2000});
    moved.SelectAllKeyframes(true);
    moved.SetKeyframeRoving(T(1000), true);
    moved.MoveKeyframes(T(0), T(1000), T(5000), true);
    EXPECT_FALSE(moved.IsKeyframeSelected(T(6000)) || moved.IsKeyframeRoving(T(6000)));
    double value = 0;
    ASSERT_TRUE(moved.GetKeyframeValue(T(6000), value));
    EXPECT_EQ(value, 1.0);
}

TEST(CKeyframeCollectionType, BracketsAndRanges) {
    DoubleCollection c = Make({0, 1000, 2000});
    TypedKeyframe<double> before, after;
    bool hasBefore = false, hasAfter = false;
    ASSERT_TRUE(c.GetKeyframesBeforeAndAfter(T(2000), before, after, hasBefore, hasAfter));
    EXPECT_EQ(before.GetTime(), T(1000));
    EXPECT_EQ(after.GetTime(), T(2000));
    ASSERT_TRUE(c.GetKeyframesBeforeAndAfter(T(5000), before, after, hasBefore, hasAfter));
    EXPECT_TRUE(hasBefore && !hasAfter);
    ASSERT_TRUE(c.GetKeyframesBeforeAndAfter(T(0), before, after, hasBefore, hasAfter));
    EXPECT_TRUE(!hasBefore && hasAfter && after.GetTime() == T(1000));

    DoubleCollection five = Make({0, 1000, 2000, 3000, 4000});
    five.SelectKeyframe(T(1000), true);
    five.SelectKeyframe(T(3000), true);
    CRationalTime start, end;
    ASSERT_TRUE(five.GetTimeRangeOfKeyframes(start, end, true));
    EXPECT_EQ(start, T(1000));
    EXPECT_EQ(end, T(3000));
    five.SelectKeyframes(T(1000), T(3000), 1.5, 2.5);
    EXPECT_EQ(five.GetNumSelectedKeyframes(), 3u);
    ASSERT_TRUE(five.ChangeTimeScale(48000));
    EXPECT_EQ(five.GetKeyframePtrByIndex(2)->GetTime(), CRationalTime(2000, 48000));
}

TEST(CKeyframeCollectionType, RandomEditsKeepTimesSortedAndUnique) {
    std::mt19937 rng(8);
    DoubleCollection c = Make({0});
    for (int step = 0; step < 2000; ++step) {
        const std::int32_t a = static_cast<std::int32_t>(rng() % 40) * 500,
                           b = static_cast<std::int32_t>(rng() % 40) * 500;
        switch (rng() % 5) {
        case 0:
            c.AddKeyframe(a, T(a), rng() % 2 == 0);
            break;
        case 1:
            c.MoveKeyframe(T(a), T(b), true, rng() % 2 == 0);
            break;
        case 2:
            c.MoveKeyframes(T(std::min(a, b)), T(std::max(a, b)), T(1000), rng() % 2 == 0);
            break;
        case 3:
            c.RemoveKeyframesInRange(T(std::min(a, b)), T(std::min(a, b) + 1000), false);
            break;
        default:
            c.ReverseKeyframes();
            c.ReverseKeyframes();
            break;
        }
        const std::vector<std::int32_t> times = Times(c);
        ASSERT_TRUE(std::is_sorted(times.begin(), times.end())) << step;
        ASSERT_TRUE(std::adjacent_find(times.begin(), times.end()) == times.end()) << step;
    }
}

} // namespace

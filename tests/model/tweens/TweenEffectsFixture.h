#pragma once

#include "model/tweens/COrvexAnimationCore.h"
#include "motion/animation-core/AnimationPropertyBase.h"
#include "motion/animation-core/CPropertyContainer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TweenTest {

using Time = OrvexMotion::COrvexAnimationCore::Time;
using Color = OrvexMotion::COrvexAnimationCore::Color;
using Gradient = OrvexMotion::COrvexAnimationCore::Gradient;

// A 24-frame tween at 24 frames per second, as the frame code creates one.
class TweenEffectsTest : public ::testing::Test {
protected:
    TweenEffectsTest() {
        core.SetFrameRate(24.0);
        core.InitializePropertyTree();
        core.SetDuration(Frame(24), false);
    }

    static Time Frame(std::int32_t frame) { return Time(frame * 1000, 24000); }

    static std::vector<std::u16string> PropertyIds(const AnimationCore::Properties::CPropertyContainer& c) {
        std::vector<std::u16string> ids;
        for (std::uint32_t i = 0; i < c.GetTotalProperties(); ++i)
            ids.push_back(c.GetProperty(i)->GetId());
        return ids;
    }

    static std::vector<std::u16string> ChildIds(const AnimationCore::Properties::CPropertyContainer& c) {
        std::vector<std::u16string> ids;
        for (std::uint32_t i = 0; i < c.GetTotalChildContainers(); ++i)
            ids.push_back(c.GetChildContainer(i)->GetId());
        return ids;
    }

    OrvexMotion::COrvexAnimationCore core;
};

} // namespace TweenTest

#pragma once

#include "motion/animation-core/AnimationCoreHost.h"
#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/CAnimationCore.h"
#include "motion/animation-core/CPropertyFactory.h"
#include "motion/animation-core/CubicBezierProperty.h"

#include <cstdint>

namespace MotionTest {

// A host whose clock the test sets.
class ManualClockHost : public AnimationCore::Core::AnimationCoreHost {
public:
    std::uint32_t GetTimeStamp() override { return now; }
    std::uint32_t now = 0;
};

// Maps a few ids of the motion-tween property set onto their classes.
class TestPropertyFactory : public AnimationCore::Core::CPropertyFactory {
public:
    AnimationCore::Properties::AnimationPropertyBase* AllocateProperty(const std::u16string& id) override {
        if (id == u"Motion_X" || id == u"Motion_Y" || id == u"Motion_Z" || id == u"Rotation_Z")
            return new AnimationCore::Properties::CubicBezierProperty();
        if (id == u"Tint_Color")
            return new AnimationCore::Properties::BasicColorProperty();
        return nullptr;
    }
};

// The smallest concrete core: it counts the hook calls that the base core makes.
class TestAnimationCore : public AnimationCore::Core::CAnimationCore {
public:
    explicit TestAnimationCore(std::uint32_t timeScale = 24000) {
        SetTimeScale(timeScale);
        SetPropertyFactory(&factory);
    }

    void RecalcRovingKeyframeTimes() override { ++rovingRecalcs; }
    void RecalcSpatialPathTimeMaps() override { ++timeMapRecalcs; }
    void WriteXmlMetadata(AnimationCore::XML::CAnimCoreXmlWriter&, xercesc::DOMElement*) const override {}
    void ReadXmlMetadata(AnimationCore::XML::CAnimCoreXmlNode&) override {}

    TestPropertyFactory factory;
    int rovingRecalcs = 0;
    int timeMapRecalcs = 0;
};

} // namespace MotionTest

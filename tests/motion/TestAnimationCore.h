#pragma once

#include "motion/animation-core/AnimationCoreHost.h"
#include "motion/animation-core/BasicColorProperty.h"
#include "motion/animation-core/CAnimationCore.h"
#include "motion/animation-core/CPropertyFactory.h"
#include "motion/animation-core/CubicBezierProperty.h"
#include "motion/animation-core/SpatialPathManager.h"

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
        spatialPath.SetAnimationCore(this);
    }

    void RecalcRovingKeyframeTimes() override {
        ++rovingRecalcs;
        spatialPath.RecalcRovingKeyframeTimes();
    }
    void RecalcSpatialPathTimeMaps() override {
        ++timeMapRecalcs;
        spatialPath.RecalcSpatialPathTimeMaps();
    }
    bool PropertyIsSpatial(const AnimationCore::Properties::AnimationPropertyBase* p) const override {
        return spatialPath.PropertyIsSpatial(p);
    }
    void ValidatePathKeyframes() override { spatialPath.ValidatePathKeyframes(); }
    void WriteXmlMetadata(AnimationCore::XML::CAnimCoreXmlWriter&, xercesc::DOMElement*) const override {}
    void ReadXmlMetadata(AnimationCore::XML::CAnimCoreXmlNode&) override {}

    TestPropertyFactory factory;
    // Over X, Y and Z once a test hands them over; inert until then.
    AnimationCore::SpatialPath::SpatialPathManager spatialPath;
    int rovingRecalcs = 0;
    int timeMapRecalcs = 0;
};

} // namespace MotionTest

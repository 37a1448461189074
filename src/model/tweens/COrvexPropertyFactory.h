#pragma once

#include "motion/animation-core/CPropertyFactory.h"

#include <string>

namespace OrvexMotion {

// Knows the class of every property a motion tween's property set creates, by id.
class COrvexPropertyFactory : public AnimationCore::Core::CPropertyFactory {
public:
    ~COrvexPropertyFactory() override = default;
    // A new property for an id of the tween's set (ids compare exactly), or null for any other id.
    AnimationCore::Properties::AnimationPropertyBase* AllocateProperty(const std::u16string& id) override;
};

} // namespace OrvexMotion

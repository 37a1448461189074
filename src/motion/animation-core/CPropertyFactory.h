#pragma once

#include <string>

namespace AnimationCore::Properties {
class AnimationPropertyBase;
}

namespace AnimationCore::Core {

// Creates the properties of a core's own property set by id.
class CPropertyFactory {
public:
    virtual ~CPropertyFactory() = default;
    // A new property owned by the caller, or null for an unknown id.
    virtual Properties::AnimationPropertyBase* AllocateProperty(const std::u16string& id) = 0;
};

} // namespace AnimationCore::Core

#pragma once

#include <cstdint>

namespace AnimationCore::Core {

// The clock that drives a core's change stamps; the application answers with a millisecond tick count.
class AnimationCoreHost {
public:
    virtual std::uint32_t GetTimeStamp() = 0;

protected:
    // Hosts are destroyed as their own classes, never through this interface.
    ~AnimationCoreHost() = default;
};

} // namespace AnimationCore::Core

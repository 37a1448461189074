#pragma once

#include <cstdint>

namespace AnimationCore {

// The longest span a document can hold; times beyond it in motion XML are not ours and would ask for
// millions of samples.
inline constexpr std::int32_t kMaxMotionFrames = 16000;
inline constexpr std::int32_t kMaxMotionTimeValue = kMaxMotionFrames * 1000;
// The standard tree is three containers deep.
inline constexpr int kMaxContainerDepth = 64;

} // namespace AnimationCore

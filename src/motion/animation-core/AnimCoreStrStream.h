#pragma once

#include "motion/animation-core/AnimCoreOStrStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace AnimationCore {

// Reads numbers the way formatted stream extraction does: leading blanks skipped, an optional sign, the
// longest numeric prefix; a failed read leaves the target as it was. Values out of the target's range,
// "nan" and "inf" are not numbers, and an unsigned target refuses a leading "-".
class AnimCoreStrStream : public AnimCoreOStrStream {
public:
    AnimCoreStrStream() = default;
    explicit AnimCoreStrStream(const std::u16string& text) { str(text); }
    using AnimCoreOStrStream::str;

    AnimCoreStrStream& operator>>(std::int32_t& value);
    AnimCoreStrStream& operator>>(std::uint32_t& value);
    AnimCoreStrStream& operator>>(double& value);
    AnimCoreStrStream& operator>>(float& value);
    // 0 and 1 only.
    AnimCoreStrStream& operator>>(bool& value);
    // One hexadecimal number, with or without "0x".
    bool ReadHex(std::uint32_t& value);

protected:
    void Rewind() override { m_pos = 0; }

private:
    // The ASCII text of the numeric prefix at the read position, which it passes.
    std::string TakeNumber(bool allowSign, bool allowFraction);
    bool ReadSignedWide(std::int64_t& value);

    std::size_t m_pos = 0;
};

} // namespace AnimationCore

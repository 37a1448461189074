#pragma once

#include <cstdint>
#include <string>

namespace AnimationCore {

// Formats numbers into UTF-16 text in the classic convention: "%d", "%u", "%g" with six significant
// digits, booleans as 1 and 0.
class AnimCoreOStrStream {
public:
    AnimCoreOStrStream& operator<<(std::int32_t value);
    AnimCoreOStrStream& operator<<(std::uint32_t value);
    AnimCoreOStrStream& operator<<(double value);
    AnimCoreOStrStream& operator<<(float value) { return *this << static_cast<double>(value); }
    AnimCoreOStrStream& operator<<(bool value) { return *this << static_cast<std::int32_t>(value ? 1 : 0); }
    AnimCoreOStrStream& operator<<(const std::u16string& text);

    const std::u16string& str() const { return m_text; }
    void str(const std::u16string& text);
    bool fail() const { return m_failed; }
    void clear() { m_failed = false; }

protected:
    virtual void Rewind() {}

    std::u16string m_text;
    bool m_failed = false;

private:
    void AppendAscii(const char* begin, const char* end);
};

void ResetStringStream(AnimCoreOStrStream& stream);

} // namespace AnimationCore

#include "motion/animation-core/AnimCoreOStrStream.h"

#include <charconv>

namespace AnimationCore {

void AnimCoreOStrStream::AppendAscii(const char* begin, const char* end) {
    for (const char* p = begin; p != end; ++p)
        m_text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
}

AnimCoreOStrStream& AnimCoreOStrStream::operator<<(std::int32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendAscii(buffer, result.ptr);
    return *this;
}

AnimCoreOStrStream& AnimCoreOStrStream::operator<<(std::uint32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    AppendAscii(buffer, result.ptr);
    return *this;
}

AnimCoreOStrStream& AnimCoreOStrStream::operator<<(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    AppendAscii(buffer, result.ptr);
    return *this;
}

AnimCoreOStrStream& AnimCoreOStrStream::operator<<(const std::u16string& text) {
    m_text += text;
    return *this;
}

void AnimCoreOStrStream::str(const std::u16string& text) {
    m_text = text;
    Rewind();
}

void ResetStringStream(AnimCoreOStrStream& stream) {
    stream.clear();
    stream.str(std::u16string());
}

} // namespace AnimationCore

#include "motion/animation-core/AnimCoreStrStream.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace AnimationCore {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

std::string AnimCoreStrStream::TakeNumber(bool allowSign, bool allowFraction) {
    const std::u16string& t = m_text;
    std::size_t i = m_pos;
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    std::string number;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        if (!allowSign && t[i] == u'-')
            return std::string();
        if (t[i] == u'-')
            number.push_back('-');
        ++i;
    }
    std::size_t digits = 0;
    auto takeDigits = [&] {
        while (i < t.size() && IsDigit(t[i])) {
            number.push_back(static_cast<char>(t[i++]));
            ++digits;
        }
    };
    takeDigits();
    if (allowFraction) {
        if (i < t.size() && t[i] == u'.') {
            number.push_back('.');
            ++i;
            takeDigits();
        }
        if (digits > 0 && i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
            // An exponent without digits is not part of the number.
            std::size_t j = i + 1;
            if (j < t.size() && (t[j] == u'+' || t[j] == u'-'))
                ++j;
            if (j < t.size() && IsDigit(t[j])) {
                number.append(t[i + 1] == u'-' ? "e-" : "e");
                i = j;
                while (i < t.size() && IsDigit(t[i]))
                    number.push_back(static_cast<char>(t[i++]));
            }
        }
    }
    if (digits == 0)
        return std::string();
    m_pos = i;
    return number;
}

bool AnimCoreStrStream::ReadSignedWide(std::int64_t& value) {
    const std::string number = TakeNumber(true, false);
    std::int64_t parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (number.empty() || result.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

AnimCoreStrStream& AnimCoreStrStream::operator>>(std::int32_t& value) {
    std::int64_t parsed = 0;
    if (!ReadSignedWide(parsed) || parsed < std::numeric_limits<std::int32_t>::min() ||
        parsed > std::numeric_limits<std::int32_t>::max())
        m_failed = true;
    else
        value = static_cast<std::int32_t>(parsed);
    return *this;
}

AnimCoreStrStream& AnimCoreStrStream::operator>>(std::uint32_t& value) {
    const std::string number = TakeNumber(false, false);
    std::uint32_t parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (number.empty() || result.ec != std::errc())
        m_failed = true;
    else
        value = parsed;
    return *this;
}

AnimCoreStrStream& AnimCoreStrStream::operator>>(double& value) {
    const std::string number = TakeNumber(true, true);
    double parsed = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (number.empty() || result.ec != std::errc() || !std::isfinite(parsed))
        m_failed = true;
    else
        value = parsed;
    return *this;
}

AnimCoreStrStream& AnimCoreStrStream::operator>>(float& value) {
    double parsed = 0.0;
    *this >> parsed;
    if (!m_failed && std::fabs(parsed) > std::numeric_limits<float>::max())
        m_failed = true;
    else if (!m_failed)
        value = static_cast<float>(parsed);
    return *this;
}

AnimCoreStrStream& AnimCoreStrStream::operator>>(bool& value) {
    std::int64_t parsed = 0;
    if (!ReadSignedWide(parsed) || (parsed != 0 && parsed != 1))
        m_failed = true;
    else
        value = parsed == 1;
    return *this;
}

bool AnimCoreStrStream::ReadHex(std::uint32_t& value) {
    const std::u16string& t = m_text;
    std::size_t i = m_pos;
    while (i < t.size() && IsBlank(t[i]))
        ++i;
    if (i + 2 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X') && IsHexDigit(t[i + 2]))
        i += 2;
    std::string digits;
    while (i < t.size() && IsHexDigit(t[i]))
        digits.push_back(static_cast<char>(t[i++]));
    std::uint32_t parsed = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 16);
    if (digits.empty() || result.ec != std::errc()) {
        m_failed = true;
        return false;
    }
    m_pos = i;
    value = parsed;
    return true;
}

} // namespace AnimationCore

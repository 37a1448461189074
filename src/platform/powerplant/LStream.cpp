#include "platform/powerplant/LStream.h"

#include "platform/powerplant/LException.h"

#include <algorithm>
#include <cstring>

LStream::LStream(const void* data, size_t size)
    : m_bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

void LStream::SetMarker(size_t marker) {
    m_marker = std::min(marker, m_bytes.size());
}

void LStream::ReadBlock(void* buffer, size_t count) {
    if (count > m_bytes.size() - m_marker)
        throw LException(eofErr);
    if (count != 0)
        std::memcpy(buffer, m_bytes.data() + m_marker, count);
    m_marker += count;
}

void LStream::WriteBlock(const void* buffer, size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    const size_t end = m_marker + count;
    if (end > m_bytes.size())
        m_bytes.resize(end);
    std::copy(bytes, bytes + count, m_bytes.begin() + std::ptrdiff_t(m_marker));
    m_marker = end;
}

void LStream::ReadPString(unsigned char* outString) {
    const size_t start = m_marker;
    uint8_t length = 0;
    *this >> length;
    try {
        ReadBlock(outString + 1, length);
    } catch (const LException&) {
        m_marker = start;
        throw;
    }
    outString[0] = length;
}

void LStream::WritePString(const unsigned char* string) {
    WriteBlock(string, size_t(string[0]) + 1);
}

uint32_t LStream::ReadBigEndian(size_t width) {
    uint8_t bytes[4] = {};
    ReadBlock(bytes, width);
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void LStream::WriteBigEndian(uint32_t value, size_t width) {
    uint8_t bytes[4] = {};
    for (size_t i = 0; i < width; ++i)
        bytes[i] = uint8_t(value >> (8 * (width - 1 - i)));
    WriteBlock(bytes, width);
}

LStream& LStream::operator>>(int8_t& value) {
    value = int8_t(ReadBigEndian(1));
    return *this;
}
LStream& LStream::operator>>(uint8_t& value) {
    value = uint8_t(ReadBigEndian(1));
    return *this;
}
LStream& LStream::operator>>(bool& value) {
    value = ReadBigEndian(1) != 0;
    return *this;
}
LStream& LStream::operator>>(int16_t& value) {
    value = int16_t(ReadBigEndian(2));
    return *this;
}
LStream& LStream::operator>>(uint16_t& value) {
    value = uint16_t(ReadBigEndian(2));
    return *this;
}
LStream& LStream::operator>>(int32_t& value) {
    value = int32_t(ReadBigEndian(4));
    return *this;
}
LStream& LStream::operator>>(uint32_t& value) {
    value = ReadBigEndian(4);
    return *this;
}

LStream& LStream::operator<<(int8_t value) {
    WriteBigEndian(uint8_t(value), 1);
    return *this;
}
LStream& LStream::operator<<(uint8_t value) {
    WriteBigEndian(value, 1);
    return *this;
}
LStream& LStream::operator<<(bool value) {
    WriteBigEndian(value ? 1 : 0, 1);
    return *this;
}
LStream& LStream::operator<<(int16_t value) {
    WriteBigEndian(uint16_t(value), 2);
    return *this;
}
LStream& LStream::operator<<(uint16_t value) {
    WriteBigEndian(value, 2);
    return *this;
}
LStream& LStream::operator<<(int32_t value) {
    WriteBigEndian(uint32_t(value), 4);
    return *this;
}
LStream& LStream::operator<<(uint32_t value) {
    WriteBigEndian(value, 4);
    return *this;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A byte stream in memory with a marker, read and written big-endian as the class library's
// resources are. Pane description records are read through it. Reading past the end throws
// LException(eofErr) and leaves the marker where it was.
class LStream {
public:
    static constexpr int32_t eofErr = -39;

    LStream() = default;
    LStream(const void* data, size_t size);
    virtual ~LStream() = default;

    size_t GetLength() const { return m_bytes.size(); }
    size_t GetMarker() const { return m_marker; }
    // Clamped to the length.
    void SetMarker(size_t marker);
    bool AtEnd() const { return m_marker >= m_bytes.size(); }

    void ReadBlock(void* buffer, size_t count);
    void WriteBlock(const void* buffer, size_t count);

    // A length-prefixed string into a 256-byte buffer (length byte first).
    void ReadPString(unsigned char* outString);
    void WritePString(const unsigned char* string);

    LStream& operator>>(int8_t& value);
    LStream& operator>>(uint8_t& value);
    LStream& operator>>(bool& value);
    LStream& operator>>(int16_t& value);
    LStream& operator>>(uint16_t& value);
    LStream& operator>>(int32_t& value);
    LStream& operator>>(uint32_t& value);

    LStream& operator<<(int8_t value);
    LStream& operator<<(uint8_t value);
    LStream& operator<<(bool value);
    LStream& operator<<(int16_t value);
    LStream& operator<<(uint16_t value);
    LStream& operator<<(int32_t value);
    LStream& operator<<(uint32_t value);

private:
    uint32_t ReadBigEndian(size_t width);
    void WriteBigEndian(uint32_t value, size_t width);

    std::vector<uint8_t> m_bytes;
    size_t m_marker = 0;
};

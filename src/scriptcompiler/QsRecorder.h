#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Growable little-endian byte sink with a movable write position, so that lengths and offsets
// can be written as placeholders and patched later.
class QsRecorder {
public:
    QsRecorder();

    void Clear();
    void PutByte(unsigned char value);
    void PutWord(unsigned short value);
    void PutDWord(uint32_t value);
    void PutData(const void* data, int count);
    // The bytes and one terminating 0 byte.
    void PutString(const char* text);

    int GetPos() const { return m_pos; }
    // Accepts 0 to the length; other values are ignored.
    void SetPos(int pos);
    int GetLength() const { return static_cast<int>(m_length); }
    // Drops everything from `length` on (used when a failed compile falls back to its framing).
    void Truncate(int length);
    const unsigned char* GetBuffer() const { return m_buffer.data(); }
    unsigned GetRandomIdentifier() const { return m_randomIdentifier; }

private:
    void Reserve(size_t needed);

    std::vector<unsigned char> m_buffer;
    size_t m_length = 0;
    int m_pos = 0;
    unsigned m_randomIdentifier;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A growable little-endian byte buffer with a movable write position. The length is the
// high-water mark of all writes; writing below it overwrites in place.
class QscMemOutputStream {
public:
    bool PutByte(unsigned char value) { return Write(&value, 1); }
    bool PutWord(unsigned short value);
    bool PutDWord(uint32_t value);
    bool Write(const void* data, int count);
    // Moves the position within 0 to the length; other values are ignored.
    void Seek(int position);
    // Drops everything from `length` on.
    void Truncate(int length);
    void Clear();
    // Writes the first `length` bytes to the file, creating or emptying it.
    bool WriteToFile(const unsigned short* path) const;

    int GetPos() const { return m_position; }
    int GetLength() const { return static_cast<int>(m_length); }
    const unsigned char* GetBuffer() const { return m_buffer.data(); }

private:
    // Whole 64 KiB blocks, always more than needed.
    void Expand(size_t needed);

    std::vector<unsigned char> m_buffer;
    size_t m_length = 0;
    int m_position = 0;
};

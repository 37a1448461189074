#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The bytes of a whole file, read little-endian from the front. A read past the end fails
// and leaves the position where it was.
class QscMemInputStream {
public:
    bool GetByte(unsigned char& value);
    bool GetWord(unsigned short& value);
    bool GetDWord(uint32_t& value);
    bool ReadFromFile(const unsigned short* path);
    // Reads from these bytes, from the front.
    void SetData(std::vector<unsigned char> data) {
        m_data = std::move(data);
        m_position = 0;
    }

    int GetPos() const { return static_cast<int>(m_position); }
    int GetSize() const { return static_cast<int>(m_data.size()); }

private:
    bool Take(size_t count, const unsigned char*& bytes);

    std::vector<unsigned char> m_data;
    size_t m_position = 0;
};

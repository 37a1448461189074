#include "scriptcompiler/QscMemInputStream.h"

#include "scriptcompiler/QscFile.h"

#include <string>

bool QscMemInputStream::Take(size_t count, const unsigned char*& bytes) {
    if (m_data.size() - m_position < count)
        return false;
    bytes = m_data.data() + m_position;
    m_position += count;
    return true;
}

bool QscMemInputStream::GetByte(unsigned char& value) {
    const unsigned char* b = nullptr;
    if (!Take(1, b))
        return false;
    value = b[0];
    return true;
}

bool QscMemInputStream::GetWord(unsigned short& value) {
    const unsigned char* b = nullptr;
    if (!Take(2, b))
        return false;
    value = static_cast<unsigned short>(b[0] | b[1] << 8);
    return true;
}

bool QscMemInputStream::GetDWord(uint32_t& value) {
    const unsigned char* b = nullptr;
    if (!Take(4, b))
        return false;
    value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
            static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
}

bool QscMemInputStream::ReadFromFile(const unsigned short* path) {
    m_data.clear();
    m_position = 0;
    std::string bytes;
    if (!path || !QscReadFileBytes(path, bytes))
        return false;
    m_data.assign(bytes.begin(), bytes.end());
    return true;
}

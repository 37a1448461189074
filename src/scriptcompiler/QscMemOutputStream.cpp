#include "scriptcompiler/QscMemOutputStream.h"

#include "scriptcompiler/QscFile.h"

#include <cstring>

bool QscMemOutputStream::PutWord(unsigned short value) {
    unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    return Write(bytes, 2);
}

bool QscMemOutputStream::PutDWord(uint32_t value) {
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16),
                              static_cast<unsigned char>(value >> 24)};
    return Write(bytes, 4);
}

bool QscMemOutputStream::Write(const void* data, int count) {
    if (count <= 0)
        return true;
    size_t end = static_cast<size_t>(m_position) + static_cast<size_t>(count);
    if (end > static_cast<size_t>(INT32_MAX))
        return false;
    if (end > m_buffer.size())
        Expand(end);
    std::memcpy(m_buffer.data() + m_position, data, static_cast<size_t>(count));
    m_position = static_cast<int>(end);
    if (end > m_length)
        m_length = end;
    return true;
}

void QscMemOutputStream::Expand(size_t needed) {
    m_buffer.resize((needed + 65536) / 65536 * 65536);
}

void QscMemOutputStream::Seek(int position) {
    if (position >= 0 && static_cast<size_t>(position) <= m_length)
        m_position = position;
}

void QscMemOutputStream::Truncate(int length) {
    if (length < 0 || static_cast<size_t>(length) > m_length)
        return;
    m_length = static_cast<size_t>(length);
    if (m_position > length)
        m_position = length;
}

void QscMemOutputStream::Clear() {
    std::vector<unsigned char>().swap(m_buffer);
    m_length = 0;
    m_position = 0;
}

bool QscMemOutputStream::WriteToFile(const unsigned short* path) const {
    QscFile file;
    if (!file.Open(path, 1))
        return false;
    if (m_length)
        file.Write(m_buffer.data(), static_cast<int>(m_length));
    return file.Close();
}

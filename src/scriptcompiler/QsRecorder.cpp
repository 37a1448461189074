#include "scriptcompiler/QsRecorder.h"

#include <cstdlib>
#include <cstring>

QsRecorder::QsRecorder() : m_randomIdentifier(static_cast<unsigned>(rand()) & 0x7fff) {}

void QsRecorder::Clear() {
    std::vector<unsigned char>().swap(m_buffer);
    m_length = 0;
    m_pos = 0;
}

void QsRecorder::Reserve(size_t needed) {
    if (needed <= m_buffer.size())
        return;
    // Whole 64 KiB blocks, always more than needed.
    m_buffer.resize((needed + 65536) / 65536 * 65536);
}

void QsRecorder::PutData(const void* data, int count) {
    if (count <= 0)
        return;
    size_t end = static_cast<size_t>(m_pos) + static_cast<size_t>(count);
    Reserve(end);
    std::memcpy(m_buffer.data() + m_pos, data, static_cast<size_t>(count));
    m_pos = static_cast<int>(end);
    if (end > m_length)
        m_length = end;
}

void QsRecorder::PutByte(unsigned char value) {
    PutData(&value, 1);
}

void QsRecorder::PutWord(unsigned short value) {
    unsigned char bytes[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    PutData(bytes, 2);
}

void QsRecorder::PutDWord(uint32_t value) {
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16),
                              static_cast<unsigned char>(value >> 24)};
    PutData(bytes, 4);
}

void QsRecorder::PutString(const char* text) {
    PutData(text, static_cast<int>(std::strlen(text)) + 1);
}

void QsRecorder::SetPos(int pos) {
    if (pos >= 0 && static_cast<size_t>(pos) <= m_length)
        m_pos = pos;
}

void QsRecorder::Truncate(int length) {
    if (length < 0 || static_cast<size_t>(length) > m_length)
        return;
    m_length = static_cast<size_t>(length);
    if (m_pos > length)
        m_pos = length;
}

#pragma once

#include <cstddef>

// Sample data a sound owns; the data lives as long as the buffer.
class CSampleBuffer {
public:
    // Zero-filled data of that many bytes.
    explicit CSampleBuffer(size_t size) : m_data(new char[size]()), m_size(size) {}
    ~CSampleBuffer() { delete[] m_data; }
    CSampleBuffer(const CSampleBuffer&) = delete;
    CSampleBuffer& operator=(const CSampleBuffer&) = delete;

    operator char*() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    char* m_data;
    size_t m_size;
};

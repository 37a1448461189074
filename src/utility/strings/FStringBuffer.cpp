#include "utility/strings/FStringBuffer.h"

#include <algorithm>

void FStringBuffer::EnlargeBuffer() {
    auto* items = new unsigned short[size_t(m_capacity) + 512];
    std::copy(m_items, m_items + m_count, items);
    delete[] m_items;
    m_items = items;
    m_capacity += 512;
}

void FStringBuffer::Clear() {
    delete[] m_items;
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
}

unsigned short* FStringBuffer::Detach() {
    if (m_count >= m_capacity) {
        EnlargeBuffer();
    }
    m_items[m_count] = 0;
    unsigned short* items = m_items;
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
    return items;
}

CString FStringBuffer::ToString() const {
    return m_items == nullptr ? CString() : CString(m_items, m_count);
}

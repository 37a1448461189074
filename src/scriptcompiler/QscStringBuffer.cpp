#include "scriptcompiler/QscStringBuffer.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kGrowth = 2048; // [units]

} // namespace

void QscStringBuffer::Clear() {
    delete[] m_units;
    m_units = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void QscStringBuffer::Append(const unsigned short* text) {
    if (!text)
        return;
    for (; *text; ++text)
        Append(*text);
}

void QscStringBuffer::Append(unsigned short unit) {
    if (m_count >= m_capacity - 1)
        EnlargeBuffer();
    m_units[m_count++] = unit;
}

void QscStringBuffer::EnlargeBuffer() {
    if (m_capacity > INT32_MAX - kGrowth)
        std::abort();
    const int32_t capacity = m_capacity + kGrowth;
    auto* units = new unsigned short[static_cast<size_t>(capacity)];
    std::copy(m_units, m_units + m_count, units);
    delete[] m_units;
    m_units = units;
    m_capacity = capacity;
}

char16string QscStringBuffer::ToString() const {
    return m_units ? char16string(m_units, static_cast<size_t>(m_count)) : char16string();
}

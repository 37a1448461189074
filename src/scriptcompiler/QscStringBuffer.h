#pragma once

#include "imported/coretypes/char16.h"

#include <cstdint>

// A growable UTF-16 text that keeps one unit free after the units in use.
class QscStringBuffer {
public:
    QscStringBuffer() = default;
    QscStringBuffer(const QscStringBuffer&) = delete;
    QscStringBuffer& operator=(const QscStringBuffer&) = delete;
    ~QscStringBuffer() { Clear(); }

    void Clear();
    // A null text appends nothing.
    void Append(const unsigned short* text);
    void Append(unsigned short unit);
    int32_t GetCount() const { return m_count; }
    char16string ToString() const;

private:
    // Grows by a fixed step; running out of memory or of the 32-bit range is fatal.
    void EnlargeBuffer();

    unsigned short* m_units = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

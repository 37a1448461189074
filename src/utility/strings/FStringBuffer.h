#pragma once

#include "imported/coretypes/CString.h"

// A growable UTF-16 buffer for building long texts; it grows by 512 units and always keeps one
// unit free for a terminator.
class FStringBuffer {
public:
    FStringBuffer() = default;
    FStringBuffer(const FStringBuffer&) = delete;
    FStringBuffer& operator=(const FStringBuffer&) = delete;
    ~FStringBuffer() { delete[] m_items; }

    void Append(unsigned short unit) {
        if (m_count >= m_capacity - 1) {
            EnlargeBuffer();
        }
        m_items[m_count++] = unit;
    }
    void EnlargeBuffer();
    void Clear();
    // The terminated text, which the caller frees with delete[]; the buffer is left empty.
    unsigned short* Detach();
    CString ToString() const;

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }

private:
    unsigned short* m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
};

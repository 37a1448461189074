#pragma once

#include <cstddef>

// An owned, zero-terminated string of units with a length.
template <class T> class nzstring {
public:
    nzstring() = default;
    nzstring(const nzstring&) = delete;
    nzstring& operator=(const nzstring&) = delete;
    ~nzstring() { delete[] m_units; }

    // Room for count units and the terminator; the previous buffer is freed.
    T* allocate(size_t count) {
        T* units = new T[count + 1];
        delete[] m_units;
        m_units = units;
        m_units[count] = 0;
        m_length = count;
        return m_units;
    }

    const T* c_str() const { return m_units; }
    size_t length() const { return m_length; }

private:
    T* m_units = nullptr;
    size_t m_length = 0;
};

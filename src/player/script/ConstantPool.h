#pragma once

#include <cstdint>
#include <vector>

// The strings of a ConstantPool action: a 16-bit little-endian count, then NUL-terminated strings.
// Counted: the running actions hold one reference, each function defined under the pool another.
class ConstantPool {
public:
    ConstantPool(const uint8_t* payload, int length);
    ConstantPool(const ConstantPool&) = delete;
    ConstantPool& operator=(const ConstantPool&) = delete;

    // None when the index lies outside the strings the payload really holds.
    const char* GetAt(int index) const;
    int Count() const { return static_cast<int>(m_strings.size()); }
    void AddRef() { ++m_refCount; }
    // Deletes the pool with its last reference.
    void Release();

private:
    ~ConstantPool() = default;

    std::vector<char> m_payload;
    std::vector<const char*> m_strings;
    int m_refCount = 1;
};

#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

// A growable array of bytes or UTF-16 units: storage, capacity and the count in use.
template <typename T> class Buffer {
public:
    // Grown buffers are made with a capacity above 0.
    explicit Buffer(uint32_t capacity) : m_data(std::make_unique<T[]>(capacity)), m_capacity(capacity) {}

    // While the capacity is below n it grows by half (at most 0xFFFFFFFF elements); the
    // elements in use move to the new storage.
    void Grow(uint32_t n) {
        if (m_capacity >= n) {
            return;
        }
        uint32_t capacity = m_capacity;
        while (capacity < n) {
            double grown = std::clamp(double(capacity) * 1.5, 0.0, 4294967295.0);
            // Tiny capacities would not move at 1.5 times; they take one more element.
            capacity = std::max(uint32_t(grown), capacity + 1);
        }
        auto data = std::make_unique<T[]>(capacity);
        std::copy(m_data.get(), m_data.get() + m_count, data.get());
        m_data = std::move(data);
        m_capacity = capacity;
    }

    T* GetData() { return m_data.get(); }
    const T* GetData() const { return m_data.get(); }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetCount() const { return m_count; }
    void SetCount(uint32_t count) { m_count = count; }

private:
    std::unique_ptr<T[]> m_data;
    uint32_t m_capacity;
    uint32_t m_count = 0;
};

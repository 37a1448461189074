#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

// The default sorter of FArray: "<" on the elements.
template <typename T> struct FArrayLessThanFunction {
    bool operator()(const T& a, const T& b) const { return a < b; }
};

// The utility library's growable array: it grows to the requested size plus 64 and sorts with
// a quicksort whose pivot is the first element of each range.
template <typename T, typename Sorter = FArrayLessThanFunction<T>> class FArray {
public:
    FArray() = default;
    explicit FArray(int32_t n) {
        SetCapacity(n);
        m_length = std::max(n, 0);
    }
    FArray(const FArray& other) { *this = other; }
    FArray& operator=(const FArray& other) {
        if (this != &other) {
            Clear();
            SetCapacity(other.m_length);
            for (int32_t i = 0; i < other.m_length; ++i) {
                m_items[i] = other.m_items[i];
            }
            m_length = other.m_length;
        }
        return *this;
    }
    ~FArray() { Clear(); }

    int32_t GetLength() const { return m_length; }
    int32_t GetCapacity() const { return m_capacity; }

    void SetCapacity(int32_t n) {
        if (m_capacity >= n) {
            return;
        }
        int32_t capacity = n + 64;
        T* items = new T[size_t(capacity)]();
        for (int32_t i = 0; i < std::min(m_length, n); ++i) {
            items[i] = std::move(m_items[i]);
        }
        delete[] m_items;
        m_items = items;
        m_capacity = capacity;
    }

    void Push(const T& value) {
        T copy(value); // the value may live in this array
        SetCapacity(m_length + 1);
        m_items[m_length++] = std::move(copy);
    }

    const T& Insert(int32_t index, const T& value) {
        T copy(value);
        SetCapacity(m_length + 1);
        index = std::clamp(index, 0, m_length);
        for (int32_t i = m_length; i > index; --i) {
            m_items[i] = std::move(m_items[i - 1]);
        }
        m_items[index] = std::move(copy);
        ++m_length;
        return m_items[index];
    }

    // Returns the new length; the range is cut to the elements in use.
    int32_t Delete(int32_t index, int32_t n = 1) {
        if (index < 0 || index >= m_length || n <= 0) {
            return m_length;
        }
        n = std::min(n, m_length - index);
        for (int32_t i = index; i + n < m_length; ++i) {
            m_items[i] = std::move(m_items[i + n]);
        }
        for (int32_t i = m_length - n; i < m_length; ++i) {
            m_items[i] = T();
        }
        m_length -= n;
        return m_length;
    }

    T& operator[](int32_t index) { return m_items[index]; }
    const T& operator[](int32_t index) const { return m_items[index]; }

    void Clear() {
        delete[] m_items;
        m_items = nullptr;
        m_length = 0;
        m_capacity = 0;
    }

    // Sorts the inclusive range.
    void Sort(int32_t first, int32_t last) {
        QuickSort(first, last, [](const T& a, const T& b) { return Sorter()(a, b); });
    }
    void Sort() { Sort(0, m_length - 1); }
    // For arrays of pointers: sorts by the objects pointed to.
    template <typename PointeeSorter = FArrayLessThanFunction<std::remove_pointer_t<T>>>
    void SortPtrs(int32_t first, int32_t last, PointeeSorter sorter = PointeeSorter()) {
        QuickSort(first, last, [&](const T& a, const T& b) { return sorter(*a, *b); });
    }

private:
    template <typename Less> void QuickSort(int32_t first, int32_t last, Less less) {
        first = std::max(first, 0);
        last = std::min(last, m_length - 1);
        while (first < last) {
            T pivot = std::move(m_items[first]);
            int32_t l = first;
            int32_t r = last;
            while (l < r) {
                while (l < r && less(pivot, m_items[r])) {
                    --r;
                }
                m_items[l] = std::move(m_items[r]);
                while (l < r && !less(pivot, m_items[l])) {
                    ++l;
                }
                m_items[r] = std::move(m_items[l]);
            }
            m_items[l] = std::move(pivot);
            if (l - first < last - l) {
                QuickSort(first, l - 1, less);
                first = l + 1;
            } else {
                QuickSort(l + 1, last, less);
                last = l - 1;
            }
        }
    }

    T* m_items = nullptr;
    int32_t m_length = 0;
    int32_t m_capacity = 0;
};

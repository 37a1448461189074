#pragma once

#include "utility/collections/FChunkAlloc.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

// The header in front of a value string's characters.
struct ValueStringData {
    int32_t refs;
    int32_t length;   // characters, terminator excluded
    int32_t capacity; // characters, terminator excluded
};
using STRINGDATA = ValueStringData;
using WSTRINGDATA = ValueStringData;

// The copy-on-write core that STRING (bytes) and WSTRING (UTF-16 units) share: one pointer to the
// characters of a reference-counted buffer. Short buffers come from four block pools (64, 128,
// 256 and 512 characters), longer ones from the heap with exactly the requested capacity.
template <typename Ch> class ValueString {
public:
    static constexpr int kPoolCapacities[4] = {64, 128, 256, 512};

    ValueString() : m_chars(EmptyChars()) {}
    ValueString(const Ch* text) : ValueString() { AssignCopy(Measure(text), text); }
    ValueString(const Ch* text, int count) : ValueString() {
        if (count > 0) {
            AssignCopy(count, text);
        }
    }
    ValueString(const ValueString& other) : m_chars(other.m_chars) { ++Data()->refs; }
    ~ValueString() { Release(); }

    ValueString& operator=(const ValueString& other) {
        if (m_chars != other.m_chars) {
            Release();
            m_chars = other.m_chars;
            ++Data()->refs;
        }
        return *this;
    }
    ValueString& operator=(const Ch* text) {
        AssignCopy(Measure(text), text);
        return *this;
    }
    ValueString& operator+=(const ValueString& other) {
        ConcatInPlace(other.GetLength(), other.m_chars);
        return *this;
    }
    ValueString& operator+=(const Ch* text) {
        ConcatInPlace(Measure(text), text);
        return *this;
    }
    ValueString& operator+=(Ch ch) {
        ConcatInPlace(1, &ch);
        return *this;
    }

    operator const Ch*() const { return m_chars; }
    const Ch* GetData() const { return m_chars; }
    int GetLength() const { return Data()->length; }
    int GetCapacity() const { return Data()->capacity; }
    int GetReferenceCount() const { return Data()->refs; }
    bool IsEmpty() const { return GetLength() == 0; }
    bool SharesBufferWith(const ValueString& other) const { return m_chars == other.m_chars; }

    void AssignCopy(int n, const Ch* chars) {
        n = std::max(n, 0);
        AllocBeforeWrite(n);
        if (n > 0) {
            std::memmove(m_chars, chars, size_t(n) * sizeof(Ch));
        }
        SetLength(n);
    }

    void Empty() {
        if (GetLength() != 0) {
            Release();
        }
    }

    Ch* GetBuffer(int n) {
        if (Data()->refs > 1 || Data()->capacity < n) {
            Reallocate(std::max(n, GetLength()));
        }
        return m_chars;
    }
    Ch* GetBufferSetLength(int n) {
        n = std::max(n, 0);
        GetBuffer(n);
        SetLength(n);
        return m_chars;
    }
    void ReleaseBuffer(int n = -1) {
        CopyBeforeWrite();
        if (n < 0) {
            n = Measure(m_chars);
        }
        SetLength(std::min(n, Data()->capacity));
    }

    int Replace(Ch oldCh, Ch newCh) {
        if (oldCh == newCh) {
            return 0;
        }
        int n = 0;
        for (int i = 0; i < GetLength(); ++i) {
            if (m_chars[i] == oldCh) {
                if (n++ == 0) {
                    CopyBeforeWrite();
                }
                m_chars[i] = newCh;
            }
        }
        return n;
    }

protected:
    ValueStringData* Data() const { return reinterpret_cast<ValueStringData*>(m_chars) - 1; }

    static int Measure(const Ch* text) {
        int n = 0;
        while (text != nullptr && text[n] != 0) {
            ++n;
        }
        return n;
    }

    void SetLength(int n) {
        Data()->length = n;
        m_chars[n] = 0;
    }

    // Makes the buffer private with room for n characters; the contents are not kept.
    void AllocBeforeWrite(int n) {
        if (Data()->refs > 1 || Data()->capacity < n) {
            Release();
            m_chars = AllocBuffer(n);
        }
    }

    void CopyBeforeWrite() {
        if (Data()->refs > 1) {
            Reallocate(GetLength());
        }
    }

    // A private buffer for at least n characters holding the current text.
    void Reallocate(int n) {
        int length = GetLength();
        Ch* chars = AllocBuffer(n);
        std::memcpy(chars, m_chars, size_t(length) * sizeof(Ch));
        reinterpret_cast<ValueStringData*>(chars)[-1].length = length;
        chars[length] = 0;
        Release();
        m_chars = chars;
    }

    void ConcatInPlace(int n, const Ch* chars) {
        if (n <= 0) {
            return;
        }
        int length = GetLength();
        if (Data()->refs <= 1 && int64_t(length) + n <= Data()->capacity) {
            std::memmove(m_chars + length, chars, size_t(n) * sizeof(Ch));
            SetLength(length + n);
            return;
        }
        Ch* joined = AllocBuffer(length + n);
        std::memcpy(joined, m_chars, size_t(length) * sizeof(Ch));
        std::memcpy(joined + length, chars, size_t(n) * sizeof(Ch));
        Release();
        m_chars = joined;
    }

    void Release() {
        ValueStringData* data = Data();
        if (m_chars != EmptyChars()) {
            if (--data->refs <= 0) {
                FreeBuffer(data);
            }
            m_chars = EmptyChars();
        }
    }

    static Ch* EmptyChars() {
        struct Empty {
            ValueStringData header{1, 0, 0};
            Ch chars[1] = {0};
        };
        static Empty empty;
        return empty.chars;
    }

    static FChunkAlloc& Pool(int index) {
        static constexpr int kBlocksPerChunk[4] = {256, 256, 256, 128};
        static constexpr uint32_t kTags[4] = {0x08080808, 0x09090909, 0x0A0A0A0A, 0x0A0A0A0A};
        // The pools live until the process ends: strings in static storage may outlive any owner.
        static FChunkAlloc* pools[4];
        if (pools[index] == nullptr) {
            int bytes = int(sizeof(ValueStringData) + (size_t(kPoolCapacities[index]) + 1) * sizeof(Ch));
            pools[index] = new FChunkAlloc(bytes, kBlocksPerChunk[index], false, kTags[index]);
        }
        return *pools[index];
    }

    static int PoolIndex(int capacity) {
        for (int i = 0; i < 4; ++i) {
            if (capacity <= kPoolCapacities[i]) {
                return i;
            }
        }
        return -1;
    }

    static Ch* AllocBuffer(int n) {
        if (n <= 0) {
            return EmptyChars();
        }
        int index = PoolIndex(n);
        void* memory = index >= 0 ? Pool(index).Alloc()
                                  : ::operator new(sizeof(ValueStringData) + (size_t(n) + 1) * sizeof(Ch));
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        auto* data = static_cast<ValueStringData*>(memory);
        *data = {1, n, index >= 0 ? kPoolCapacities[index] : n};
        auto* chars = reinterpret_cast<Ch*>(data + 1);
        chars[n] = 0;
        return chars;
    }

    static void FreeBuffer(ValueStringData* data) {
        int index = PoolIndex(data->capacity);
        if (index >= 0) {
            Pool(index).Free(data);
        } else {
            ::operator delete(data);
        }
    }

    Ch* m_chars;
};

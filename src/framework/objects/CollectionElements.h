#pragma once

#include "framework/exceptions/CMemoryException.h"
#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"
#include "imported/coretypes/char16.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

// What the framework's collections need to know about their elements and keys: how to make,
// destroy, copy, compare and hash them.

// A place in a list or map: the address of a node, opaque to callers.
struct __POSITION {};
using POSITION = __POSITION*;

// The map iteration start: "before the first association".
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(~uintptr_t(0)))

// A UTF-16 text compared and hashed without regard to the case of A-Z. Holds the caller's pointer.
struct CaseInsensitiveString {
    CaseInsensitiveString() = default;
    CaseInsensitiveString(const unsigned short* text) : m_str(text) {}
    operator const unsigned short*() const { return m_str; }

    const unsigned short* m_str = nullptr;
};

// New elements: numbers and pointers zero, strings empty, other types value-initialised.
template <class TYPE> inline void ConstructElements(TYPE* pElements, int nCount) {
    for (int i = 0; i < nCount; ++i)
        ::new (static_cast<void*>(pElements + i)) TYPE();
}

template <class TYPE> inline void DestructElements(TYPE* pElements, int nCount) {
    std::destroy_n(pElements, nCount);
}

template <class TYPE> inline void CopyElements(TYPE* pDest, const TYPE* pSrc, int nCount) {
    for (int i = 0; i < nCount; ++i)
        pDest[i] = pSrc[i];
}

// Raw room for nCount elements; a size that cannot be represented or allocated throws the
// memory exception. Plain elements live in C-heap blocks so that growing can move pages instead
// of copying bytes.
template <class TYPE> inline TYPE* AllocateElements(size_t nCount) {
    if (nCount > SIZE_MAX / sizeof(TYPE))
        AfxThrowMemoryException();
    void* p = nullptr;
    if constexpr (std::is_trivially_copyable_v<TYPE>)
        p = std::malloc(nCount * sizeof(TYPE));
    else
        p = ::operator new[](nCount * sizeof(TYPE), std::nothrow);
    if (p == nullptr && nCount != 0)
        AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
}

template <class TYPE> inline void FreeElements(TYPE* pElements) {
    if constexpr (std::is_trivially_copyable_v<TYPE>)
        std::free(pElements);
    else
        ::operator delete[](static_cast<void*>(pElements));
}

// A block of nNewCount elements holding the first nOldCount elements of the old block, which is
// gone afterwards; the old block is untouched when this throws.
template <class TYPE> inline TYPE* GrowElements(TYPE* pOld, int nOldCount, size_t nNewCount) {
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        if (nNewCount > SIZE_MAX / sizeof(TYPE))
            AfxThrowMemoryException();
        void* p = std::realloc(pOld, nNewCount * sizeof(TYPE));
        if (p == nullptr)
            AfxThrowMemoryException();
        return static_cast<TYPE*>(p);
    } else {
        // Strings move by their data pointers; no reference count changes.
        TYPE* pNew = AllocateElements<TYPE>(nNewCount);
        std::uninitialized_move_n(pOld, nOldCount, pNew);
        std::destroy_n(pOld, nOldCount);
        FreeElements(pOld);
        return pNew;
    }
}

// Key equality: values by ==, texts by their units.
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
    return *pElement1 == *pElement2;
}

inline BOOL CompareElements(const char* const* pElement1, const char* const* pElement2) {
    return *pElement1 != nullptr && *pElement2 != nullptr && std::strcmp(*pElement1, *pElement2) == 0;
}

inline const unsigned short* TextOrEmpty(const unsigned short* text) {
    static const unsigned short empty = 0;
    return text != nullptr ? text : &empty;
}

inline BOOL CompareElements(const unsigned short* const* pElement1, const unsigned short* const* pElement2) {
    return char16_wcscmp(TextOrEmpty(*pElement1), TextOrEmpty(*pElement2)) == 0;
}

inline BOOL CompareElements(const CString* pElement1, const unsigned short* const* pElement2) {
    return char16_wcscmp(*pElement1, TextOrEmpty(*pElement2)) == 0;
}

inline BOOL CompareElements(const CString* pElement1, const CaseInsensitiveString* pElement2) {
    return char16_wcsicmp(*pElement1, TextOrEmpty(pElement2->m_str)) == 0;
}

inline BOOL CompareElements(const CaseInsensitiveString* pElement1, const CaseInsensitiveString* pElement2) {
    return char16_wcsicmp(TextOrEmpty(pElement1->m_str), TextOrEmpty(pElement2->m_str)) == 0;
}

// Hashes on 32-bit unsigned arithmetic with wrap-around; the bucket is the hash modulo the table size.

// Numbers and pointers: the key divided by 16.
template <class ARG_KEY> inline UINT HashKey(ARG_KEY key) {
    if constexpr (std::is_pointer_v<ARG_KEY>)
        return UINT(reinterpret_cast<uintptr_t>(key) >> 4);
    else
        return UINT(uintptr_t(key) >> 4);
}

// Bytes taken as signed.
template <> inline UINT HashKey<const char*>(const char* key) {
    UINT h = 0;
    if (key != nullptr)
        for (; *key != 0; ++key)
            h = h * 33 + UINT(int(static_cast<signed char>(*key)));
    return h;
}

template <> inline UINT HashKey<const unsigned short*>(const unsigned short* key) {
    UINT h = 0;
    if (key != nullptr)
        for (; *key != 0; ++key)
            h = h * 33 + *key;
    return h;
}

template <> inline UINT HashKey<const CString&>(const CString& key) {
    return HashKey<const unsigned short*>(key);
}

template <> inline UINT HashKey<CString>(CString key) {
    return HashKey<const unsigned short*>(key);
}

template <> inline UINT HashKey<CaseInsensitiveString>(CaseInsensitiveString key) {
    UINT h = 0;
    if (key.m_str != nullptr)
        for (const unsigned short* p = key.m_str; *p != 0; ++p)
            h = h * 33 + (UINT(std::tolower(*p)) & 0xFFFF);
    return h;
}

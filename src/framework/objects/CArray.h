#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/CollectionElements.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

// A growable array in one contiguous block. The block grows by the grow-by step, or, when that
// is 0, by an eighth of the size clamped to 4..1024; it never shrinks except to nothing.
// Indexes must lie in [0, size): element access does not check them.
template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    CArray() = default;
    ~CArray() override { SetSize(0, -1); }
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    int GetUpperBound() const { return m_nSize - 1; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    int GetMaxSize() const { return m_nMaxSize; }
    int GetGrowBy() const { return m_nGrowBy; }

    void SetSize(int nNewSize, int nGrowBy = -1);
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(int nIndex) const { return m_pData[nIndex]; }
    TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }
    const TYPE& operator[](int nIndex) const { return m_pData[nIndex]; }
    TYPE& operator[](int nIndex) { return m_pData[nIndex]; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement) {
        const int nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    // The index of the first appended element.
    int Append(const CArray& src);
    void Copy(const CArray& src);

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    // Opens nCount new elements at nIndex.
    void InsertEmpty(int nIndex, int nCount);
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    TYPE* m_pData = nullptr;
    int m_nSize = 0;
    int m_nMaxSize = 0;
    int m_nGrowBy = 0; // 0: chosen from the size
};

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy) {
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;
    if (nNewSize < 0)
        AfxThrowMemoryException();
    if (nNewSize == 0) {
        DestructElements(m_pData, m_nSize);
        FreeElements(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
    } else if (m_pData == nullptr) {
        // The first block is exact.
        m_pData = AllocateElements<TYPE>(size_t(nNewSize));
        ConstructElements(m_pData, nNewSize);
        m_nSize = m_nMaxSize = nNewSize;
    } else if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
        else
            DestructElements(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        int64_t step = m_nGrowBy;
        if (step <= 0)
            step = std::clamp<int64_t>(m_nSize / 8, 4, 1024);
        const int64_t newMax = std::min<int64_t>(std::max<int64_t>(nNewSize, m_nMaxSize + step), INT32_MAX);
        m_pData = GrowElements(m_pData, m_nSize, size_t(newMax));
        ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
        m_nSize = nNewSize;
        m_nMaxSize = int(newMax);
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement) {
    if (nIndex >= m_nSize) {
        // The value may live in this array's block, which the growth frees.
        TYPE value(newElement);
        SetSize(nIndex + 1, -1);
        m_pData[nIndex] = std::move(value);
        return;
    }
    m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
    const int nOldSize = m_nSize;
    if (&src == this) {
        SetSize(nOldSize * 2);
        CopyElements(m_pData + nOldSize, m_pData, nOldSize);
        return nOldSize;
    }
    SetSize(m_nSize + src.m_nSize);
    CopyElements(m_pData + nOldSize, src.m_pData, src.m_nSize);
    return nOldSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
    if (&src == this)
        return;
    SetSize(src.m_nSize);
    CopyElements(m_pData, src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::InsertEmpty(int nIndex, int nCount) {
    if (nCount <= 0 || nIndex < 0)
        return;
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
        return;
    }
    const int nOldSize = m_nSize;
    SetSize(m_nSize + nCount, -1);
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        std::memmove(static_cast<void*>(m_pData + nIndex + nCount),
                     static_cast<const void*>(m_pData + nIndex), size_t(nOldSize - nIndex) * sizeof(TYPE));
        DestructElements(m_pData + nIndex, nCount);
        ConstructElements(m_pData + nIndex, nCount);
    } else {
        std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
        for (int i = 0; i < nCount; ++i)
            m_pData[nIndex + i] = TYPE();
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount) {
    if (nCount <= 0 || nIndex < 0)
        return;
    TYPE value(newElement);
    InsertEmpty(nIndex, nCount);
    for (int i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = value;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount) {
    if (nCount <= 0 || nIndex < 0 || nIndex >= m_nSize)
        return;
    nCount = std::min(nCount, m_nSize - nIndex);
    const int nMoveCount = m_nSize - (nIndex + nCount);
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        std::memmove(static_cast<void*>(m_pData + nIndex),
                     static_cast<const void*>(m_pData + nIndex + nCount), size_t(nMoveCount) * sizeof(TYPE));
    } else {
        std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    }
    DestructElements(m_pData + m_nSize - nCount, nCount);
    m_nSize -= nCount;
}

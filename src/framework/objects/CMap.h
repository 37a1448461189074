#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/CollectionElements.h"
#include "imported/coretypes/CPlex.h"

#include <utility>

// A chained hash map. The bucket table is made at the first insertion with the stored size (17
// unless InitHashTable said otherwise) and never resized by itself. Associations come from
// blocks of block-size records and are recycled through a free list; a map that becomes empty
// gives its table and blocks back. Iteration visits the buckets in index order, each chain from
// its most recently inserted association.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
public:
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue; // the bucket index
        UINT nHashKey;   // the whole hash: long chains compare it before touching the key
        KEY key;
        VALUE value;
    };

    explicit CMap(int nBlockSize = 10) : m_nBlockSize(nBlockSize) {}
    ~CMap() override { RemoveAll(); }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Whether the bucket table exists, for tests of the lazy allocation.
    BOOL HasHashTable() const { return m_pHashTable != nullptr; }

    // Meant for an empty map: drops the current table (not its associations) and stores the size.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

    // Copies the value out and answers TRUE when the key is present; leaves it alone otherwise.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    // The key's value, the association being made (with a zero value) when missing.
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    // Delivers the association at the position and moves on; the position is null after the last.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    // The association for the key, or null (also without a table); nHashBucket always receives the bucket.
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket) const;

protected:
    CAssoc* NewAssoc();
    CAssoc* FindAssoc(ARG_KEY key, UINT nHash, UINT nHashBucket) const;
    void FreeAssoc(CAssoc* pAssoc);

    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    int m_nCount = 0;
    CAssoc* m_pFreeList = nullptr;
    CPlex* m_pBlocks = nullptr;
    int m_nBlockSize;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow) {
    // A table of no buckets could not place a key.
    if (nHashSize == 0)
        nHashSize = 1;
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    if (bAllocNow)
        m_pHashTable = new CAssoc* [nHashSize] {};
    m_nHashTableSize = nHashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
    if (m_pHashTable != nullptr) {
        for (UINT nHash = 0; nHash < m_nHashTableSize; ++nHash)
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
                std::destroy_at(&pAssoc->key);
                std::destroy_at(&pAssoc->value);
            }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc() {
    if (m_pFreeList == nullptr) {
        const int nBlock = m_nBlockSize > 0 ? m_nBlockSize : 1;
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, UINT(nBlock), UINT(sizeof(CAssoc)));
        if (pNewBlock == nullptr)
            AfxThrowMemoryException();
        // Pushed from the last record to the first, so that they are handed out in address order.
        CAssoc* pAssoc = static_cast<CAssoc*>(pNewBlock->data()) + (nBlock - 1);
        for (int i = nBlock - 1; i >= 0; --i, --pAssoc) {
            pAssoc->pNext = m_pFreeList;
            m_pFreeList = pAssoc;
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    ++m_nCount;
    ::new (static_cast<void*>(&pAssoc->key)) KEY();
    ::new (static_cast<void*>(&pAssoc->value)) VALUE();
    return pAssoc;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc) {
    std::destroy_at(&pAssoc->key);
    std::destroy_at(&pAssoc->value);
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FindAssoc(ARG_KEY key, UINT nHash, UINT nHashBucket) const {
    if (m_pHashTable == nullptr)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext)
        if (pAssoc->nHashKey == nHash && CompareElements(&pAssoc->key, &key))
            return pAssoc;
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nHashBucket) const {
    const UINT nHash = HashKey<ARG_KEY>(key);
    nHashBucket = nHash % m_nHashTableSize;
    return FindAssoc(key, nHash, nHashBucket);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const {
    UINT nHashBucket = 0;
    const CAssoc* pAssoc = GetAssocAt(key, nHashBucket);
    if (pAssoc == nullptr)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
    const UINT nHash = HashKey<ARG_KEY>(key);
    const UINT nHashBucket = nHash % m_nHashTableSize;
    CAssoc* pAssoc = FindAssoc(key, nHash, nHashBucket);
    if (pAssoc != nullptr)
        return pAssoc->value;
    if (m_pHashTable == nullptr)
        InitHashTable(m_nHashTableSize, TRUE);
    pAssoc = NewAssoc();
    pAssoc->nHashValue = nHashBucket;
    pAssoc->nHashKey = nHash;
    pAssoc->key = key;
    pAssoc->pNext = m_pHashTable[nHashBucket];
    m_pHashTable[nHashBucket] = pAssoc;
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
    if (m_pHashTable == nullptr)
        return FALSE;
    const UINT nHash = HashKey<ARG_KEY>(key);
    CAssoc** ppAssocPrev = &m_pHashTable[nHash % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (pAssoc->nHashKey == nHash && CompareElements(&pAssoc->key, &key)) {
            *ppAssocPrev = pAssoc->pNext;
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey,
                                                        VALUE& rValue) const {
    if (rNextPosition == nullptr || m_pHashTable == nullptr) {
        rNextPosition = nullptr;
        return;
    }
    CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
    if (rNextPosition == BEFORE_START_POSITION) {
        pAssocRet = nullptr;
        for (UINT nBucket = 0; nBucket < m_nHashTableSize && pAssocRet == nullptr; ++nBucket)
            pAssocRet = m_pHashTable[nBucket];
        if (pAssocRet == nullptr) {
            rNextPosition = nullptr;
            return;
        }
    }
    CAssoc* pAssocNext = pAssocRet->pNext;
    for (UINT nBucket = pAssocRet->nHashValue + 1; pAssocNext == nullptr && nBucket < m_nHashTableSize;
         ++nBucket)
        pAssocNext = m_pHashTable[nBucket];
    rNextPosition = reinterpret_cast<POSITION>(pAssocNext);
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}

#pragma once

#include "utility/collections/FChunkAlloc.h"
#include "utility/collections/FHashKey.h"

#include <cstdint>
#include <new>

// The utility library's hash map: 17 buckets unless told otherwise, associations taken from
// blocks of 10; it gives every block back when its last key goes.
template <typename Key, typename KeyArg, typename Value, typename ValueArg> class FMap {
public:
    struct Assoc {
        Assoc* next;
        uint32_t bucket;
        Key key;
        Value value;
    };
    // Before the first association, as in GetNextAssoc.
    static Assoc* BeforeStart() { return reinterpret_cast<Assoc*>(intptr_t(-1)); }

    FMap() = default;
    FMap(const FMap&) = delete;
    FMap& operator=(const FMap&) = delete;
    ~FMap() { RemoveAll(); }

    int32_t GetCount() const { return m_count; }
    uint32_t GetHashTableSize() const { return m_tableSize; }
    bool HasHashTable() const { return m_table != nullptr; }
    void SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive; }

    void InitHashTable(uint32_t size, bool allocate = true) {
        delete[] m_table;
        m_table = nullptr;
        if (allocate && size > 0) {
            m_table = new Assoc*[size]();
        }
        m_tableSize = size;
    }

    Assoc* GetAssocAt(KeyArg key, uint32_t& bucket) const {
        bucket = m_tableSize == 0 ? 0 : FHashKey<Key>(key, m_caseSensitive) % m_tableSize;
        if (m_table == nullptr) {
            return nullptr;
        }
        for (Assoc* a = m_table[bucket]; a != nullptr; a = a->next) {
            if (FCompareElements<Key, Key>(a->key, key, m_caseSensitive)) {
                return a;
            }
        }
        return nullptr;
    }

    bool Lookup(KeyArg key, Value& value) const {
        uint32_t bucket;
        Assoc* a = GetAssocAt(key, bucket);
        if (a != nullptr) {
            value = a->value;
        }
        return a != nullptr;
    }
    bool Contains(KeyArg key) const {
        uint32_t bucket;
        return GetAssocAt(key, bucket) != nullptr;
    }

    Value& operator[](KeyArg key) {
        uint32_t bucket;
        if (Assoc* a = GetAssocAt(key, bucket)) {
            return a->value;
        }
        if (m_table == nullptr) {
            InitHashTable(m_tableSize == 0 ? 17 : m_tableSize);
            bucket = FHashKey<Key>(key, m_caseSensitive) % m_tableSize;
        }
        Assoc* a = NewAssoc();
        a->bucket = bucket;
        a->key = key;
        a->next = m_table[bucket];
        m_table[bucket] = a;
        return a->value;
    }

    void SetAt(KeyArg key, ValueArg value) { (*this)[key] = value; }

    bool RemoveKey(KeyArg key) {
        if (m_table == nullptr) {
            return false;
        }
        uint32_t bucket = FHashKey<Key>(key, m_caseSensitive) % m_tableSize;
        for (Assoc** link = &m_table[bucket]; *link != nullptr; link = &(*link)->next) {
            if (FCompareElements<Key, Key>((*link)->key, key, m_caseSensitive)) {
                Assoc* a = *link;
                *link = a->next;
                FreeAssoc(a);
                return true;
            }
        }
        return false;
    }

    // position starts at BeforeStart() and is null after the last association.
    void GetNextAssoc(Assoc*& position, Key& key, Value& value) const {
        Assoc* a = position;
        if (a == BeforeStart()) {
            a = FirstFrom(0);
        }
        if (a == nullptr) {
            position = nullptr;
            return;
        }
        key = a->key;
        value = a->value;
        position = a->next != nullptr ? a->next : FirstFrom(a->bucket + 1);
    }

    void RemoveAll() {
        if (m_table != nullptr) {
            for (uint32_t i = 0; i < m_tableSize; ++i) {
                for (Assoc* a = m_table[i]; a != nullptr; a = a->next) {
                    a->~Assoc();
                }
            }
        }
        delete[] m_table;
        m_table = nullptr;
        m_count = 0;
        m_freeList = nullptr;
        if (m_blocks != nullptr) {
            m_blocks->FreeDataChain();
            m_blocks = nullptr;
        }
    }

private:
    Assoc* FirstFrom(uint32_t bucket) const {
        for (; m_table != nullptr && bucket < m_tableSize; ++bucket) {
            if (m_table[bucket] != nullptr) {
                return m_table[bucket];
            }
        }
        return nullptr;
    }

    Assoc* NewAssoc() {
        if (m_freeList == nullptr) {
            FPlex* block = FPlex::Create(m_blocks, uint32_t(m_blockSize), sizeof(Assoc));
            auto* raw = static_cast<Assoc*>(block->data());
            // Linked from the end, so that the block's first association heads the list.
            for (int32_t i = m_blockSize - 1; i >= 0; --i) {
                raw[i].next = m_freeList;
                m_freeList = &raw[i];
            }
        }
        Assoc* a = m_freeList;
        Assoc* next = a->next;
        new (a) Assoc{next, 0, Key(), Value()};
        m_freeList = next;
        ++m_count;
        return a;
    }

    void FreeAssoc(Assoc* a) {
        a->~Assoc();
        a->next = m_freeList;
        m_freeList = a;
        if (--m_count == 0) {
            RemoveAll();
        }
    }

    Assoc** m_table = nullptr;
    uint32_t m_tableSize = 17;
    int32_t m_count = 0;
    Assoc* m_freeList = nullptr;
    FPlex* m_blocks = nullptr;
    int32_t m_blockSize = 10;
    bool m_caseSensitive = true;
};

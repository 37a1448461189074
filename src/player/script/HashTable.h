#pragma once

#include <cstdint>

// A chained hash table keyed by pointer identity; derived tables change how keys hash and compare
// and what removing an item frees. The buckets double once the items reach half their number.
class HashTable {
public:
    explicit HashTable(int buckets);
    virtual ~HashTable();
    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    virtual uint32_t HashKey(const void* key) const;
    virtual bool KeysEqual(const void* a, const void* b) const;
    virtual void DestroyItem(void* key, void* value);

    bool LookupItem(const void* key, void** value) const;
    // Replaces the value of an equal key (destroying the old item) or adds the item.
    bool InsertItem(void* key, void* value);
    bool RemoveItem(const void* key);
    void Clear();
    void ForEach(void (*function)(void* value, void* user), void* user) const;
    void Expand();

    int ItemCount() const { return m_count; }
    int BucketCount() const { return m_bucketCount; }

private:
    struct Node {
        Node* next;
        void* key;
        void* value;
    };

    Node*& Bucket(const void* key) const;

    int m_count = 0;
    int m_bucketCount = 0;
    Node** m_buckets = nullptr;
};

// Slot names to slots. Names compare without ASCII case unless the case-sensitive flag is set;
// the hash folds case, so switching the flag needs no rehash.
class VarHashTable : public HashTable {
public:
    VarHashTable() : HashTable(15) {}
    ~VarHashTable() override;

    uint32_t HashKey(const void* key) const override;
    bool KeysEqual(const void* a, const void* b) const override;
    void DestroyItem(void* key, void* value) override;

    bool caseSensitive = false;
    // When set, removing an item frees its key string.
    bool ownsKeys = false;
};

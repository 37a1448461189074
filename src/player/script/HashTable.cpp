#include "player/script/HashTable.h"

#include "player/script/ScriptStrings.h"
#include "utility/strings/OrvexNumber.h"
#include "utility/strings/PlayerStrings.h"

#include <cstring>
#include <new>

HashTable::HashTable(int buckets) {
    m_buckets = new (std::nothrow) Node*[size_t(buckets)]();
    if (m_buckets != nullptr)
        m_bucketCount = buckets;
}

HashTable::~HashTable() {
    // Derived tables clear themselves while their DestroyItem is still theirs.
    Clear();
    delete[] m_buckets;
}

uint32_t HashTable::HashKey(const void* key) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
}

bool HashTable::KeysEqual(const void* a, const void* b) const {
    return a == b;
}

void HashTable::DestroyItem(void*, void*) {}

HashTable::Node*& HashTable::Bucket(const void* key) const {
    return m_buckets[HashKey(key) % uint32_t(m_bucketCount)];
}

bool HashTable::LookupItem(const void* key, void** value) const {
    if (m_bucketCount == 0)
        return false;
    for (Node* node = Bucket(key); node != nullptr; node = node->next) {
        if (KeysEqual(node->key, key)) {
            if (value != nullptr)
                *value = node->value;
            return true;
        }
    }
    return false;
}

bool HashTable::InsertItem(void* key, void* value) {
    if (m_bucketCount == 0)
        return false;
    Node*& head = Bucket(key);
    for (Node* node = head; node != nullptr; node = node->next) {
        if (KeysEqual(node->key, key)) {
            DestroyItem(node->key, node->value);
            node->key = key;
            node->value = value;
            return true;
        }
    }
    auto* node = new (std::nothrow) Node{head, key, value};
    if (node == nullptr)
        return false;
    head = node;
    if (++m_count >= m_bucketCount / 2)
        Expand();
    return true;
}

bool HashTable::RemoveItem(const void* key) {
    if (m_bucketCount == 0)
        return false;
    for (Node** link = &Bucket(key); *link != nullptr; link = &(*link)->next) {
        Node* node = *link;
        if (KeysEqual(node->key, key)) {
            *link = node->next;
            --m_count;
            DestroyItem(node->key, node->value);
            delete node;
            return true;
        }
    }
    return false;
}

void HashTable::Clear() {
    for (int i = 0; i < m_bucketCount; ++i) {
        while (Node* node = m_buckets[i]) {
            m_buckets[i] = node->next;
            DestroyItem(node->key, node->value);
            delete node;
        }
    }
    m_count = 0;
}

void HashTable::ForEach(void (*function)(void* value, void* user), void* user) const {
    for (int i = 0; i < m_bucketCount; ++i)
        for (Node* node = m_buckets[i]; node != nullptr; node = node->next)
            function(node->value, user);
}

void HashTable::Expand() {
    if (m_bucketCount == 0)
        return;
    int newCount = m_bucketCount * 2;
    Node** buckets = new (std::nothrow) Node*[size_t(newCount)]();
    if (buckets == nullptr)
        return;
    for (int i = 0; i < m_bucketCount; ++i) {
        while (Node* node = m_buckets[i]) {
            m_buckets[i] = node->next;
            Node*& head = buckets[HashKey(node->key) % uint32_t(newCount)];
            node->next = head;
            head = node;
        }
    }
    delete[] m_buckets;
    m_buckets = buckets;
    m_bucketCount = newCount;
}

VarHashTable::~VarHashTable() {
    Clear();
}

uint32_t VarHashTable::HashKey(const void* key) const {
    return StrHashKey(static_cast<const char*>(key));
}

bool VarHashTable::KeysEqual(const void* a, const void* b) const {
    if (a == nullptr || b == nullptr)
        return false;
    auto* x = static_cast<const char*>(a);
    auto* y = static_cast<const char*>(b);
    return caseSensitive ? std::strcmp(x, y) == 0 : StrEqualA(x, y);
}

void VarHashTable::DestroyItem(void* key, void*) {
    if (ownsKeys)
        FreeStrA(static_cast<char*>(key));
}

#pragma once

#include "utility/strings/UnicodeRun.h"
#include "utility/strings/labkit/ZString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

namespace labkit_private {

class ByteCursor;

// An item of a bucket chain.
class HashItem {
public:
    virtual ~HashItem() = default;
    // Binary: the bytes written; text: the record line, returning 0.
    virtual uint32_t Serialize(std::ostream& stream, bool binary,
                               const labkit::EncodingInfo* encoding) const = 0;
    virtual uint32_t Hash(uint32_t modulus) const = 0;
    virtual bool operator==(const HashItem& other) const = 0;

    HashItem* m_next = nullptr;
};

// A key of bytes, owned or only referred to.
class ByteRunKey : public HashItem {
public:
    ByteRunKey(const uint8_t* bytes, uint32_t length, bool copy);
    ByteRunKey(const ByteRunKey& other);
    ByteRunKey& operator=(const ByteRunKey&) = delete;
    ~ByteRunKey() override;

    const uint8_t* GetKey() const { return m_bytes; }
    uint32_t GetKeyLength() const { return m_length; }

    uint32_t Serialize(std::ostream& stream, bool binary,
                       const labkit::EncodingInfo* encoding) const override;
    uint32_t Hash(uint32_t modulus) const override;
    bool operator==(const HashItem& other) const override;

private:
    const uint8_t* m_bytes;
    uint32_t m_length;
    bool m_owned;
};

// A key and its text.
class DictionaryEntry : public ByteRunKey {
public:
    // The value is escape-converted.
    DictionaryEntry(const uint8_t* key, uint32_t keyLength, const unsigned short* units, uint32_t count);
    // The value is the run as it is.
    DictionaryEntry(const uint8_t* key, uint32_t keyLength, const UnicodeRun& value);

    const UnicodeRun& GetValue() const { return m_value; }
    uint32_t Serialize(std::ostream& stream, bool binary,
                       const labkit::EncodingInfo* encoding) const override;

private:
    UnicodeRun m_value;
};

// 1021 bucket chains; the table owns its items.
class HashTableGeneric {
public:
    static constexpr uint32_t kBuckets = 1021;

    HashTableGeneric() = default;
    HashTableGeneric(const HashTableGeneric&) = delete;
    HashTableGeneric& operator=(const HashTableGeneric&) = delete;
    ~HashTableGeneric();

    // At the head of the item's bucket.
    void Insert(HashItem* item);
    // Items already chained in bucket order, put in front of what the bucket holds.
    void InsertChainInFront(uint32_t bucket, HashItem* first, HashItem* last);
    HashItem* Find(const HashItem& probe);
    // The unlinked item (the caller deletes it), or null.
    HashItem* Remove(const HashItem& probe);

private:
    std::array<HashItem*, kBuckets> m_buckets{};
    uint32_t m_foundBucket = 0;
    HashItem* m_foundPrevious = nullptr;
};

// The store of text files and binary versions 1.0 and 1.5.
class HashTable : public HashTableGeneric {
public:
    // The body after the header; false when the file broke off or broke a limit (entries read
    // before that stay).
    bool ReadVersion10(ByteCursor& cursor, uint8_t valueEncoding);
    bool ReadVersion15(ByteCursor& cursor, uint8_t valueEncoding);

private:
    // Bucket chains of one file, put in front of the table's once the file is read.
    class PendingChains;
    static DictionaryEntry* MakeEntry(const uint8_t* key, uint32_t keyLength, const uint8_t* value,
                                      uint32_t valueLength, uint8_t valueEncoding, bool bigEndian);
};

} // namespace labkit_private

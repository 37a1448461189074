#include "utility/strings/labkit_private/HashTable.h"

#include "utility/strings/labkit_private/ByteCursor.h"
#include "utility/strings/labkit_private/EscapeSequences.h"

#include <cstring>
#include <vector>

namespace labkit_private {

namespace {
void WriteUnit(std::ostream& stream, char16_t u) {
    stream.write(reinterpret_cast<const char*>(&u), 2);
}
} // namespace

ByteRunKey::ByteRunKey(const uint8_t* bytes, uint32_t length, bool copy)
    : m_bytes(nullptr), m_length(length), m_owned(copy && length > 0) {
    if (length == 0) {
        return;
    }
    if (copy) {
        auto* owned = new uint8_t[length];
        std::memcpy(owned, bytes, length);
        m_bytes = owned;
    } else {
        m_bytes = bytes;
    }
}

ByteRunKey::ByteRunKey(const ByteRunKey& other) : ByteRunKey(other.m_bytes, other.m_length, true) {}

ByteRunKey::~ByteRunKey() {
    if (m_owned) {
        delete[] m_bytes;
    }
}

uint32_t ByteRunKey::Serialize(std::ostream& stream, bool binary, const labkit::EncodingInfo*) const {
    if (m_length == 0) {
        return 0;
    }
    if (binary) {
        stream.write(reinterpret_cast<const char*>(m_bytes), m_length);
        return m_length;
    }
    WriteUnit(stream, u'"');
    for (uint32_t i = 0; i < m_length; ++i) {
        WriteUnit(stream, m_bytes[i]);
    }
    WriteUnit(stream, u'=');
    return 0;
}

uint32_t ByteRunKey::Hash(uint32_t modulus) const {
    return HashFunc(m_bytes, m_length, modulus);
}

bool ByteRunKey::operator==(const HashItem& other) const {
    // Every item and probe of the dictionary's tables is a key of bytes.
    const auto& key = static_cast<const ByteRunKey&>(other);
    return key.m_length == m_length && (m_length == 0 || std::memcmp(key.m_bytes, m_bytes, m_length) == 0);
}

DictionaryEntry::DictionaryEntry(const uint8_t* key, uint32_t keyLength, const unsigned short* units,
                                 uint32_t count)
    : ByteRunKey(key, keyLength, true) {
    std::u16string text(reinterpret_cast<const char16_t*>(units), count);
    ConvertEscapeSequences(text);
    m_value = UnicodeRun(reinterpret_cast<const unsigned short*>(text.data()), uint32_t(text.size()));
}

DictionaryEntry::DictionaryEntry(const uint8_t* key, uint32_t keyLength, const UnicodeRun& value)
    : ByteRunKey(key, keyLength, true), m_value(value) {}

uint32_t DictionaryEntry::Serialize(std::ostream& stream, bool binary,
                                    const labkit::EncodingInfo* encoding) const {
    uint32_t n = ByteRunKey::Serialize(stream, binary, encoding);
    if (binary) {
        stream.write(reinterpret_cast<const char*>(m_value.GetData()),
                     std::streamsize(m_value.GetLength()) * 2);
        return n + m_value.GetLength() * 2;
    }
    for (uint32_t i = 0; i < m_value.GetLength(); ++i) {
        char16_t u = m_value.GetData()[i];
        switch (u) {
        case 0x000D:
            WriteUnit(stream, u'\\');
            WriteUnit(stream, u'r');
            break;
        case 0x0022:
            WriteUnit(stream, u'\\');
            WriteUnit(stream, u'"');
            break;
        case 0x000A:
            WriteUnit(stream, u'\\');
            WriteUnit(stream, u'n');
            break;
        default:
            WriteUnit(stream, u);
        }
    }
    WriteUnit(stream, u'"');
    WriteUnit(stream, u'\n');
    return 0;
}

HashTableGeneric::~HashTableGeneric() {
    for (HashItem* item : m_buckets) {
        while (item != nullptr) {
            HashItem* next = item->m_next;
            delete item;
            item = next;
        }
    }
}

void HashTableGeneric::Insert(HashItem* item) {
    uint32_t bucket = item->Hash(kBuckets);
    item->m_next = m_buckets[bucket];
    m_buckets[bucket] = item;
}

void HashTableGeneric::InsertChainInFront(uint32_t bucket, HashItem* first, HashItem* last) {
    last->m_next = m_buckets[bucket];
    m_buckets[bucket] = first;
}

HashItem* HashTableGeneric::Find(const HashItem& probe) {
    m_foundBucket = probe.Hash(kBuckets);
    m_foundPrevious = nullptr;
    for (HashItem* item = m_buckets[m_foundBucket]; item != nullptr; item = item->m_next) {
        if (*item == probe) {
            return item;
        }
        m_foundPrevious = item;
    }
    return nullptr;
}

HashItem* HashTableGeneric::Remove(const HashItem& probe) {
    HashItem* item = Find(probe);
    if (item != nullptr) {
        (m_foundPrevious != nullptr ? m_foundPrevious->m_next : m_buckets[m_foundBucket]) = item->m_next;
        item->m_next = nullptr;
    }
    return item;
}

class HashTable::PendingChains {
public:
    explicit PendingChains(HashTable& table) : m_table(table) {}
    PendingChains(const PendingChains&) = delete;
    PendingChains& operator=(const PendingChains&) = delete;
    // Whatever was read goes into the table, also when the file broke off.
    ~PendingChains() {
        for (uint32_t b = 0; b < kBuckets; ++b) {
            if (m_first[b] != nullptr) {
                m_table.InsertChainInFront(b, m_first[b], m_last[b]);
            }
        }
    }
    void Append(uint32_t bucket, HashItem* item) {
        (m_last[bucket] != nullptr ? m_last[bucket]->m_next : m_first[bucket]) = item;
        m_last[bucket] = item;
    }

private:
    HashTable& m_table;
    std::array<HashItem*, kBuckets> m_first{};
    std::array<HashItem*, kBuckets> m_last{};
};

DictionaryEntry* HashTable::MakeEntry(const uint8_t* key, uint32_t keyLength, const uint8_t* value,
                                      uint32_t valueLength, uint8_t valueEncoding, bool bigEndian) {
    if (valueEncoding == 1) {
        labkit::EncodingInfo utf8{1};
        UnicodeRun run =
            ZString::StringToPooledUnicode(reinterpret_cast<const char*>(value), valueLength, &utf8);
        return new DictionaryEntry(key, keyLength, run);
    }
    // UTF-16; an odd last byte is no unit.
    std::vector<unsigned short> units(valueLength / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        const uint8_t* p = value + 2 * i;
        units[i] = bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    }
    return new DictionaryEntry(key, keyLength, UnicodeRun(units.data(), uint32_t(units.size())));
}

bool HashTable::ReadVersion10(ByteCursor& cursor, uint8_t valueEncoding) {
    uint16_t records = 0;
    if (!cursor.Read16(records) || records == 0) {
        return false;
    }
    std::vector<uint16_t> buckets(records);
    std::vector<uint32_t> offsets(records);
    for (size_t i = 0; i < records; ++i) {
        if (!cursor.Read16(buckets[i]) || !cursor.Read32(offsets[i])) {
            return false;
        }
    }
    PendingChains chains(*this);
    uint64_t position = offsets[0];
    for (size_t i = 0; i + 1 < records; ++i) {
        while (position < offsets[i + 1]) {
            if (buckets[i] >= kBuckets) {
                return false;
            }
            uint32_t keyLength = 0;
            uint32_t valueLength = 0;
            const uint8_t* key = cursor.Read32(keyLength) ? cursor.Take(keyLength) : nullptr;
            const uint8_t* value =
                key != nullptr && cursor.Read32(valueLength) ? cursor.Take(valueLength) : nullptr;
            if (value == nullptr) {
                return false;
            }
            chains.Append(buckets[i], MakeEntry(key, keyLength, value, valueLength, valueEncoding, false));
            position += 8 + uint64_t(keyLength) + valueLength;
        }
    }
    return true;
}

bool HashTable::ReadVersion15(ByteCursor& cursor, uint8_t valueEncoding) {
    cursor.SetBigEndian(true);
    uint32_t listed = 0;
    // Every listed bucket takes at least six bytes of the file.
    if (!cursor.Read32(listed) || listed == 0 || listed > cursor.Left() / 6) {
        return false;
    }
    // Running ends of the length table; they never fall back.
    std::vector<uint32_t> ends(listed);
    for (uint32_t b = 0; b < listed; ++b) {
        if (!cursor.Read32(ends[b]) || (b > 0 && ends[b] < ends[b - 1])) {
            return false;
        }
    }
    uint32_t words = ends.back();
    if (words > cursor.Left() / 4) {
        return false;
    }
    std::vector<uint32_t> lengths(words);
    for (uint32_t& length : lengths) {
        cursor.Read32(length);
    }
    std::vector<uint16_t> buckets(listed);
    for (uint16_t& bucket : buckets) {
        if (!cursor.Read16(bucket) || bucket >= kBuckets) {
            return false;
        }
    }
    PendingChains chains(*this);
    uint32_t word = 0;
    for (uint32_t b = 0; b < listed; ++b) {
        for (; word + 2 <= ends[b]; word += 2) {
            const uint8_t* key = cursor.Take(lengths[word]);
            const uint8_t* value = key != nullptr ? cursor.Take(lengths[word + 1]) : nullptr;
            if (value == nullptr) {
                return false;
            }
            chains.Append(buckets[b],
                          MakeEntry(key, lengths[word], value, lengths[word + 1], valueEncoding, true));
        }
        word = ends[b];
    }
    return true;
}

} // namespace labkit_private

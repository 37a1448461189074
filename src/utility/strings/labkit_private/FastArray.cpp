#include "utility/strings/labkit_private/FastArray.h"

#include "utility/strings/labkit_private/ByteCursor.h"
#include "utility/strings/labkit_private/EscapeSequences.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace labkit_private {

struct FastArray::Segment {
    uint32_t base = 0;
    uint32_t count = 0;
    uint32_t live = 0;
    bool hasKeys = true;
    std::vector<uint32_t> keyOffsets;
    std::vector<uint32_t> keyLengths; // 0: no key data
    std::vector<uint32_t> valueOffsets;
    std::vector<uint32_t> valueLengths;
    std::vector<uint32_t> accelEntries; // ascending
    std::vector<uint32_t> accelOffsets;
    std::vector<uint32_t> accelLengths;
    std::vector<uint8_t> keyPool;
    std::vector<uint8_t> valuePool; // host order
    std::vector<uint8_t> accelPool; // host order
    // Per-entry copies, made when first needed: a non-empty copy stands in for the pool's bytes.
    std::vector<std::vector<uint8_t>> replacementValues;
    std::vector<std::vector<uint8_t>> addedKeys;
    std::vector<std::vector<uint8_t>> addedAccels;

    const uint8_t* Key(uint32_t i) const {
        return i < addedKeys.size() && !addedKeys[i].empty() ? addedKeys[i].data()
                                                             : keyPool.data() + keyOffsets[i];
    }
    std::vector<uint8_t>& Replacement(uint32_t i) {
        replacementValues.resize(count);
        return replacementValues[i];
    }
    // The accelerator slot of an entry, or -1.
    int AccelSlot(uint32_t i) const {
        auto it = std::lower_bound(accelEntries.begin(), accelEntries.end(), i);
        return it != accelEntries.end() && *it == i ? int(it - accelEntries.begin()) : -1;
    }
};

namespace {

// Reads n numbers of the given width; false when the file is shorter.
template <typename T> bool ReadArray(ByteCursor& cursor, std::vector<uint32_t>& out, uint32_t n) {
    if (uint64_t(n) * sizeof(T) > cursor.Left()) {
        cursor.Take(uint64_t(n) * sizeof(T));
        return false;
    }
    out.resize(n);
    for (uint32_t& v : out) {
        if constexpr (sizeof(T) == 2) {
            uint16_t w = 0;
            cursor.Read16(w);
            v = w;
        } else {
            cursor.Read32(v);
        }
    }
    return true;
}

bool ReadPool(ByteCursor& cursor, std::vector<uint8_t>& pool, uint32_t size, bool swapUnits) {
    const uint8_t* bytes = cursor.Take(size);
    if (bytes == nullptr) {
        return false;
    }
    pool.assign(bytes, bytes + size);
    if (swapUnits) {
        for (size_t i = 0; i + 1 < pool.size(); i += 2) {
            std::swap(pool[i], pool[i + 1]);
        }
    }
    return true;
}

bool WithinPool(const std::vector<uint32_t>& offsets, const std::vector<uint32_t>& lengths, size_t poolSize) {
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (uint64_t(offsets[i]) + lengths[i] > poolSize) {
            return false;
        }
    }
    return true;
}

} // namespace

FastArray::FastArray() = default;

FastArray::~FastArray() = default;

FastArray* FastArray::Make() {
    return new FastArray();
}

struct FastArray::FileBuckets {
    std::vector<uint32_t> numbers;
    std::vector<std::vector<uint32_t>> ids; // entry numbers of the file
};

std::unique_ptr<FastArray::Segment> FastArray::ReadSegment(ByteCursor& cursor, FileBuckets& fileBuckets) {
    auto s = std::make_unique<Segment>();
    uint8_t keyFlag = 0;
    uint32_t listed = 0;
    uint32_t keyPoolSize = 0;
    uint32_t valuePoolSize = 0;
    cursor.Read8(keyFlag);
    s->hasKeys = keyFlag != 'N';
    cursor.Read32(s->count);
    cursor.Read32(s->live);
    cursor.Read32(listed);
    if (s->hasKeys) {
        cursor.Read32(keyPoolSize);
    }
    cursor.Read32(valuePoolSize);
    if (cursor.Failed() || listed > kBuckets || s->live > s->count || s->count > uint32_t(INT32_MAX)) {
        return nullptr;
    }
    // The pools hold UTF-16 in the file's order; they are kept in host order.
    const bool swapUnits = cursor.IsBigEndian();
    if (s->hasKeys && (!ReadArray<uint32_t>(cursor, s->keyOffsets, s->count) ||
                       !ReadArray<uint16_t>(cursor, s->keyLengths, s->count))) {
        return nullptr;
    }
    if (!ReadArray<uint32_t>(cursor, s->valueOffsets, s->count) ||
        !ReadArray<uint16_t>(cursor, s->valueLengths, s->count) ||
        (s->hasKeys && !ReadPool(cursor, s->keyPool, keyPoolSize, false)) ||
        !ReadPool(cursor, s->valuePool, valuePoolSize, swapUnits)) {
        return nullptr;
    }
    if ((s->hasKeys && !WithinPool(s->keyOffsets, s->keyLengths, s->keyPool.size())) ||
        !WithinPool(s->valueOffsets, s->valueLengths, s->valuePool.size())) {
        return nullptr;
    }
    if (s->hasKeys) {
        std::vector<uint32_t> counts;
        if (!ReadArray<uint16_t>(cursor, fileBuckets.numbers, listed) ||
            !ReadArray<uint32_t>(cursor, counts, listed)) {
            return nullptr;
        }
        fileBuckets.ids.resize(listed);
        for (uint32_t b = 0; b < listed; ++b) {
            if (fileBuckets.numbers[b] >= kBuckets ||
                !ReadArray<uint32_t>(cursor, fileBuckets.ids[b], counts[b])) {
                return nullptr;
            }
            for (uint32_t id : fileBuckets.ids[b]) {
                if (id >= s->count) {
                    return nullptr;
                }
            }
        }
    }
    uint32_t accelerators = 0;
    if (!cursor.Read32(accelerators)) {
        return nullptr;
    }
    if (accelerators > 0) {
        uint32_t accelPoolSize = 0;
        if (!cursor.Read32(accelPoolSize) || !ReadArray<uint32_t>(cursor, s->accelEntries, accelerators) ||
            !ReadArray<uint32_t>(cursor, s->accelOffsets, accelerators) ||
            !ReadArray<uint16_t>(cursor, s->accelLengths, accelerators) ||
            !ReadPool(cursor, s->accelPool, accelPoolSize, swapUnits) ||
            !WithinPool(s->accelOffsets, s->accelLengths, s->accelPool.size())) {
            return nullptr;
        }
        for (uint32_t a = 0; a < accelerators; ++a) {
            if (s->accelEntries[a] >= s->count || (a > 0 && s->accelEntries[a] <= s->accelEntries[a - 1])) {
                return nullptr;
            }
        }
    }
    return s;
}

FastArray::ReadResult FastArray::Read(ByteCursor& cursor) {
    const uint32_t a = m_nextId;
    uint32_t fileBase = 0;
    if (!cursor.Read32(fileBase)) {
        return ReadResult::Malformed;
    }
    if (fileBase != 0 && a != 0 && fileBase != a) {
        return ReadResult::Dropped;
    }
    FileBuckets fileBuckets;
    std::unique_ptr<Segment> s = ReadSegment(cursor, fileBuckets);
    if (s == nullptr || uint64_t(a) + s->count > uint64_t(INT32_MAX)) {
        return ReadResult::Malformed;
    }
    s->base = a;
    // Entries added from now on go to a new segment above this one.
    m_adding = nullptr;

    std::vector<std::pair<uint32_t, uint32_t>> appended; // bucket, id
    for (size_t b = 0; b < fileBuckets.numbers.size(); ++b) {
        uint32_t bucket = fileBuckets.numbers[b];
        size_t oldCount = m_buckets[bucket].size();
        for (uint32_t i : fileBuckets.ids[b]) {
            if (a == 0) {
                appended.emplace_back(bucket, i);
                continue;
            }
            if (fileBase == 0 && s->keyLengths[i] != 0 &&
                updateStrValsIfKeyExists(bucket, oldCount, s->Key(i), s->keyLengths[i],
                                         s->valuePool.data() + s->valueOffsets[i], s->valueLengths[i])) {
                s->keyLengths[i] = 0;
                s->valueLengths[i] = 0;
                if (s->live > 0) {
                    --s->live;
                }
                continue;
            }
            appended.emplace_back(bucket, a + i);
        }
    }
    if (s->live == 0) {
        return ReadResult::Kept;
    }
    for (const auto& [bucket, id] : appended) {
        m_buckets[bucket].push_back(id);
    }
    m_nextId += s->count;
    m_live += s->live;
    m_segments.push_back(std::move(s));
    return ReadResult::Kept;
}

bool FastArray::updateStrValsIfKeyExists(uint32_t bucket, size_t oldCount, const uint8_t* key,
                                         uint32_t keyLength, const uint8_t* value, uint32_t valueLength) {
    char buffer[1024];
    for (size_t k = 0; k < oldCount; ++k) {
        uint32_t id = m_buckets[bucket][k];
        uint32_t length = 0;
        if (GetData(int32_t(id), buffer, sizeof(buffer), length) && length == keyLength &&
            std::memcmp(buffer, key, keyLength) == 0) {
            updateVals(value, valueLength, int32_t(id));
            return true;
        }
    }
    return false;
}

FastArray::Segment* FastArray::Locate(int32_t id, uint32_t& index) const {
    if (id < 0) {
        return nullptr;
    }
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), uint32_t(id),
                               [](uint32_t v, const std::unique_ptr<Segment>& s) { return v < s->base; });
    if (it == m_segments.begin()) {
        return nullptr;
    }
    Segment* s = std::prev(it)->get();
    if (uint32_t(id) - s->base >= s->count) {
        return nullptr;
    }
    index = uint32_t(id) - s->base;
    return s;
}

int32_t FastArray::FindId(const uint8_t* key, uint32_t length) const {
    for (uint32_t id : m_buckets[HashFunc(key, length, kBuckets)]) {
        uint32_t i = 0;
        const Segment* s = Locate(int32_t(id), i);
        if (s != nullptr && s->hasKeys && s->keyLengths[i] != 0 && s->keyLengths[i] == length &&
            std::memcmp(s->Key(i), key, length) == 0) {
            return int32_t(id);
        }
    }
    return -1;
}

bool FastArray::validId(int32_t id) const {
    uint32_t i = 0;
    const Segment* s = Locate(id, i);
    return s != nullptr && (!s->hasKeys || s->keyLengths[i] != 0);
}

UnicodeRun FastArray::GetValue(int32_t id) const {
    uint32_t i = 0;
    const Segment* s = Locate(id, i);
    if (s == nullptr || !validId(id)) {
        return UnicodeRun();
    }
    if (i < s->replacementValues.size() && !s->replacementValues[i].empty()) {
        return UnicodeRun(s->replacementValues[i].data(), s->valueLengths[i]);
    }
    return UnicodeRun(s->valuePool.data() + s->valueOffsets[i], s->valueLengths[i]);
}

bool FastArray::GetData(int32_t id, char* buffer, uint32_t capacity, uint32_t& length) const {
    uint32_t i = 0;
    const Segment* s = Locate(id, i);
    uint32_t keyLength = s != nullptr && s->hasKeys ? s->keyLengths[i] : 0;
    if (s == nullptr || uint64_t(capacity) < uint64_t(keyLength) + 1) {
        if (capacity > 0) {
            buffer[0] = 0;
        }
        return false;
    }
    if (keyLength > 0) {
        std::memcpy(buffer, s->Key(i), keyLength);
    }
    buffer[keyLength] = 0;
    length = keyLength;
    return true;
}

UnicodeRun FastArray::GetAccelerator(int32_t id) const {
    uint32_t i = 0;
    const Segment* s = Locate(id, i);
    if (s == nullptr) {
        return UnicodeRun();
    }
    if (i < s->addedAccels.size() && !s->addedAccels[i].empty()) {
        return UnicodeRun(s->addedAccels[i].data(), uint32_t(s->addedAccels[i].size()));
    }
    int slot = s->AccelSlot(i);
    if (slot < 0) {
        return UnicodeRun();
    }
    return UnicodeRun(s->accelPool.data() + s->accelOffsets[size_t(slot)], s->accelLengths[size_t(slot)]);
}

int32_t FastArray::Add(const uint8_t* key, uint32_t keyLength, const uint8_t* value, uint32_t valueLength,
                       const uint8_t* accelerator, uint32_t acceleratorLength) {
    int32_t id = FindId(key, keyLength);
    if (id >= 0) {
        updateVals(value, valueLength, id);
        if (accelerator != nullptr) {
            uint32_t i = 0;
            Segment* s = Locate(id, i);
            if (s->accelEntries.empty()) {
                s->addedAccels.resize(s->count);
                s->addedAccels[i].assign(accelerator, accelerator + acceleratorLength);
            } else {
                updateAccels(accelerator, acceleratorLength, id);
            }
        }
        return id;
    }
    if (m_nextId >= uint32_t(INT32_MAX)) {
        return -1;
    }
    if (m_adding == nullptr || m_adding->count == kAddedPerSegment) {
        auto s = std::make_unique<Segment>();
        s->base = m_nextId;
        m_adding = s.get();
        m_segments.push_back(std::move(s));
    }
    Segment* s = m_adding;
    uint32_t i = s->count++;
    ++s->live;
    s->keyOffsets.push_back(0);
    s->keyLengths.push_back(keyLength);
    s->valueOffsets.push_back(0);
    s->valueLengths.push_back(valueLength);
    s->addedKeys.emplace_back(key, key + keyLength);
    s->replacementValues.emplace_back(value, value + valueLength);
    s->addedAccels.emplace_back();
    if (accelerator != nullptr) {
        s->addedAccels[i].assign(accelerator, accelerator + acceleratorLength);
    }
    id = int32_t(m_nextId++);
    ++m_live;
    m_buckets[HashFunc(key, keyLength, kBuckets)].push_back(uint32_t(id));
    return id;
}

void FastArray::updateVals(const uint8_t* value, uint32_t n, int32_t id) {
    uint32_t i = 0;
    Segment* s = Locate(id, i);
    if (s == nullptr) {
        return;
    }
    std::vector<uint8_t>& replacement = s->Replacement(i);
    uint32_t stored = s->valueLengths[i];
    if (n > stored) {
        replacement.assign(value, value + n);
    } else if (n > 0) {
        uint8_t* bytes = !replacement.empty() ? replacement.data() : s->valuePool.data() + s->valueOffsets[i];
        std::memmove(bytes, value, n);
    }
    s->valueLengths[i] = n;
}

void FastArray::updateAccels(const uint8_t* text, uint32_t n, int32_t id) {
    uint32_t i = 0;
    Segment* s = Locate(id, i);
    if (s == nullptr) {
        return;
    }
    if (i < s->addedAccels.size() && !s->addedAccels[i].empty()) {
        s->addedAccels[i].assign(text, text + n);
        return;
    }
    int slot = s->AccelSlot(i);
    if (slot < 0) {
        return;
    }
    uint32_t& stored = s->accelLengths[size_t(slot)];
    if (n > stored) {
        s->addedAccels.resize(s->count);
        s->addedAccels[i].assign(text, text + n);
    } else if (n > 0) {
        std::memmove(s->accelPool.data() + s->accelOffsets[size_t(slot)], text, n);
    }
    stored = n;
}

} // namespace labkit_private

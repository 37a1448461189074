#pragma once

#include "utility/collections/RefCountObj.h"
#include "utility/strings/UnicodeRun.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace labkit_private {

class ByteCursor;

// The segment store of version 2 dictionary files: every file stays one segment, pools and all,
// and entries are found by global ids listed in 1021 buckets. Texts added or replaced later get
// copies of their own; added entries fill segments of at most 100.
class FastArray : public RefCountObj {
public:
    static constexpr uint32_t kBuckets = 1021;
    static constexpr uint32_t kAddedPerSegment = 100;

    enum class ReadResult { Kept, Dropped, Malformed };

    static FastArray* Make();

    // One segment from the cursor, which stands after the header text and reads in the file's
    // byte order. Malformed: the file broke off or broke a limit; nothing of it is kept.
    ReadResult Read(ByteCursor& cursor);

    int32_t FindId(const uint8_t* key, uint32_t length) const;
    bool validId(int32_t id) const;
    UnicodeRun GetValue(int32_t id) const;
    // The key and a terminator when capacity >= length + 1; otherwise an empty string.
    bool GetData(int32_t id, char* buffer, uint32_t capacity, uint32_t& length) const;
    // The accelerator text of an entry, empty when it has none.
    UnicodeRun GetAccelerator(int32_t id) const;

    // Lengths in bytes; the value is UTF-16 in host order.
    int32_t Add(const uint8_t* key, uint32_t keyLength, const uint8_t* value, uint32_t valueLength,
                const uint8_t* accelerator, uint32_t acceleratorLength);
    void updateVals(const uint8_t* value, uint32_t n, int32_t id);
    void updateAccels(const uint8_t* text, uint32_t n, int32_t id);

    uint32_t GetIdTotal() const { return m_nextId; }
    uint32_t GetLiveTotal() const { return m_live; }
    size_t GetSegmentCount() const { return m_segments.size(); }

private:
    struct Segment;
    FastArray();
    ~FastArray() override;

    // The segment holding the id and the entry's index in it, or null.
    Segment* Locate(int32_t id, uint32_t& index) const;
    struct FileBuckets;
    // Null when the file broke off or broke a limit.
    static std::unique_ptr<Segment> ReadSegment(ByteCursor& cursor, FileBuckets& buckets);
    // Gives an older entry of the bucket with the same key the new value; false when none has it.
    bool updateStrValsIfKeyExists(uint32_t bucket, size_t oldCount, const uint8_t* key, uint32_t keyLength,
                                  const uint8_t* value, uint32_t valueLength);

    uint32_t m_nextId = 0;
    uint32_t m_live = 0;
    std::array<std::vector<uint32_t>, kBuckets> m_buckets;
    std::vector<std::unique_ptr<Segment>> m_segments; // ascending bases
    Segment* m_adding = nullptr;
};

} // namespace labkit_private

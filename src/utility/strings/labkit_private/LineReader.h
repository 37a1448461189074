#pragma once

#include "utility/strings/labkit/ZString.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace labkit_private {

// Splits the text of a dictionary file into lines of UTF-16. Next gives false at the end of the
// file; a line may come back empty, and callers skip it.
class LineReader {
public:
    LineReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    virtual ~LineReader() = default;
    virtual bool Next(std::u16string& line) = 0;

protected:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};

// Two bytes per unit, in host order (little-endian here) or swapped.
class UnicodeReader : public LineReader {
public:
    UnicodeReader(const uint8_t* data, size_t size, bool swap) : LineReader(data, size), m_swap(swap) {}
    bool Next(std::u16string& line) override;

private:
    bool m_swap;
};

// One byte at a time; each line is converted with the given encoding (none: the library default).
class MultibyteReader : public LineReader {
public:
    MultibyteReader(const uint8_t* data, size_t size, const labkit::EncodingInfo* encoding)
        : LineReader(data, size), m_encoding(encoding) {}
    bool Next(std::u16string& line) override;

private:
    const labkit::EncodingInfo* m_encoding;
};

} // namespace labkit_private

#pragma once

#include "utility/strings/UnicodeRun.h"

#include <cstdint>

namespace labkit {

// Names a byte encoding: 0 = the application's legacy text encoding, 1 = UTF-8.
struct EncodingInfo {
    int32_t encoding = 0;
};

} // namespace labkit

namespace labkit_private {

// A looked-up text: one shared run of UTF-16 units.
class ZString {
public:
    ZString() = default;
    explicit ZString(const UnicodeRun& run) : m_run(run) {}
    // The bytes converted to UTF-16 (no encoding: the library default).
    ZString(const char* bytes, uint32_t n, const labkit::EncodingInfo* encoding);

    static UnicodeRun StringToPooledUnicode(const char* bytes, uint32_t n,
                                            const labkit::EncodingInfo* encoding);

    bool IsEmpty() const { return m_run.IsEmpty(); }
    // Units with the terminator.
    uint32_t BackDoorGetUnicodeSize() const { return m_run.GetLength() + 1; }
    // Copies what fits of capacity - 1 units and a terminator; throws BUFF after writing when the
    // text was cut and that was asked for.
    void BackDoorGetUnicode(unsigned short* dst, uint32_t capacity, bool throwIfTruncated) const;
    const UnicodeRun& GetRun() const { return m_run; }

private:
    UnicodeRun m_run;
};

} // namespace labkit_private

namespace labkit {

// The text that a dictionary lookup gives back.
class ZString {
public:
    ZString() = default;
    explicit ZString(const labkit_private::ZString& text) : m_text(text) {}

    bool IsEmpty() const { return m_text.IsEmpty(); }
    uint32_t GetUnicodeSize() const { return m_text.BackDoorGetUnicodeSize(); }
    void GetUnicode(unsigned short* dst, uint32_t capacity, bool throwIfTruncated = false) const {
        m_text.BackDoorGetUnicode(dst, capacity, throwIfTruncated);
    }
    const unsigned short* GetData() const { return m_text.GetRun().GetData(); }
    uint32_t GetLength() const { return m_text.GetRun().GetLength(); }

private:
    labkit_private::ZString m_text;
};

} // namespace labkit

#pragma once

#include "utility/collections/RefCountObj.h"

#include <cstdint>
#include <memory>
#include <ostream>

// An owned copy of some bytes, shared by the runs that hold it.
class ByteRunValue : public RefCountObj {
public:
    // A new value holding a copy; values are never pooled, whatever the flag says.
    static ByteRunValue* FindOrMake(const void* bytes, uint32_t length, bool pooled);

    uint32_t GetLength() const { return m_length; }
    const uint8_t* GetData() const { return m_bytes.get(); }

private:
    ByteRunValue(const void* bytes, uint32_t length);

    uint32_t m_length;
    std::unique_ptr<uint8_t[]> m_bytes; // null when the length is 0
};

// A pointer that holds one reference to its value.
class RefCountPtr {
public:
    explicit RefCountPtr(ByteRunValue* value = nullptr);
    RefCountPtr(const RefCountPtr& other);
    RefCountPtr& operator=(const RefCountPtr& other);
    ~RefCountPtr();

    ByteRunValue* Get() const { return m_value; }

private:
    void Assign(ByteRunValue* value);

    ByteRunValue* m_value;
};

// Shared bytes: copies share one value.
class ByteRun {
public:
    ByteRun(const void* bytes, uint32_t length, bool pooled = false);

    uint32_t GetLength() const { return m_value.Get()->GetLength(); }
    const uint8_t* GetData() const { return m_value.Get()->GetData(); }

private:
    RefCountPtr m_value;
};

namespace UnicodeChar {
inline unsigned short ByteSwap(unsigned short unit) {
    return uint16_t((unit << 8) | (unit >> 8));
}
} // namespace UnicodeChar

namespace labkit {
struct EncodingInfo;
}

// Shared UTF-16 text in host order.
class UnicodeRun {
public:
    // Shares the one empty run.
    UnicodeRun();
    UnicodeRun(const void* bytes, uint32_t byteLength);
    UnicodeRun(const unsigned short* units, uint32_t count);

    static const UnicodeRun& EmptyRunInstance();

    uint32_t GetLength() const { return m_bytes.GetLength() / 2; }
    const unsigned short* GetData() const {
        return reinterpret_cast<const unsigned short*>(m_bytes.GetData());
    }
    bool IsEmpty() const { return GetLength() == 0; }

    // Binary with an encoding: the converted bytes without their terminator; binary without
    // one: the units as they are; text: the line form, with CR, LF and the double quote escaped
    // and a closing quote and LF after it. Answers the bytes written in binary form.
    uint32_t Serialize(std::ostream& stream, bool binary, const labkit::EncodingInfo* encoding) const;

private:
    ByteRun m_bytes;
};

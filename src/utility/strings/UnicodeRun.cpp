#include "utility/strings/UnicodeRun.h"

#include "utility/strings/UnicodeUtil.h"

#include <algorithm>
#include <cstring>
#include <vector>

ByteRunValue::ByteRunValue(const void* bytes, uint32_t length) : m_length(length) {
    if (length > 0) {
        m_bytes = std::make_unique<uint8_t[]>(length);
        std::memcpy(m_bytes.get(), bytes, length);
    }
}

ByteRunValue* ByteRunValue::FindOrMake(const void* bytes, uint32_t length, bool) {
    return new ByteRunValue(bytes, length);
}

RefCountPtr::RefCountPtr(ByteRunValue* value) : m_value(nullptr) {
    Assign(value);
}

RefCountPtr::RefCountPtr(const RefCountPtr& other) : m_value(nullptr) {
    Assign(other.m_value);
}

RefCountPtr& RefCountPtr::operator=(const RefCountPtr& other) {
    Assign(other.m_value);
    return *this;
}

RefCountPtr::~RefCountPtr() {
    Assign(nullptr);
}

void RefCountPtr::Assign(ByteRunValue* value) {
    if (value == m_value) {
        return;
    }
    if (value != nullptr) {
        value->AddReference();
    }
    if (m_value != nullptr) {
        m_value->RemoveReference();
    }
    m_value = value;
}

ByteRun::ByteRun(const void* bytes, uint32_t length, bool pooled)
    : m_value(ByteRunValue::FindOrMake(bytes, length, pooled)) {}

UnicodeRun::UnicodeRun() : m_bytes(EmptyRunInstance().m_bytes) {}

UnicodeRun::UnicodeRun(const void* bytes, uint32_t byteLength) : m_bytes(bytes, byteLength) {}

UnicodeRun::UnicodeRun(const unsigned short* units, uint32_t count) : m_bytes(units, count * 2) {}

const UnicodeRun& UnicodeRun::EmptyRunInstance() {
    static const UnicodeRun s_empty(static_cast<const void*>(nullptr), 0);
    return s_empty;
}

uint32_t UnicodeRun::Serialize(std::ostream& stream, bool binary,
                               const labkit::EncodingInfo* encoding) const {
    if (binary && encoding != nullptr) {
        uint32_t size = UnicodeUtil::FromUnicodeSize(GetData(), GetLength(), encoding);
        std::vector<uint8_t> bytes(std::max<uint32_t>(size, 1));
        UnicodeUtil::UnicodeToCString(GetData(), GetLength(), bytes.data(), uint32_t(bytes.size()), encoding);
        uint32_t length = size > 0 ? size - 1 : 0;
        stream.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(length));
        return length;
    }
    if (binary) {
        stream.write(reinterpret_cast<const char*>(GetData()), std::streamsize(m_bytes.GetLength()));
        return m_bytes.GetLength();
    }
    auto put = [&stream](unsigned short unit) {
        stream.write(reinterpret_cast<const char*>(&unit), sizeof unit);
    };
    for (uint32_t i = 0; i < GetLength(); ++i) {
        unsigned short unit = GetData()[i];
        if (unit == 0x0D || unit == 0x0A || unit == 0x22) {
            put('\\');
            put(unit == 0x0D ? 'r' : unit == 0x0A ? 'n' : '"');
        } else {
            put(unit);
        }
    }
    put('"');
    put(0x0A);
    return m_bytes.GetLength();
}

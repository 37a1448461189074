#include "utility/strings/UnicodeUtil.h"

#include "utility/strings/ASErrException.h"
#include "utility/strings/UnicodeConversion.h"

const labkit::EncodingInfo* UnicodeUtil::sDefaultEncoding = nullptr;
UnicodeUtil::ToUnicodeSizeProc UnicodeUtil::sToUnicodeSizeProc = UnicodeConversion::ToUnicodeSize;
UnicodeUtil::ConvertToUnicodeProc UnicodeUtil::sConvertToUnicodeProc = UnicodeConversion::ConvertToUnicode;
UnicodeUtil::FromUnicodeSizeProc UnicodeUtil::sFromUnicodeSizeProc = UnicodeConversion::FromUnicodeSize;
UnicodeUtil::ConvertFromUnicodeProc UnicodeUtil::sConvertFromUnicodeProc =
    UnicodeConversion::ConvertFromUnicode;

namespace {

const labkit::EncodingInfo* Chosen(const labkit::EncodingInfo* encoding) {
    return encoding != nullptr ? encoding : UnicodeUtil::sDefaultEncoding;
}

void ThrowOnError(int32_t error) {
    if (error != 0) {
        throw ASErrException(error);
    }
}

} // namespace

uint32_t UnicodeUtil::StringLength(const unsigned short* units) {
    uint32_t length = 0;
    while (units[length] != 0) {
        ++length;
    }
    return length;
}

uint32_t UnicodeUtil::ToUnicodeSize(const uint8_t* bytes, uint32_t n, const labkit::EncodingInfo* encoding) {
    uint32_t size = 0;
    ThrowOnError(sToUnicodeSizeProc(bytes, n, &size, Chosen(encoding)));
    return size;
}

uint32_t UnicodeUtil::FromUnicodeSize(const unsigned short* units, uint32_t n,
                                      const labkit::EncodingInfo* encoding) {
    uint32_t size = 0;
    ThrowOnError(sFromUnicodeSizeProc(units, n, &size, Chosen(encoding)));
    return size;
}

void UnicodeUtil::StringToUnicode(const uint8_t* bytes, uint32_t n, Buffer<unsigned short>& buffer,
                                  const labkit::EncodingInfo* encoding) {
    uint32_t size = ToUnicodeSize(bytes, n, encoding);
    buffer.Grow(size);
    int32_t error = sConvertToUnicodeProc(bytes, n, buffer.GetData(), buffer.GetCapacity(), Chosen(encoding));
    buffer.SetCount(size);
    ThrowOnError(error);
}

void UnicodeUtil::UnicodeToCString(const unsigned short* units, uint32_t n, uint8_t* buffer, uint32_t size,
                                   const labkit::EncodingInfo* encoding) {
    if (buffer == nullptr || size == 0) {
        throw ASErrException(ASErrException::kBufferTooSmall);
    }
    uint32_t written = 0;
    int32_t error = sConvertFromUnicodeProc(units, n, buffer, size - 1, &written, Chosen(encoding));
    buffer[written] = 0;
    ThrowOnError(error);
}

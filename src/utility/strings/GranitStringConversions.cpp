#include "utility/strings/GranitStringConversions.h"

#include "imported/coretypes/char16.h"
#include "platform/toolbox/text/ScriptManager.h"
#include "utility/strings/TECConverter.h"
#include "utility/strings/UnicodeConverterCache.h"
#include "utility/strings/ibIntl.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace GranitStringOps {
namespace {

constexpr OptionBits kCodePageFlags =
    kUnicodeUseFallbacksMask | kUnicodeLooseMappingsMask | kUnicodeForceASCIIRangeMask;
constexpr TextEncodingBase kUTF16 = kTextEncodingUnicodeDefault;

TECConverter s_UTF16ToUTF8Converter;
TECConverter s_UTF8ToUTF16Converter;

// Stores bytes packed two to a unit, the length counting bytes.
void SetPackedBytes(CString& out, const uint8_t* bytes, size_t count) {
    unsigned short* buffer = out.GetBuffer(int(count));
    std::memcpy(buffer, bytes, count);
    out.ReleaseBuffer(int(count));
}

} // namespace

int ConvertMBStrToWideStrBuffer(unsigned short* out, const char* bytes, int count, int codePage) {
    if (out == nullptr || bytes == nullptr || count <= 0) {
        return 0;
    }
    if (codePage == 126) {
        codePage = GetApplicationScript();
    }
    TextToUnicodeInfo info = GetTextToUnicodeInfo(TextEncoding(codePage));
    if (info == nullptr) {
        return 0;
    }
    size_t produced = ConvertCodePageToUnicode(info, bytes, size_t(count), out, 2 * size_t(count));
    produced &= ~size_t(1);
    if (produced > 0) {
        out[produced / 2] = 0;
    }
    return int(produced);
}

int ConvertMBStrToWideStr(const char* bytes, int count, CString& out, int codePage) {
    out.Empty();
    if (count <= 0 || bytes == nullptr) {
        return 0;
    }
    unsigned short* buffer = out.GetBuffer(2 * count + 2);
    buffer[0] = 0;
    int produced = ConvertMBStrToWideStrBuffer(buffer, bytes, count, codePage);
    out.ReleaseBuffer(-1);
    return produced;
}

int ConvertMBStrToWideStr(CString&) {
    return 0;
}

int ConvertWideStrToMBStr(CString& out, const unsigned short* units, int byteCount, int codePage,
                          bool* usedFallbacks) {
    if (usedFallbacks != nullptr) {
        *usedFallbacks = false;
    }
    size_t count = byteCount > 0 && units != nullptr ? size_t(byteCount) / 2 : 0;
    if (count == 0) {
        out.Empty();
        return 0;
    }
    if (codePage == 126) {
        codePage = int(GetScriptManagerVariable(smSysScript));
    }
    std::vector<uint8_t> bytes;
    if (std::all_of(units, units + count, [](unsigned short u) { return u >= 9 && u <= 126; })) {
        bytes.assign(units, units + count);
    } else {
        UnicodeToTextInfo info = GetUnicodeToTextInfo(TextEncoding(codePage));
        if (info == nullptr) {
            out.Empty();
            return 0;
        }
        bytes.resize(2 * (count + 10));
        ByteCount read = 0;
        ByteCount produced = 0;
        OSStatus status = ConvertFromUnicodeToText(info, 2 * count, units, kCodePageFlags, bytes.size(),
                                                   &read, &produced, bytes.data());
        if (status == kTECUsedFallbacksStatus && usedFallbacks != nullptr) {
            *usedFallbacks = true;
        }
        bytes.resize(produced);
    }
    SetPackedBytes(out, bytes.data(), bytes.size());
    return int(bytes.size());
}

int ConvertWideStrToMBStr(CString& out, const unsigned short* units, int byteCount) {
    return ConvertWideStrToMBStr(out, units, byteCount, int(GetScriptManagerVariable(smSysScript)), nullptr);
}

int ConvertUTF8StrToWideStr(const char* bytes, int count, CString& out) {
    if (bytes == nullptr || count <= 0) {
        return 0;
    }
    uint8_t head[4] = {};
    std::memcpy(head, bytes, std::min(count, 4));
    uint32_t markEncoding = 0;
    int mark = ibIntl::GetEncodingFromBOM(head, markEncoding);
    bytes += mark;
    size_t left = size_t(count - mark);
    if (left == 0) {
        return 0;
    }
    if (s_UTF8ToUTF16Converter.SetInputOutputEncodings(kUTF16, 0, kUnicodeUTF8Format, kUTF16, 0, 0) != 0) {
        return 0;
    }
    TECObjectRef converter = s_UTF8ToUTF16Converter.GetConverter();
    std::vector<uint8_t> output(std::max<size_t>(2 * left + 2, 32));
    size_t written = 0;
    const auto* input = reinterpret_cast<const uint8_t*>(bytes);
    OSStatus status;
    for (;;) {
        ByteCount read = 0;
        ByteCount produced = 0;
        status = TECConvertText(converter, input, left, &read, output.data() + written,
                                output.size() - written, &produced);
        written += produced;
        input += read;
        left -= read;
        if (status != kTECOutputBufferFullStatus) {
            break;
        }
        output.resize(output.size() + 4092);
    }
    if (status == 0) {
        output.resize(output.size() + 32);
        ByteCount flushed = 0;
        status = TECFlushText(converter, output.data() + written, output.size() - written, &flushed);
        written += flushed;
    }
    if (status != 0) {
        TECClearConverterContextInfo(converter);
        return 0;
    }
    std::vector<unsigned short> units(written / 2 + 1, 0);
    std::memcpy(units.data(), output.data(), written & ~size_t(1));
    out = units.data();
    return out.GetLength() * 2;
}

int ConvertWideStrToUTF8Str(CString& out, const unsigned short* units, int byteCount) {
    if (units == nullptr || byteCount <= 0) {
        return 0;
    }
    size_t count = size_t(byteCount) & ~size_t(1);
    if (s_UTF16ToUTF8Converter.SetInputOutputEncodings(kUTF16, 0, 0, kUTF16, 0, kUnicodeUTF8Format) != 0) {
        return 0;
    }
    TECObjectRef converter = s_UTF16ToUTF8Converter.GetConverter();
    std::vector<uint8_t> output(std::max<size_t>(2 * count, 32));
    ByteCount read = 0;
    ByteCount produced = 0;
    OSStatus status = TECConvertText(converter, reinterpret_cast<const uint8_t*>(units), count, &read,
                                     output.data(), output.size(), &produced);
    ByteCount flushed = 0;
    if (status == 0) {
        status = TECFlushText(converter, output.data() + produced, output.size() - produced, &flushed);
    }
    if (status != 0) {
        TECClearConverterContextInfo(converter);
        return 0;
    }
    SetPackedBytes(out, output.data(), produced + flushed);
    return int(produced + flushed);
}

} // namespace GranitStringOps

int _wcstombsz(char* out, const unsigned short* text, int size) {
    if (out == nullptr || size <= 0 || text == nullptr) {
        return 0;
    }
    size_t units = std::min(char16_wcslen(text), size_t(size) - 1);
    CString bytes;
    int count = GranitStringOps::ConvertWideStrToMBStr(bytes, text, int(2 * units));
    count = std::min(count, size - 1);
    std::memcpy(out, bytes.GetAsUniCharStr(), size_t(count));
    out[count] = 0;
    return count;
}

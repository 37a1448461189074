#include "utility/strings/CPelmUnicodeConverter.h"

#include "platform/toolbox/text/CFStringEncodings.h"
#include "platform/toolbox/text/ScriptManager.h"
#include "utility/strings/EncodingDetector.h"
#include "utility/strings/MacTECConverter.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace CPelmUnicodeConverter {
namespace {

constexpr TextEncoding kUTF16 = kTextEncodingUnicodeDefault;

// The flags of UTF-16 to script text through a Unicode converter; set for the length of one
// ConvertUTF16ToScriptText.
OptionBits s_controlFlags = kUnicodeForceASCIIRangeMask;

MacTECConverter s_UTF16ToUTF8Converter;
MacTECConverter s_UTF8ToUTF16Converter;
MacTECConverter s_UTF16ToEncodingConverter;
MacTECConverter s_EncodingToUTF16Converter;
MacTextToUnicodeConverter s_SystemTextToUnicodeConverter;
MacTextToUnicodeConverter s_TextToUnicodeConverter;
MacUnicodeToTextConverter s_UnicodeToSystemTextConverter;
MacUnicodeToTextConverter s_UnicodeToTextConverter;

bool IsUnicodeEncoding(TextEncoding encoding) {
    TextEncodingBase base = GetTextEncodingBase(encoding);
    return encoding == kTextEncodingUTF8 || encoding == kUTF16 || encoding == kTextEncodingUnicodeV2_0 ||
           (base >= 0x100 && base <= 0x1FF);
}

bool IsSpace(uint8_t byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

// Where the declaration starts and how long it is, or false.
bool FindXMLDecl(const uint8_t* bytes, size_t count, size_t& start, size_t& length) {
    size_t i = size_t(GetBuffersByteOrderMarkLength(bytes, count));
    while (i < count && IsSpace(bytes[i])) {
        ++i;
    }
    if (count - i < 5 || std::memcmp(bytes + i, "<?xml", 5) != 0) {
        return false;
    }
    for (size_t j = i + 5; j + 1 < count; ++j) {
        if (bytes[j] == '?' && bytes[j + 1] == '>') {
            start = i;
            length = j + 2 - i;
            return true;
        }
    }
    return false;
}

template <typename Unit> size_t CopyXMLDecl(const uint8_t* bytes, size_t count, Unit* buffer, size_t size) {
    size_t start = 0;
    size_t length = 0;
    if (!FindXMLDecl(bytes, count, start, length) || buffer == nullptr || size == 0) {
        return 0;
    }
    length = std::min(length, size - 1);
    std::copy(bytes + start, bytes + start + length, buffer);
    buffer[length] = 0;
    return length;
}

bool NameFromBytes(const uint8_t* bytes, size_t count, TextEncoding& encoding) {
    std::vector<unsigned short> text(bytes, bytes + count);
    return GetEncodingFromCharsetName(text.data(), text.size(), encoding);
}

} // namespace

bool EncodingIsUTF8(TextEncoding encoding) {
    return encoding == kTextEncodingUTF8 || (GetTextEncodingFormat(encoding) == kUnicodeUTF8Format &&
                                             (GetTextEncodingBase(encoding) & 0x100) != 0);
}

int GetBuffersByteOrderMarkLength(const uint8_t* bytes, size_t count) {
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        return 3;
    }
    if (count >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
        return 4;
    }
    if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        return 2;
    }
    return 0;
}

bool GetBuffersEncodingFromByteOrderMark(const uint8_t* bytes, size_t count, TextEncoding& encoding) {
    switch (GetBuffersByteOrderMarkLength(bytes, count)) {
    case 3:
        encoding = kTextEncodingUTF8;
        return true;
    case 4:
        encoding = kTextEncodingUnicodeV2_0;
        return true;
    case 2:
        encoding = kUTF16;
        return true;
    default:
        return false;
    }
}

size_t GetXMLDecl(const uint8_t* bytes, size_t count, char* buffer, size_t size) {
    return CopyXMLDecl(bytes, count, buffer, size);
}

size_t GetXMLDecl(const uint8_t* bytes, size_t count, unsigned short* buffer, size_t size) {
    return CopyXMLDecl(bytes, count, buffer, size);
}

bool GetBuffersEncodingFromXMLDecl(const uint8_t* bytes, size_t count, TextEncoding& encoding) {
    unsigned short declaration[1024];
    size_t length = GetXMLDecl(bytes, count, declaration, std::size(declaration));
    return length > 0 && GetEncodingFromCharsetName(declaration, length, encoding);
}

bool GetBuffersEncodingFromCSSCharset(const uint8_t* bytes, size_t count, TextEncoding& encoding) {
    size_t i = 0;
    while (i < count && IsSpace(bytes[i])) {
        ++i;
    }
    if (count - i <= 8 || std::memcmp(bytes + i, "@charset", 8) != 0) {
        return false;
    }
    i += 8;
    // The rule's standard form quotes the name: @charset "utf-8";
    while (i < count && IsSpace(bytes[i])) {
        ++i;
    }
    if (i < count && (bytes[i] == '"' || bytes[i] == '\'')) {
        ++i;
    }
    return NameFromBytes(bytes + i, std::min<size_t>(63, count - i), encoding);
}

bool GetBuffersEncodingFromMetaInfo(const uint8_t* bytes, size_t count, TextEncoding& encoding,
                                    TextEncoding defaultEncoding) {
    if (bytes == nullptr || count == 0) {
        return false;
    }
    MetaTagDetector meta;
    UTF8Detector utf8(defaultEncoding);
    JapaneseDetector japanese;
    for (size_t i = 0; i < count; ++i) {
        if (!meta.ScanByte(bytes[i])) {
            break;
        }
        utf8.ScanByte(bytes[i]);
    }
    for (const EncodingDetector* detector :
         {static_cast<const EncodingDetector*>(&meta), static_cast<const EncodingDetector*>(&utf8),
          static_cast<const EncodingDetector*>(&japanese)}) {
        if (detector->GetVerdict() != EncodingDetector::kUnknown) {
            encoding = detector->GetVerdict();
            return true;
        }
    }
    return false;
}

bool GetBuffersEncoding(const uint8_t* bytes, size_t count, TextEncoding& encoding,
                        TextEncoding defaultEncoding, bool xmlMeansUTF8) {
    if (bytes == nullptr) {
        return false;
    }
    if (GetBuffersEncodingFromByteOrderMark(bytes, count, encoding) ||
        GetBuffersEncodingFromXMLDecl(bytes, count, encoding) ||
        GetBuffersEncodingFromCSSCharset(bytes, count, encoding) ||
        GetBuffersEncodingFromMetaInfo(bytes, count, encoding, defaultEncoding)) {
        return true;
    }
    size_t start = 0;
    size_t length = 0;
    if (xmlMeansUTF8 && FindXMLDecl(bytes, count, start, length)) {
        encoding = kTextEncodingUTF8;
        return true;
    }
    return false;
}

bool GetEncodingFromCharsetName(const unsigned short* text, size_t count, TextEncoding& encoding) {
    std::u16string name(reinterpret_cast<const char16_t*>(text), count);
    for (char16_t& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = char16_t(c + 32);
        }
    }
    auto dropThrough = [&name](char16_t mark) {
        size_t at = name.find(mark);
        name = at == std::u16string::npos ? std::u16string() : name.substr(at + 1);
    };
    size_t at = name.find(u"charset");
    if (at != std::u16string::npos) {
        name = name.substr(at);
        dropThrough(u'=');
    } else if ((at = name.find(u"encoding")) != std::u16string::npos) {
        name = name.substr(at);
        dropThrough(u'=');
        size_t quote = name.find_first_of(u"\"'");
        if (quote != std::u16string::npos) {
            name = name.substr(quote + 1);
        }
    }
    size_t quote = name.find_first_of(u"\"'");
    if (quote != std::u16string::npos) {
        name.resize(quote);
    }
    if (name.empty()) {
        return false;
    }
    if (name == u"iso-8859-1") {
        encoding = kTextEncodingISOLatin1;
        return true;
    }
    if (name == u"shift_jis" || name == u"iso-x-sjis") {
        encoding = kTextEncodingShiftJIS;
        return true;
    }
    unsigned char pascal[256];
    size_t length = std::min<size_t>(name.size(), 255);
    pascal[0] = uint8_t(length);
    for (size_t i = 0; i < length; ++i) {
        pascal[i + 1] = uint8_t(name[i]);
    }
    TextEncoding found = 0;
    if (TECGetTextEncodingFromInternetName(&found, pascal) != 0) {
        return false;
    }
    encoding = found;
    return true;
}

size_t GetMaxBufSizeToConvertToScript(TextEncoding encoding, size_t units) {
    size_t size = (EncodingIsUTF8(encoding) ? 4 : 2) * units;
    return size < 32 ? 32 : size + 1;
}

bool ShouldConvertUsingCFStrings(TextEncoding encoding) {
    return !IsUnicodeEncoding(encoding);
}

UnicodeToTextInfo MacGetUnicodeToTextInfo(TextEncoding encoding) {
    if (EncodingIsUTF8(encoding)) {
        return nullptr;
    }
    MacUnicodeToTextConverter& cache =
        encoding == CFStringGetSystemEncoding() ? s_UnicodeToSystemTextConverter : s_UnicodeToTextConverter;
    cache.SetOutputEncoding(encoding);
    return cache.GetInfo();
}

TextToUnicodeInfo MacGetTextToUnicodeInfo(TextEncoding encoding) {
    if (EncodingIsUTF8(encoding)) {
        return nullptr;
    }
    MacTextToUnicodeConverter& cache =
        encoding == CFStringGetSystemEncoding() ? s_SystemTextToUnicodeConverter : s_TextToUnicodeConverter;
    cache.SetInputEncoding(encoding);
    return cache.GetInfo();
}

TECObjectRef MacGetUTF16ToEncodingTECConveter(TextEncoding encoding) {
    if (EncodingIsUTF8(encoding)) {
        s_UTF16ToUTF8Converter.SetInputOutputEncodings(kUTF16, 0, 0, kUTF16, 0, kUnicodeUTF8Format);
        return s_UTF16ToUTF8Converter.GetConverter();
    }
    s_UTF16ToEncodingConverter.SetInputOutputEncodings(kUTF16, 0, 0, GetTextEncodingBase(encoding),
                                                       GetTextEncodingVariant(encoding),
                                                       GetTextEncodingFormat(encoding));
    return s_UTF16ToEncodingConverter.GetConverter();
}

TECObjectRef MacGetEncodingToUTF16TECConveter(TextEncoding encoding) {
    if (EncodingIsUTF8(encoding)) {
        s_UTF8ToUTF16Converter.SetInputOutputEncodings(kUTF16, 0, kUnicodeUTF8Format, kUTF16, 0, 0);
        return s_UTF8ToUTF16Converter.GetConverter();
    }
    s_EncodingToUTF16Converter.SetInputOutputEncodings(GetTextEncodingBase(encoding),
                                                       GetTextEncodingVariant(encoding),
                                                       GetTextEncodingFormat(encoding), kUTF16, 0, 0);
    return s_EncodingToUTF16Converter.GetConverter();
}

size_t ConvertScriptTextToUTF16(TextEncoding encoding, const uint8_t* bytes, size_t count,
                                unsigned short* out, size_t room, OSStatus& status) {
    status = 0;
    if (bytes == nullptr || out == nullptr) {
        return 0;
    }
    size_t units = 0;
    if (encoding == kUTF16) {
        size_t copied = std::min(count, 2 * room) & ~size_t(1);
        std::memcpy(out, bytes, copied);
        units = copied / 2;
    } else {
        TextEncoding used = encoding == kTextEncodingISOLatin1  ? kTextEncodingWindowsLatin1
                            : encoding == kTextEncodingShiftJIS ? kTextEncodingDOSJapanese
                                                                : encoding;
        std::u16string text;
        if (ShouldConvertUsingCFStrings(used) && CFStringCreateWithBytes(bytes, count, used, text)) {
            units = std::min(text.size(), room);
            std::copy(text.begin(), text.begin() + ptrdiff_t(units), out);
        } else if (EncodingIsUTF8(used)) {
            TECObjectRef converter = MacGetEncodingToUTF16TECConveter(used);
            if (converter == nullptr) {
                return 0;
            }
            auto step = [converter](const char* source, size_t length, size_t roomBytes, ByteCount* read,
                                    ByteCount* produced, UniChar* output) {
                return TECConvertText(converter, reinterpret_cast<const uint8_t*>(source), length, read,
                                      reinterpret_cast<uint8_t*>(output), roomBytes, produced);
            };
            size_t produced = ConvertWithSkipRecovery(step, reinterpret_cast<const char*>(bytes), count, out,
                                                      2 * room, &status);
            ByteCount flushed = 0;
            size_t whole = produced & ~size_t(1);
            OSStatus flushStatus =
                TECFlushText(converter, reinterpret_cast<uint8_t*>(out) + whole, 2 * room - whole, &flushed);
            if (flushStatus != 0) {
                status = flushStatus;
            }
            units = (whole + flushed) / 2;
        } else {
            TextToUnicodeInfo info = MacGetTextToUnicodeInfo(used);
            if (info == nullptr) {
                return 0;
            }
            auto step = [info](const char* source, size_t length, size_t roomBytes, ByteCount* read,
                               ByteCount* produced, UniChar* output) {
                return ConvertFromTextToUnicode(info, length, source,
                                                kUnicodeUseFallbacksMask | kUnicodeLooseMappingsMask |
                                                    kUnicodeForceASCIIRangeMask,
                                                roomBytes, read, produced, output);
            };
            units = ConvertWithSkipRecovery(step, reinterpret_cast<const char*>(bytes), count, out, 2 * room,
                                            &status) /
                    2;
        }
    }
    if (units < room) {
        out[units] = 0;
    }
    return units;
}

size_t ConvertScriptTextToUTF16(TextEncoding encoding, const uint8_t* bytes, size_t count, CString& out) {
    if (count >= size_t(INT_MAX)) {
        out.Empty();
        return 0;
    }
    OSStatus status = 0;
    unsigned short* buffer = out.GetBuffer(int(count) + 1);
    size_t units = ConvertScriptTextToUTF16(encoding, bytes, count, buffer, count + 1, status);
    out.ReleaseBuffer(int(units));
    return units;
}

void PartialConvertUTF16ToScriptText(TextEncoding encoding, const unsigned short* units, size_t count,
                                     uint8_t* out, size_t room, size_t& written, size_t& read,
                                     OSStatus& status) {
    written = 0;
    read = 0;
    status = 0;
    if (encoding == kUTF16) {
        written = std::min(2 * count, room) & ~size_t(1);
        std::memcpy(out, units, written);
        if (written + 2 <= room) {
            out[written] = out[written + 1] = 0;
        }
        read = written / 2;
        return;
    }
    TextEncoding used = encoding == kTextEncodingISOLatin1     ? kTextEncodingWindowsLatin1
                        : encoding == kTextEncodingMacJapanese ? kTextEncodingShiftJIS
                                                               : encoding;
    if (ShouldConvertUsingCFStrings(used)) {
        std::memset(out, 0, room);
        size_t done = 0;
        size_t used_bytes = 0;
        for (;;) {
            size_t bytes = 0;
            done += CFStringGetBytes(units + done, count - done, used, out + used_bytes, room - used_bytes,
                                     &bytes);
            used_bytes += bytes;
            // DOS Japanese has no yen sign; it takes the backslash's place.
            if (used == kTextEncodingDOSJapanese && done < count && units[done] == 0xA5 &&
                used_bytes < room) {
                out[used_bytes++] = 0x5C;
                ++done;
                continue;
            }
            break;
        }
        if (done == count) {
            written = std::find(out, out + used_bytes, 0) - out;
            read = count;
            if (written < room) {
                out[written] = 0;
            }
            return;
        }
    }
    ByteCount inputRead = 0;
    ByteCount produced = 0;
    if (EncodingIsUTF8(used)) {
        TECObjectRef converter = MacGetUTF16ToEncodingTECConveter(used);
        if (converter == nullptr) {
            return;
        }
        status = TECConvertText(converter, reinterpret_cast<const uint8_t*>(units), 2 * count, &inputRead,
                                out, room, &produced);
        ByteCount flushed = 0;
        OSStatus flushStatus = TECFlushText(converter, out + produced, room - produced, &flushed);
        if (status == 0) {
            status = flushStatus;
        }
        produced += flushed;
    } else {
        UnicodeToTextInfo info = MacGetUnicodeToTextInfo(used);
        if (info == nullptr) {
            return;
        }
        status = ConvertFromUnicodeToText(info, 2 * count, units, s_controlFlags, room, &inputRead, &produced,
                                          out);
    }
    written = produced;
    read = inputRead / 2;
    if (written < room) {
        out[written] = 0;
    }
}

size_t ConvertUTF16ToScriptText(TextEncoding encoding, const unsigned short* units, size_t count,
                                uint8_t* out, size_t room, OSStatus& status, uint32_t options) {
    status = 0;
    if (count == 0 || units == nullptr) {
        if (out != nullptr && room > 0) {
            out[0] = 0;
        }
        return 0;
    }
    OptionBits previousFlags = s_controlFlags;
    s_controlFlags = kUnicodeLooseMappingsMask | kUnicodeForceASCIIRangeMask |
                     ((options & 1) != 0 ? kUnicodeUseFallbacksMask : 0);
    std::vector<unsigned short> kept;
    if ((options & 2) != 0 && IsUnicodeEncoding(encoding)) {
        std::copy_if(units, units + count, std::back_inserter(kept),
                     [](unsigned short u) { return u < 0xE000 || u > 0xF8FF; });
        units = kept.data();
        count = kept.size();
    }
    size_t written = 0;
    size_t read = 0;
    PartialConvertUTF16ToScriptText(encoding, units, count, out, room, written, read, status);
    if (written < room) {
        out[written] = 0;
    }
    s_controlFlags = previousFlags;
    return written;
}

size_t ConvertUTF16ToScriptText(TextEncoding encoding, const unsigned short* units, size_t count,
                                uint8_t* out, size_t room, OSStatus& status) {
    return ConvertUTF16ToScriptText(encoding, units, count, out, room, status, 1);
}

} // namespace CPelmUnicodeConverter

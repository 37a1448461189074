#include "utility/strings/CUTFConversion.h"

#include "imported/coretypes/char16.h"
#include "platform/toolbox/core/MacErrors.h"
#include "platform/toolbox/text/ScriptManager.h"
#include "utility/strings/MapCharsForString.h"
#include "utility/strings/UnicodeConverterCache.h"

#include <climits>
#include <cstring>
#include <memory>

namespace {

constexpr OptionBits kCodePageFlags =
    kUnicodeUseFallbacksMask | kUnicodeLooseMappingsMask | kUnicodeForceASCIIRangeMask;

inline bool IsContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// One sequence as a code point: its length in bytes, 0 when invalid. A lead byte 0xF4 with a
// second byte above 0x8F would go beyond U+10FFFF and is invalid.
inline size_t DecodeOne(const uint8_t* b, size_t left, uint32_t& cp) {
    uint8_t b0 = b[0];
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    if (b0 < 0xC2) {
        return 0;
    }
    if (b0 < 0xE0) {
        if (left < 2 || !IsContinuation(b[1])) {
            return 0;
        }
        cp = uint32_t(b0 & 0x1F) << 6 | (b[1] & 0x3F);
        return 2;
    }
    if (b0 < 0xF0) {
        if (left < 3 || !IsContinuation(b[1]) || !IsContinuation(b[2]) || (b0 == 0xE0 && b[1] < 0xA0)) {
            return 0;
        }
        cp = uint32_t(b0 & 0x0F) << 12 | uint32_t(b[1] & 0x3F) << 6 | (b[2] & 0x3F);
        return 3;
    }
    if (b0 <= 0xF4) {
        if (left < 4 || !IsContinuation(b[1]) || !IsContinuation(b[2]) || !IsContinuation(b[3]) ||
            (b0 == 0xF0 && b[1] < 0x90) || (b0 == 0xF4 && b[1] > 0x8F)) {
            return 0;
        }
        cp = uint32_t(b0 & 0x07) << 18 | uint32_t(b[1] & 0x3F) << 12 | uint32_t(b[2] & 0x3F) << 6 |
             (b[3] & 0x3F);
        return 4;
    }
    return 0;
}

inline bool IsHighSurrogate(unsigned u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
inline bool IsLowSurrogate(unsigned u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

int ClampToInt(size_t n) {
    return n > size_t(INT_MAX) ? 0 : int(n);
}

int ComputeDefaultCP() {
    long script = GetScriptManagerVariable(smSysScript);
    if (script == 0 && GetPreferredLanguage() == "tr") {
        return int(kTextEncodingMacTurkish);
    }
    return int(script);
}

} // namespace

namespace CUTFConversion {

int WideCharToUTF8(const unsigned short* text, char* buffer, int size) {
    if (text == nullptr || size < 0) {
        return 0;
    }
    if (size == 0 || buffer == nullptr) {
        size_t needed = 1;
        for (const unsigned short* p = text; *p != 0; ++p) {
            unsigned u = *p;
            if (u < 0x80) {
                needed += 1;
            } else if (u < 0x800) {
                needed += 2;
            } else if (IsHighSurrogate(u) && IsLowSurrogate(p[1])) {
                needed += 4;
                ++p;
            } else {
                needed += 3;
            }
        }
        return ClampToInt(needed);
    }
    auto* out = reinterpret_cast<uint8_t*>(buffer);
    uint8_t* end = out + size;
    for (const unsigned short* p = text;; ++p) {
        unsigned u = *p;
        if (u < 0x80) {
            if (u == 0) {
                break;
            }
            // A run of ASCII: units 1 to 0x7F.
            size_t room = size_t(end - out);
            size_t i = 0;
            while (i < room && unsigned(p[i]) - 1 < 0x7F) {
                out[i] = uint8_t(p[i]);
                ++i;
            }
            if (i == room && unsigned(p[i]) - 1 < 0x7F) {
                return 0;
            }
            out += i;
            p += i - 1;
        } else if (u < 0x800) {
            if (end - out < 2) {
                return 0;
            }
            out[0] = uint8_t(0xC0 | (u >> 6));
            out[1] = uint8_t(0x80 | (u & 0x3F));
            out += 2;
        } else if (IsHighSurrogate(u) && IsLowSurrogate(p[1])) {
            if (end - out < 4) {
                return 0;
            }
            uint32_t cp = (((u & 0x3FF) << 10) | (p[1] & 0x3FFu)) + 0x10000;
            out[0] = uint8_t(0xF0 | (cp >> 18));
            out[1] = uint8_t(0x80 | ((cp >> 12) & 0x3F));
            out[2] = uint8_t(0x80 | ((cp >> 6) & 0x3F));
            out[3] = uint8_t(0x80 | (cp & 0x3F));
            out += 4;
            ++p;
        } else {
            if (end - out < 3) {
                return 0;
            }
            out[0] = uint8_t(0xE0 | (u >> 12));
            out[1] = uint8_t(0x80 | ((u >> 6) & 0x3F));
            out[2] = uint8_t(0x80 | (u & 0x3F));
            out += 3;
        }
    }
    if (out == end) {
        return 0;
    }
    *out = 0;
    return ClampToInt(size_t(out - reinterpret_cast<uint8_t*>(buffer)) + 1);
}

size_t _UTF8ToWideChar(const uint8_t* bytes, size_t left, unsigned short* out, bool write) {
    if (left == 0) {
        return 0;
    }
    uint32_t cp = 0;
    size_t length = DecodeOne(bytes, left, cp);
    if (length != 0 && write) {
        if (cp >= 0x10000) {
            out[0] = (unsigned short)(0xD800 + ((cp - 0x10000) >> 10));
            out[1] = (unsigned short)(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[0] = (unsigned short)cp;
        }
    }
    return length;
}

int UTF8ToWideChar(const char* bytes, int count, unsigned short* buffer, int size) {
    if (bytes == nullptr || size < 0) {
        return 0;
    }
    const auto* in = reinterpret_cast<const uint8_t*>(bytes);
    size_t length = count < 0 ? std::strlen(bytes) : size_t(count);
    const uint8_t* inEnd = in + length;
    if (size == 0 || buffer == nullptr) {
        size_t needed = 1;
        while (in < inEnd) {
            uint32_t cp;
            size_t n = DecodeOne(in, size_t(inEnd - in), cp);
            needed += n == 4 ? 2 : 1;
            in += n == 0 ? 1 : n;
        }
        return ClampToInt(needed);
    }
    unsigned short* out = buffer;
    unsigned short* outEnd = buffer + size;
    while (in < inEnd && out < outEnd) {
        uint8_t b0 = *in;
        if (b0 < 0x80) {
            // Runs of ASCII go eight bytes at a time.
            while (inEnd - in >= 8 && outEnd - out >= 8) {
                uint64_t word;
                std::memcpy(&word, in, 8);
                if ((word & 0x8080808080808080ull) != 0) {
                    break;
                }
                for (int k = 0; k < 8; ++k) {
                    out[k] = in[k];
                }
                in += 8;
                out += 8;
            }
            while (in < inEnd && out < outEnd && *in < 0x80) {
                *out++ = *in++;
            }
            continue;
        }
        // The common three-byte form (most of CJK) without the general decoder.
        if (b0 >= 0xE1 && b0 <= 0xEF && inEnd - in >= 3 && IsContinuation(in[1]) && IsContinuation(in[2])) {
            *out++ = (unsigned short)((b0 & 0x0F) << 12 | (in[1] & 0x3F) << 6 | (in[2] & 0x3F));
            in += 3;
            continue;
        }
        uint32_t cp;
        size_t n = DecodeOne(in, size_t(inEnd - in), cp);
        if (n == 0) {
            *out++ = *in++;
        } else if (n == 4) {
            if (outEnd - out < 2) {
                break;
            }
            out[0] = (unsigned short)(0xD800 + ((cp - 0x10000) >> 10));
            out[1] = (unsigned short)(0xDC00 + ((cp - 0x10000) & 0x3FF));
            out += 2;
            in += 4;
        } else {
            *out++ = (unsigned short)cp;
            in += n;
        }
    }
    if (in < inEnd || out == outEnd) {
        return 0;
    }
    *out = 0;
    return ClampToInt(size_t(out - buffer) + 1);
}

bool IsValidUTF8(const char* bytes, int count) {
    if (bytes == nullptr || count <= 0) {
        return true;
    }
    const auto* in = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* inEnd = in + count;
    while (in < inEnd) {
        uint32_t cp;
        size_t n = DecodeOne(in, size_t(inEnd - in), cp);
        if (n == 0) {
            return false;
        }
        in += n;
    }
    return true;
}

int WideCharToMBChar(const unsigned short* text, int count, char* buffer, int size, int codePage) {
    if (text == nullptr) {
        return 0;
    }
    size_t units = count < 0 ? char16_wcslen(text) : size_t(count);
    if (units == 0) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = 0;
        }
        return 0;
    }
    std::unique_ptr<char[]> scratch;
    // The converter writes whole characters only, so keeping the last byte for the terminator
    // never leaves half of one behind.
    size_t room = size > 0 ? size_t(size) - 1 : 0;
    if (buffer == nullptr) {
        // Stateful code pages may wrap every character in escape sequences.
        room = 8 * units + 8;
        scratch = std::make_unique<char[]>(room);
        buffer = scratch.get();
    }
    UnicodeToTextInfo info = GetUnicodeToTextInfo(TextEncoding(codePage == -1 ? GetDefaultCP() : codePage));
    if (info == nullptr) {
        return 0;
    }
    ByteCount read = 0;
    ByteCount produced = 0;
    ConvertFromUnicodeToText(info, 2 * units, text, kCodePageFlags, room, &read, &produced, buffer);
    if (!scratch && size > 0) {
        buffer[produced] = 0;
    }
    return ClampToInt(produced);
}

int MBCharToWideChar(const char* bytes, int count, unsigned short* buffer, int size, int codePage) {
    if (bytes == nullptr) {
        return 0;
    }
    size_t length = count <= 0 ? std::strlen(bytes) : size_t(count);
    if (length == 1 && bytes[0] == 0) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = 0;
        }
        return 1;
    }
    bool measuring = buffer == nullptr || size <= 0;
    std::unique_ptr<unsigned short[]> scratch;
    // One unit per input byte; a caller's buffer keeps its last unit for the terminator.
    size_t roomBytes = 2 * length;
    if (measuring) {
        scratch = std::make_unique<unsigned short[]>(length + 1);
        buffer = scratch.get();
    } else {
        roomBytes = std::min(roomBytes, 2 * (size_t(size) - 1));
    }
    TextToUnicodeInfo info = GetTextToUnicodeInfo(TextEncoding(codePage == -1 ? GetDefaultCP() : codePage));
    if (info == nullptr) {
        return 0;
    }
    size_t units = ConvertCodePageToUnicode(info, bytes, length, buffer, roomBytes) / 2;
    if (!measuring) {
        buffer[units] = 0;
    }
    return ClampToInt(units);
}

int GetDefaultCP() {
    static const int s_defaultCP = ComputeDefaultCP();
    return s_defaultCP;
}

} // namespace CUTFConversion

namespace UTFMap {
int GetDefaultCP() {
    static const int s_defaultCP = ComputeDefaultCP();
    return s_defaultCP;
}
} // namespace UTFMap

int CStringToUTF8(char*& out, const CString& text) {
    int size = CUTFConversion::WideCharToUTF8(text, nullptr, 0);
    out = new char[size_t(size)];
    return CUTFConversion::WideCharToUTF8(text, out, size);
}

std::string ConvertCStringToUTF8(const CString& text) {
    // The converter counts and writes a terminator.
    const int size = CUTFConversion::WideCharToUTF8(text, nullptr, 0);
    if (size <= 1)
        return std::string();
    std::string out(size_t(size), '\0');
    CUTFConversion::WideCharToUTF8(text, out.data(), size);
    out.resize(size_t(size) - 1);
    return out;
}

void UTF8ToCString(CString& out, const char* bytes) {
    out.Empty();
    if (bytes == nullptr) {
        return;
    }
    int size = CUTFConversion::UTF8ToWideChar(bytes, -1, nullptr, 0);
    unsigned short* buffer = out.GetBuffer(size);
    CUTFConversion::UTF8ToWideChar(bytes, -1, buffer, size);
    out.ReleaseBuffer(size - 1);
}

void MBCSToCString(CString& out, const char* bytes) {
    out.Empty();
    if (bytes == nullptr) {
        return;
    }
    size_t length = std::strlen(bytes);
    unsigned short* buffer = out.GetBuffer(int(length) + 1);
    int units =
        length == 0 ? 0 : CUTFConversion::MBCharToWideChar(bytes, int(length), buffer, int(length) + 1, -1);
    out.ReleaseBuffer(units);
}

int CStringToMBCS(char*& out, const CString& text) {
    size_t size = 2 * (size_t(text.GetLength()) + 1);
    out = new char[size];
    out[0] = 0;
    return CUTFConversion::WideCharToMBChar(text, text.GetLength() + 1, out, int(size), -1);
}

void GetByteBufferFromCString(char*& out, const CString& text) {
    int length = text.GetLength();
    out = new char[size_t(length) + 1];
    for (int i = 0; i < length; ++i) {
        out[i] = char(text[i] & 0xFF);
    }
    out[length] = 0;
}

int WideStrToHtmlEncoding(int codePage, char*& out, const unsigned short* text) {
    size_t units = text != nullptr ? char16_wcslen(text) : 0;
    if (units == 0) {
        return 0;
    }
    out = new char[5 * units + 1];
    out[0] = 0;
    UnicodeToTextInfo info = nullptr;
    if (CreateUnicodeToTextInfoByEncoding(TextEncoding(codePage), &info) != noErr) {
        return 0;
    }
    ByteCount read = 0;
    ByteCount produced = 0;
    OSStatus status =
        ConvertFromUnicodeToText(info, 2 * units, text, kUnicodeUseFallbacksMask | kUnicodeLooseMappingsMask,
                                 5 * units, &read, &produced, out);
    DisposeUnicodeToTextInfo(&info);
    bool success = status == noErr || status == kTECUsedFallbacksStatus ||
                   (produced > 1 && status != paramErr && status != kTECGlobalsUnavailableErr);
    if (!success) {
        return 0;
    }
    out[produced] = 0;
    if (codePage == int(kTextEncodingMacRoman)) {
        MapCharsForString(out, 1);
    }
    return ClampToInt(produced);
}

unsigned short* MakeChar16(const wchar_t* text) {
    size_t length = 0;
    while ((uint32_t(text[length]) & 0xFFFF) != 0) {
        ++length;
    }
    auto* out = new unsigned short[length + 1];
    for (size_t i = 0; i <= length; ++i) {
        out[i] = (unsigned short)(uint32_t(text[i]) & 0xFFFF);
    }
    return out;
}

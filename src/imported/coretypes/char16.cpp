#include "imported/coretypes/char16.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>

namespace {

// Mac Roman bytes 0x80-0xFF as UTF-16; bytes below 0x80 are ASCII.
constexpr unsigned short kMacRomanHigh[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

unsigned short FoldAscii(unsigned short c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned short>(c + ('a' - 'A')) : c;
}

unsigned short WidenByte(unsigned char b) {
    return b < 0x80 ? b : kMacRomanHigh[b - 0x80];
}

char NarrowUnit(unsigned short u) {
    if (u < 0x80) {
        return char(u);
    }
    for (int i = 0; i < 128; ++i) {
        if (kMacRomanHigh[i] == u) {
            return char(0x80 + i);
        }
    }
    return '?';
}

std::string ToUtf8(const unsigned short* s) {
    std::string out;
    for (; *s != 0; ++s) {
        uint32_t c = *s;
        if (c >= 0xD800 && c < 0xDC00 && s[1] >= 0xDC00 && s[1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
            ++s;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Text up to the terminator as 8-bit ASCII, for the C library's number parsers.
std::string NarrowAscii(const unsigned short* s) {
    std::string out;
    for (; *s != 0; ++s) {
        out += *s < 0x80 ? char(*s) : '?';
    }
    return out;
}

void AppendNarrow(char16string& out, const char* text) {
    for (; *text != 0; ++text) {
        out += WidenByte(static_cast<unsigned char>(*text));
    }
}

void AppendPadded(char16string& out, const unsigned short* text, size_t length, int width, bool left) {
    const size_t pad = width > 0 && size_t(width) > length ? size_t(width) - length : 0;
    if (!left) {
        out.append(pad, ' ');
    }
    out.append(text, length);
    if (left) {
        out.append(pad, ' ');
    }
}

// The C library formats one numeric conversion; the conversion is "%" flags width precision length conv.
template <typename T>
void AppendNumber(char16string& out, const std::string& conversion, int width, int precision, T value) {
    char stack[128];
    const int n = std::snprintf(stack, sizeof stack, conversion.c_str(), width, precision, value);
    if (n < 0) {
        return;
    }
    if (size_t(n) < sizeof stack) {
        AppendNarrow(out, stack);
        return;
    }
    std::string big(size_t(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), conversion.c_str(), width, precision, value);
    AppendNarrow(out, big.c_str());
}

} // namespace

size_t char16_wcslen(const unsigned short* s) {
    size_t n = 0;
    while (s[n] != 0) {
        ++n;
    }
    return n;
}

unsigned short* char16_wcscpy(unsigned short* dst, const unsigned short* src) {
    std::memcpy(dst, src, (char16_wcslen(src) + 1) * sizeof(unsigned short));
    return dst;
}

unsigned short* char16_wcsncpy(unsigned short* dst, const unsigned short* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i] != 0; ++i) {
        dst[i] = src[i];
    }
    for (; i < n; ++i) {
        dst[i] = 0;
    }
    return dst;
}

unsigned short* char16_wcscat(unsigned short* dst, const unsigned short* src) {
    char16_wcscpy(dst + char16_wcslen(dst), src);
    return dst;
}

int char16_wcscmp(const unsigned short* a, const unsigned short* b) {
    return char16_wcsncmp(a, b, SIZE_MAX);
}

int char16_wcsncmp(const unsigned short* a, const unsigned short* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
        if (a[i] == 0) {
            break;
        }
    }
    return 0;
}

int char16_wcsicmp(const unsigned short* a, const unsigned short* b) {
    return char16_wcsnicmp(a, b, SIZE_MAX);
}

int char16_wcsnicmp(const unsigned short* a, const unsigned short* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned short ca = FoldAscii(a[i]);
        const unsigned short cb = FoldAscii(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (ca == 0) {
            break;
        }
    }
    return 0;
}

unsigned short* char16_wcschr(const unsigned short* s, unsigned short c) {
    for (;; ++s) {
        if (*s == c) {
            return const_cast<unsigned short*>(s);
        }
        if (*s == 0) {
            return nullptr;
        }
    }
}

unsigned short* char16_wcsrchr(const unsigned short* s, unsigned short c) {
    const unsigned short* found = nullptr;
    for (;; ++s) {
        if (*s == c) {
            found = s;
        }
        if (*s == 0) {
            return const_cast<unsigned short*>(found);
        }
    }
}

unsigned short* char16_wcsstr(const unsigned short* s, const unsigned short* sub) {
    const size_t n = char16_wcslen(sub);
    for (; *s != 0 || n == 0; ++s) {
        if (char16_wcsncmp(s, sub, n) == 0) {
            return const_cast<unsigned short*>(s);
        }
        if (*s == 0) {
            break;
        }
    }
    return nullptr;
}

unsigned short* char16_wcspbrk(const unsigned short* s, const unsigned short* set) {
    for (; *s != 0; ++s) {
        for (const unsigned short* p = set; *p != 0; ++p) {
            if (*p == *s) {
                return const_cast<unsigned short*>(s);
            }
        }
    }
    return nullptr;
}

unsigned short* char16_wcsdup(const unsigned short* s) {
    const size_t bytes = (char16_wcslen(s) + 1) * sizeof(unsigned short);
    auto* copy = static_cast<unsigned short*>(std::malloc(bytes));
    if (copy != nullptr) {
        std::memcpy(copy, s, bytes);
    }
    return copy;
}

long char16_wcstol(const unsigned short* s, unsigned short** end, int radix) {
    const std::string narrow = NarrowAscii(s);
    char* narrowEnd = nullptr;
    const long value = std::strtol(narrow.c_str(), &narrowEnd, radix);
    if (end != nullptr) {
        *end = const_cast<unsigned short*>(s) + (narrowEnd - narrow.c_str());
    }
    return value;
}

unsigned short* char16_itow(int value, unsigned short* buffer, int radix) {
    if (buffer == nullptr)
        return buffer;
    buffer[0] = 0;
    if (radix < 2 || radix > 36)
        return buffer;
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The magnitude in 64 bits, so that the most negative value has one too.
    uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
    unsigned short reversed[33];
    int count = 0;
    do {
        reversed[count++] = kDigits[magnitude % unsigned(radix)];
        magnitude /= unsigned(radix);
    } while (magnitude != 0);
    int out = 0;
    if (value < 0)
        buffer[out++] = '-';
    while (count > 0)
        buffer[out++] = reversed[--count];
    buffer[out] = 0;
    return buffer;
}

unsigned long char16_wcstoul(const unsigned short* s, unsigned short** end, int radix) {
    const std::string narrow = NarrowAscii(s);
    char* narrowEnd = nullptr;
    const unsigned long value = std::strtoul(narrow.c_str(), &narrowEnd, radix);
    if (end != nullptr) {
        *end = const_cast<unsigned short*>(s) + (narrowEnd - narrow.c_str());
    }
    return value;
}

const unsigned short* char16_literal(const wchar_t* literal) {
    static auto* interned = new std::unordered_map<const wchar_t*, char16string>;
    auto found = interned->find(literal);
    if (found != interned->end()) {
        return found->second.c_str();
    }
    char16string text;
    for (const wchar_t* p = literal; *p != 0; ++p) {
        const uint32_t c = uint32_t(*p);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            text += static_cast<unsigned short>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<unsigned short>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<unsigned short>(c <= 0xFFFF ? c : 0xFFFD);
        }
    }
    return interned->emplace(literal, std::move(text)).first->second.c_str();
}

char16string char16_vformat(const unsigned short* format, va_list args) {
    char16string out;
    va_list ap;
    va_copy(ap, args);
    for (const unsigned short* p = format; *p != 0; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const unsigned short* start = p++;
        std::string flags;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') {
            flags += char(*p++);
        }
        int width = 0;
        if (*p == '*') {
            width = va_arg(ap, int);
            if (width < 0) {
                flags += '-';
                width = width == INT_MIN ? INT_MAX : -width;
            }
            ++p;
        } else {
            for (; *p >= '0' && *p <= '9'; ++p) {
                width = width > (INT_MAX - 9) / 10 ? INT_MAX : width * 10 + (*p - '0');
            }
        }
        int precision = -1;
        if (*p == '.') {
            ++p;
            precision = 0;
            if (*p == '*') {
                precision = va_arg(ap, int);
                ++p;
            } else {
                for (; *p >= '0' && *p <= '9'; ++p) {
                    precision = precision > (INT_MAX - 9) / 10 ? INT_MAX : precision * 10 + (*p - '0');
                }
            }
        }
        std::string length;
        while (*p == 'h' || *p == 'l' || *p == 'z' || *p == 'j' || *p == 't' || *p == 'L') {
            length += char(*p++);
        }
        if (*p == 'I' && p[1] == '6' && p[2] == '4') {
            length = "ll";
            p += 3;
        } else if (*p == 'I' && p[1] == '3' && p[2] == '2') {
            length.clear();
            p += 3;
        }
        const unsigned short conv = *p;
        const bool left = flags.find('-') != std::string::npos;
        const std::string conversion = "%" + flags + "*.*" + length + char(conv < 0x80 ? conv : '?');
        switch (conv) {
        case 'd':
        case 'i':
            if (length == "ll" || length == "j") {
                AppendNumber(out, conversion, width, precision, va_arg(ap, long long));
            } else if (length == "l" || length == "z" || length == "t") {
                AppendNumber(out, conversion, width, precision, va_arg(ap, long));
            } else {
                AppendNumber(out, conversion, width, precision, va_arg(ap, int));
            }
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (length == "ll" || length == "j") {
                AppendNumber(out, conversion, width, precision, va_arg(ap, unsigned long long));
            } else if (length == "l" || length == "z" || length == "t") {
                AppendNumber(out, conversion, width, precision, va_arg(ap, unsigned long));
            } else {
                AppendNumber(out, conversion, width, precision, va_arg(ap, unsigned int));
            }
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A': {
            const std::string doubleConversion = "%" + flags + "*.*" + char(conv);
            if (length == "L") {
                AppendNumber(out, "%" + flags + "*.*L" + char(conv), width, precision,
                             va_arg(ap, long double));
            } else {
                AppendNumber(out, doubleConversion, width, precision, va_arg(ap, double));
            }
            break;
        }
        case 'p':
            AppendNumber(out, "%" + flags + "*.*p", width, precision, va_arg(ap, void*));
            break;
        case 'c': {
            const unsigned short c = static_cast<unsigned short>(va_arg(ap, int));
            AppendPadded(out, &c, 1, width, left);
            break;
        }
        case 's':
        case 'S': {
            // %s and %ls are UTF-16; %S and %hs are 8-bit.
            const bool narrow = conv == 'S' || length == "h";
            char16string text;
            if (narrow) {
                const char* s = va_arg(ap, const char*);
                AppendNarrow(text, s != nullptr ? s : "(null)");
            } else {
                const unsigned short* s = va_arg(ap, const unsigned short*);
                if (s != nullptr) {
                    text = s;
                } else {
                    AppendNarrow(text, "(null)");
                }
            }
            const size_t n = precision >= 0 ? std::min(text.size(), size_t(precision)) : text.size();
            AppendPadded(out, text.data(), n, width, left);
            break;
        }
        case '%':
            out += '%';
            break;
        default:
            // An unknown or unsafe conversion (%n among them) is copied as it stands.
            out.append(start, size_t(p - start) + (conv != 0 ? 1 : 0));
            if (conv == 0) {
                --p;
            }
            break;
        }
    }
    va_end(ap);
    return out;
}

int char16_vswprintf(unsigned short* buffer, size_t size, const unsigned short* format, va_list args) {
    const char16string text = char16_vformat(format, args);
    if (size == 0) {
        return -1;
    }
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n * sizeof(unsigned short));
    buffer[n] = 0;
    return n < text.size() ? -1 : int(std::min<size_t>(n, INT_MAX));
}

int char16_wsprintf(unsigned short* buffer, const unsigned short* format, ...) {
    va_list args;
    va_start(args, format);
    const char16string text = char16_vformat(format, args);
    va_end(args);
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(unsigned short));
    return int(std::min<size_t>(text.size(), INT_MAX));
}

int char16_swprintf(unsigned short* buffer, size_t size, const unsigned short* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = char16_vswprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

int char16_swscanf(const unsigned short* text, const unsigned short* format, ...) {
    const std::string narrowFormat = NarrowAscii(format);
    // Only numeric conversions: a string or character conversion would write 8-bit units
    // where the caller expects UTF-16 ones.
    for (size_t i = 0; i < narrowFormat.size(); ++i) {
        if (narrowFormat[i] != '%') {
            continue;
        }
        size_t j = i + 1;
        while (j < narrowFormat.size() && std::strchr("*0123456789hlLjzt", narrowFormat[j]) != nullptr) {
            ++j;
        }
        if (j >= narrowFormat.size() || std::strchr("diouxXfFeEgGaA%", narrowFormat[j]) == nullptr) {
            return -1;
        }
        i = j;
    }
    const std::string narrowText = NarrowAscii(text);
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(narrowText.c_str(), narrowFormat.c_str(), args);
    va_end(args);
    return n;
}

size_t char16_mbstowcs(unsigned short* out, const char* text, size_t count) {
    size_t n = 0;
    for (; n < count && text[n] != 0; ++n) {
        out[n] = WidenByte(static_cast<unsigned char>(text[n]));
    }
    if (n < count) {
        out[n] = 0;
    }
    return n;
}

size_t char16_wcstombs(char* out, const unsigned short* text, size_t count) {
    size_t n = 0;
    for (; n < count && text[n] != 0; ++n) {
        out[n] = NarrowUnit(text[n]);
    }
    if (n < count) {
        out[n] = 0;
    }
    return n;
}

FILE* char16_fwopen(const unsigned short* path, const unsigned short* mode) {
    return std::fopen(ToUtf8(path).c_str(), NarrowAscii(mode).c_str());
}

namespace veyra {

unsigned long hash_prime(unsigned long n) {
    static constexpr unsigned long kPrimes[] = {17,   29,    53,    97,    193,   389,    769,    1543,  3079,
                                                6151, 12289, 24593, 49157, 98317, 196613, 393241, 786433};
    const unsigned long wanted = n * 6 / 5;
    for (unsigned long p : kPrimes) {
        if (p >= wanted) {
            return p;
        }
    }
    return kPrimes[std::size(kPrimes) - 1];
}

} // namespace veyra

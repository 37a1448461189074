#include "utility/collections/GUID.h"
#include "utility/files/ZadozuUtilities.h"

#include "framework/archive/Win32File.h"
#include "framework/objects/CTime.h"
#include "imported/coretypes/char16.h"
#include "imported/kpa/StringUtilities.h"
#include "utility/strings/CUTFConversion.h"

#include <md5.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Six bits per character, least significant first, in the alphabet of MD5-based crypt.
void _crypt_to64(char* s, uint32_t v, int n) {
    static const char kItoa64[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    while (--n >= 0) {
        *s++ = kItoa64[v & 0x3F];
        v >>= 6;
    }
}

// Up to digits hexadecimal digits from position at, stopping at the first other unit.
uint32_t ReadHex(const std::u16string& text, size_t at, int digits) {
    uint32_t value = 0;
    for (size_t i = at; i < at + size_t(digits) && i < text.size(); ++i) {
        char16_t u = text[i];
        int d = u >= u'0' && u <= u'9'   ? u - u'0'
                : u >= u'A' && u <= u'F' ? u - u'A' + 10
                : u >= u'a' && u <= u'f' ? u - u'a' + 10
                                         : -1;
        if (d < 0) {
            break;
        }
        value = value << 4 | uint32_t(d);
    }
    return value;
}

} // namespace

void ZadozuUtilities::ReplaceCharsInCString(CString& text, const unsigned short* searched,
                                            const unsigned short* replacement) {
    text.Replace(searched, replacement);
}

bool ZadozuUtilities::StringIsNumeric(const CString& text) {
    CString trimmed(text);
    trimmed.TrimLeft();
    trimmed.TrimRight();
    if (trimmed.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < trimmed.GetLength(); ++i) {
        unsigned short u = trimmed[i];
        if (!((u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.' || u == ',')) {
            return false;
        }
    }
    return true;
}

bool ZadozuUtilities::IsPlainASCII(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] >= 128) {
            return false;
        }
    }
    return true;
}

CString ZadozuUtilities::ExtractLangCode(const CString& text) {
    int end = 0;
    while (end < text.GetLength() && text[end] != ' ' && text[end] != '(') {
        ++end;
    }
    return text.Left(end);
}

void ZadozuUtilities::GetPackageAndClassNames(const CString& qualified, CString& package,
                                              CString& className) {
    int dot = qualified.ReverseFind('.');
    if (dot > 0) {
        package = qualified.Left(dot);
        className = qualified.Mid(dot + 1);
    } else {
        className = qualified;
    }
}

char* ZadozuUtilities::ConvertGUIDToString(const _GUID& g) {
    char* text = new char[100];
    std::snprintf(text, 100, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

void ZadozuUtilities::ConvertStringToGUID(const char* utf8, _GUID& guid) {
    std::u16string text;
    if (utf8 != nullptr) {
        int units = CUTFConversion::UTF8ToWideChar(utf8, -1, nullptr, 0);
        text.resize(size_t(std::max(units, 1)));
        int written =
            CUTFConversion::UTF8ToWideChar(utf8, -1, reinterpret_cast<unsigned short*>(text.data()), units);
        text.resize(size_t(std::max(written - 1, 0)));
    }
    guid.Data1 = ReadHex(text, 0, 8);
    guid.Data2 = uint16_t(ReadHex(text, 9, 4));
    guid.Data3 = uint16_t(ReadHex(text, 14, 4));
    uint32_t b01 = ReadHex(text, 19, 4);
    uint32_t b23 = ReadHex(text, 24, 4);
    uint32_t b47 = ReadHex(text, 28, 8);
    const uint8_t bytes[8] = {uint8_t(b01 >> 8),  uint8_t(b01),       uint8_t(b23 >> 8), uint8_t(b23),
                              uint8_t(b47 >> 24), uint8_t(b47 >> 16), uint8_t(b47 >> 8), uint8_t(b47)};
    std::copy(bytes, bytes + 8, guid.Data4);
}

void ZadozuUtilities::I18nNumStr(CString& text) {
    const std::u16string localised = kpacore::utility::InternationalizeNum(
        std::u16string(reinterpret_cast<const char16_t*>(text.GetAsUniCharStr()), size_t(text.GetLength())));
    text = CString(reinterpret_cast<const unsigned short*>(localised.data()), int(localised.size()));
}

CString ZadozuUtilities::CalcTimeText(const CTime& time) {
    constexpr DWORD kLongDate = 2;
    CString text;
    SYSTEMTIME st{};
    if (time.GetMacSeconds() == 0 || !time.GetAsSystemTime(st))
        return text;
    unsigned short date[256] = {};
    unsigned short clock[256] = {};
    GetDateFormat(0, kLongDate, &st, nullptr, date, 256);
    GetTimeFormat(0, 0, &st, nullptr, clock, 256);
    text = date;
    text += u"  ";
    text += clock;
    return text;
}

void ZadozuUtilities::CTimeToHexString(const CTime& time, CString& out) {
    char text[9];
    std::snprintf(text, sizeof(text), "%08x", unsigned(time.GetMacSeconds()));
    out = CString(text);
}

void ZadozuUtilities::HexStringToCTime(const CString& text, CTime& time) {
    unsigned long seconds = char16_wcstoul(text.GetAsUniCharStr(), nullptr, 16);
    time = CTime::FromMacSeconds(uint32_t(seconds));
}

CString ZadozuUtilities::MD5HashData(const void* bytes, size_t length) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, static_cast<const uint8_t*>(bytes), length);
    uint8_t d[16];
    MD5Final(d, &context);
    char text[23];
    char* p = text;
    const int groups[5][3] = {{0, 6, 12}, {1, 7, 13}, {2, 8, 14}, {3, 9, 15}, {4, 10, 5}};
    for (const auto& g : groups) {
        _crypt_to64(p, uint32_t(d[g[0]]) << 16 | uint32_t(d[g[1]]) << 8 | d[g[2]], 4);
        p += 4;
    }
    _crypt_to64(p, d[11], 2);
    text[22] = 0;
    return CString(text);
}

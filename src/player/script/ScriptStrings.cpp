#include "player/script/ScriptStrings.h"

#include "utility/strings/CUTFConversion.h"
#include "utility/strings/MapCharsForString.h"
#include "utility/strings/OrvexNumber.h"

#include <cstring>

char* ConcatStrA(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return nullptr;
    size_t first = std::strlen(a);
    size_t second = std::strlen(b);
    auto* result = new char[first + second + 1];
    std::memcpy(result, a, first);
    std::memcpy(result + first, b, second + 1);
    return result;
}

uint32_t StrHashKey(const char* name) {
    uint32_t hash = 0;
    if (name == nullptr)
        return hash;
    for (; *name != 0; ++name) {
        auto c = static_cast<unsigned char>(*name);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        hash = ((hash << 4) | (hash >> 28)) ^ c;
    }
    return hash;
}

bool PlayerIsMultiByte() {
    return false;
}

int PlayerStringLength(const char* text, bool) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

int PlayerStringCompare(const char* a, const char* b) {
    return std::strcmp(a == nullptr ? "" : a, b == nullptr ? "" : b);
}

char* PlayerStringExtract(const char* text, int start, int count, bool) {
    if (text == nullptr)
        return nullptr;
    int length = PlayerStringLength(text, false);
    if (start < 0)
        start = 0;
    if (start > length)
        start = length;
    int rest = length - start;
    if (count < 0 || count > rest)
        count = rest;
    return CreateStrA(text + start, count);
}

unsigned short* CreateStrByteToWide(const char* text, bool utf8, bool map) {
    int length = PlayerStringLength(text, false);
    int size = 2 * (length + 1);
    auto* wide = new unsigned short[size_t(size)]();
    int converted = 0;
    if (utf8) {
        converted = CUTFConversion::UTF8ToWideChar(text, -1, wide, size);
    } else {
        char* copy = CreateStrA(text);
        if (map)
            MapCharsForString(copy, 0);
        converted = CUTFConversion::MBCharToWideChar(copy, 0, wide, size - 1, -1);
        FreeStrA(copy);
    }
    if (converted <= 0) {
        FreeStrW(wide);
        return nullptr;
    }
    return wide;
}

char* CreateStrWideToByte(const unsigned short* text, bool utf8, bool map) {
    int length = 0;
    while (text[length] != 0)
        ++length;
    int size = 5 * length + 5;
    auto* bytes = new char[size_t(size)]();
    int converted = 0;
    if (utf8) {
        converted = CUTFConversion::WideCharToUTF8(text, bytes, size);
    } else {
        converted = CUTFConversion::WideCharToMBChar(text, length, bytes, size - 1, -1);
        if (map)
            MapCharsForString(bytes, 1);
    }
    if (converted <= 0) {
        FreeStrA(bytes);
        return nullptr;
    }
    return bytes;
}

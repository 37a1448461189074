#include "player/script/URLBuilder.h"

#include "utility/strings/OrvexNumber.h"

#include <cstring>
#include <new>

void URLBuilder::AppendChar(char c) {
    if (len >= capacity - 1) {
        auto* grown = new (std::nothrow) char[size_t(capacity) + 256];
        if (grown == nullptr)
            return;
        if (buf != nullptr)
            std::memcpy(grown, buf, size_t(len));
        delete[] buf;
        buf = grown;
        capacity += 256;
    }
    buf[len++] = c;
    buf[len] = 0;
}

void URLBuilder::AppendString(const char* text) {
    if (text == nullptr)
        return;
    for (; *text != 0; ++text)
        AppendChar(*text);
}

void URLBuilder::AppendInt(int value, int radix) {
    // The full digits of the most negative integer too, not "-" alone.
    char* digits = ConvertIntegerToStringA(value, radix);
    AppendString(digits);
    FreeStrA(digits);
}

void URLBuilder::EncodeString(const char* text, int spaceAsPlus) {
    if (text == nullptr)
        return;
    for (; *text != 0; ++text) {
        auto c = static_cast<unsigned char>(*text);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            AppendChar(char(c));
        } else if (c == ' ' && spaceAsPlus) {
            AppendChar('+');
        } else {
            AppendChar('%');
            AppendChar(HexChar(c >> 4));
            AppendChar(HexChar(c));
        }
    }
}

char HexChar(int value) {
    return "0123456789ABCDEF"[value & 15];
}

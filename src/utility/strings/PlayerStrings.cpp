#include "utility/strings/PlayerStrings.h"

namespace {

template <typename Unit> Unit FoldAscii(Unit ch) {
    return ch >= 'A' && ch <= 'Z' ? Unit(ch - 'A' + 'a') : ch;
}

} // namespace

const unsigned short* StripPrefixW(const unsigned short* text, const unsigned short* prefix) {
    if (text == nullptr || prefix == nullptr)
        return nullptr;
    for (; *prefix != 0; ++prefix, ++text)
        if (FoldAscii(*text) != FoldAscii(*prefix))
            return nullptr;
    return text;
}

bool StrEqualA(const char* a, const char* b) {
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a != 0 && FoldAscii(*a) == FoldAscii(*b); ++a, ++b) {
    }
    return *a == 0 && *b == 0;
}

bool PlayerIsLeadByte(unsigned char) {
    return false;
}

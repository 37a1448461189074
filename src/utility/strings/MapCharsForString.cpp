#include "utility/strings/MapCharsForString.h"

#include "imported/coretypes/char16.h"

#include <array>

int32_t gSuppressMapping = 0;

namespace {

// Windows-1252 0x80-0x9F; the bytes it leaves undefined keep their own values.
constexpr unsigned short kWindows1252Low[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Tables {
    std::array<uint8_t, 128> windowsToMac;
    std::array<uint8_t, 128> macToWindows;
};

// Bytes that stand for the same character pair up; the rest pair up in ascending order.
Tables BuildTables() {
    Tables tables{};
    std::array<unsigned short, 128> windows{};
    std::array<unsigned short, 128> mac{};
    for (int i = 0; i < 128; ++i) {
        windows[size_t(i)] = i < 32 ? kWindows1252Low[i] : (unsigned short)(0x80 + i);
        char byte = char(0x80 + i);
        unsigned short unit[2] = {};
        char16_mbstowcs(unit, &byte, 1);
        mac[size_t(i)] = unit[0];
    }
    std::array<bool, 128> windowsDone{};
    std::array<bool, 128> macDone{};
    for (size_t w = 0; w < 128; ++w) {
        for (size_t m = 0; m < 128; ++m) {
            if (!macDone[m] && windows[w] == mac[m]) {
                tables.windowsToMac[w] = uint8_t(0x80 + m);
                tables.macToWindows[m] = uint8_t(0x80 + w);
                windowsDone[w] = macDone[m] = true;
                break;
            }
        }
    }
    size_t m = 0;
    for (size_t w = 0; w < 128; ++w) {
        if (windowsDone[w]) {
            continue;
        }
        while (macDone[m]) {
            ++m;
        }
        tables.windowsToMac[w] = uint8_t(0x80 + m);
        tables.macToWindows[m] = uint8_t(0x80 + w);
        macDone[m] = true;
    }
    return tables;
}

const Tables& GetTables() {
    static const Tables s_tables = BuildTables();
    return s_tables;
}

} // namespace

int MapCharsForString(char* text, int direction) {
    const std::array<uint8_t, 128>& table =
        direction != 0 ? GetTables().macToWindows : GetTables().windowsToMac;
    int last = 0;
    for (char* p = text; *p != 0; ++p) {
        auto byte = uint8_t(*p);
        if (byte >= 0x80) {
            last = table[byte - 0x80];
            *p = char(last);
        }
    }
    return last;
}

void MapCharsForString(char* bytes, long count) {
    if (gSuppressMapping != 0) {
        return;
    }
    const std::array<uint8_t, 128>& table = GetTables().windowsToMac;
    for (long i = 0; i < count; ++i) {
        auto byte = uint8_t(bytes[i]);
        if (byte >= 0x80) {
            bytes[i] = char(table[byte - 0x80]);
        }
    }
}

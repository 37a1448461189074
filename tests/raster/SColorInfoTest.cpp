#include "raster/SColorInfo.h"

#include "framework/exceptions/CMemoryException.h"
#include "platform/toolbox/core/MacMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

SColorTable Palette(std::initializer_list<RGB8> colours) {
    SColorTable t{};
    for (const RGB8& c : colours) {
        t.colors[t.count++] = c;
    }
    return t;
}

// The inverse table exactly as defined: every radius re-offers the whole cube of every entry.
std::vector<uint8_t> ReferenceInverseTable(const SColorTable& t) {
    std::vector<uint8_t> table(4096, 0xEE), distance(4096, 255);
    int unfilled = 4096;
    auto level = [](int n) { return n == 15 ? 255 : n * 16; };
    for (int r = 3; unfilled > 0 && r <= 15; r++) {
        for (int j = 0; j < t.count; j++) {
            const RGB8& c = t.colors[j];
            for (int ri = 0; ri < 16; ri++) {
                for (int gi = 0; gi < 16; gi++) {
                    for (int bi = 0; bi < 16; bi++) {
                        if (std::abs(ri - (c.red >> 4)) > r || std::abs(gi - (c.green >> 4)) > r ||
                            std::abs(bi - (c.blue >> 4)) > r) {
                            continue;
                        }
                        int d = std::min(std::abs(level(ri) - c.red) + std::abs(level(gi) - c.green) +
                                             std::abs(level(bi) - c.blue),
                                         254);
                        int cell = ri * 256 + gi * 16 + bi;
                        if (d < distance[size_t(cell)]) {
                            unfilled -= distance[size_t(cell)] == 255;
                            distance[size_t(cell)] = uint8_t(d);
                            table[size_t(cell)] = uint8_t(j);
                        }
                    }
                }
            }
        }
    }
    return table;
}

int RegistrySize() {
    int n = 0;
    for (SColorInfo* i = firstColorInfo; i != nullptr; i = i->next) {
        n++;
    }
    return n;
}

} // namespace

TEST(SColorInfoPalette, StandardColoursFormTheCube) {
    SColorTable t{};
    SetStandardColors(&t);
    EXPECT_EQ(t.count, 216);
    struct Case {
        int index, red, green, blue;
    } cases[] = {{0, 0, 0, 0}, {5, 255, 0, 0}, {30, 0, 255, 0}, {180, 0, 0, 255}, {215, 255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(t.colors[c.index].red, c.red);
        EXPECT_EQ(t.colors[c.index].green, c.green);
        EXPECT_EQ(t.colors[c.index].blue, c.blue);
    }
}

TEST(SColorInfoPalette, ToolboxTableRoundTripsItsChannels) {
    SColorTable t = Palette({{0, 128, 255, 255}, {1, 2, 3, 0}});
    CTabHandle mac = CreateMacColorTable(&t);
    ColorTable* ct = *mac;
    EXPECT_EQ(ct->ctSize, 1);
    EXPECT_EQ(ct->ctFlags, 0x8000);
    EXPECT_EQ(GetHandleSize(reinterpret_cast<Handle>(mac)), 8 + 8 * 2);
    const RGBColor& c = CTabEntries(ct)[0].rgb;
    EXPECT_EQ(c.red, 0xFFFF);
    EXPECT_EQ(c.green, 0x80FF);
    EXPECT_EQ(c.blue, 0);
    SColorTable back{};
    ConvertColorTable(mac, &back);
    EXPECT_TRUE(ColorTableEqual(&t, &back));
    EXPECT_EQ(back.colors[0].alpha, 0);
    CTabHandle other = CreateMacColorTable(&t);
    EXPECT_NE((*other)->ctSeed, ct->ctSeed);
    DisposeHandle(reinterpret_cast<Handle>(mac));
    DisposeHandle(reinterpret_cast<Handle>(other));

    plat::mem::FailAllocationsAfter(0);
    EXPECT_THROW(CreateMacColorTable(&t), CMemoryException*);
    plat::mem::ResetTestHooks();
}

TEST(SColorInfoRegistry, EqualPalettesShareOneCountedRecord) {
    SColorTable a = Palette({{10, 20, 30, 255}, {40, 50, 60, 255}});
    SColorTable b = a;
    b.colors[1].alpha = 7; // alpha is not part of the match
    SColorTable c = Palette({{1, 1, 1, 255}});
    SColorTable d = Palette({{2, 2, 2, 255}});
    int before = RegistrySize();

    SColorInfo* ia = GetColorInfo(&a);
    SColorInfo* ic = GetColorInfo(&c);
    SColorInfo* id = GetColorInfo(&d);
    SColorInfo* ib = GetColorInfo(&b);
    EXPECT_EQ(ia, ib);
    EXPECT_EQ(ia->refCount, 2);
    EXPECT_EQ(firstColorInfo, id);
    EXPECT_EQ(RegistrySize(), before + 3);

    // Dropping a record from the middle of the registry leaves the others linked.
    ReleaseColorInfo(ic);
    EXPECT_EQ(RegistrySize(), before + 2);
    EXPECT_EQ(id->next, ia);
    ReleaseColorInfo(ia);
    EXPECT_EQ(RegistrySize(), before + 2);
    ReleaseColorInfo(ib);
    ReleaseColorInfo(id);
    ReleaseColorInfo(nullptr);
    EXPECT_EQ(RegistrySize(), before);
}

TEST(SColorInfoRegistry, FailedAllocationAnswersNull) {
    SColorTable t = Palette({{9, 9, 9, 255}});
    plat::mem::FailAllocationsAfter(0);
    EXPECT_EQ(GetColorInfo(&t), nullptr);
    plat::mem::ResetTestHooks();
}

TEST(SColorInfoInverse, NamedPalettes) {
    uint8_t table[4096];
    SColorTable bw = Palette({{0, 0, 0, 255}, {255, 255, 255, 255}});
    BuildInverseTable(&bw, table);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[0xFFF], 1);

    SColorTable twins = Palette({{100, 50, 200, 255}, {100, 50, 200, 255}});
    BuildInverseTable(&twins, table);
    EXPECT_TRUE(std::all_of(table, table + 4096, [](uint8_t i) { return i == 0; }));

    std::memset(table, 0x42, sizeof table);
    SColorTable empty{};
    BuildInverseTable(&empty, table);
    EXPECT_TRUE(std::all_of(table, table + 4096, [](uint8_t i) { return i == 0x42; }));
}

TEST(SColorInfoInverse, MatchesTheDefinitionOnRandomPalettes) {
    std::mt19937 rng(5);
    for (int count : {1, 2, 7, 16, 216, 256}) {
        SCOPED_TRACE(count);
        SColorTable t{};
        t.count = count;
        for (int i = 0; i < count; i++) {
            uint32_t w = rng();
            std::memcpy(&t.colors[i], &w, 4);
        }
        if (count == 216) {
            SetStandardColors(&t);
        }
        uint8_t table[4096];
        BuildInverseTable(&t, table);
        EXPECT_EQ(std::vector<uint8_t>(table, table + 4096), ReferenceInverseTable(t));
    }
}

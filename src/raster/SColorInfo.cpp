#include "raster/SColorInfo.h"

#include "framework/objects/MemoryReserve.h"
#include "platform/toolbox/core/MacMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

SColorInfo* firstColorInfo = nullptr;

const uint8_t colorRamp6[6] = {0, 51, 102, 153, 204, 255};

namespace {

int ClampedCount(const SColorTable* t) {
    return std::clamp(t->count, 0, 256);
}

// The working state of one inverse-table build: the best distance found so far for each cell.
class ITabBuilder {
public:
    ITabBuilder(const SColorTable* t, uint8_t* table) : m_table(t), m_itab(table) {
        std::memset(m_distance, 255, sizeof m_distance);
    }

    int Unfilled() const { return m_unfilled; }

    // Offers entry j to every cell of the cube of radius r around it. Cells inside radius r - 1
    // were offered the same distance by the previous pass and cannot improve, so only the
    // shell is visited; the result is that of visiting the whole cube.
    void FillCube(int j, int r) {
        const RGB8& c = m_table->colors[j];
        int n[3] = {c.red >> 4, c.green >> 4, c.blue >> 4};
        int lo[3], hi[3];
        for (int k = 0; k < 3; k++) {
            lo[k] = std::max(n[k] - r, 0);
            hi[k] = std::min(n[k] + r, 15);
        }
        bool wholeCube = r == kFirstRadius;
        for (int ri = lo[0]; ri <= hi[0]; ri++) {
            int dr = std::abs(Level(ri) - c.red);
            for (int gi = lo[1]; gi <= hi[1]; gi++) {
                int drg = dr + std::abs(Level(gi) - c.green);
                int base = ri * 256 + gi * 16;
                if (wholeCube || std::abs(ri - n[0]) == r || std::abs(gi - n[1]) == r) {
                    for (int bi = lo[2]; bi <= hi[2]; bi++) {
                        Offer(base + bi, drg + std::abs(Level(bi) - c.blue), j);
                    }
                    continue;
                }
                for (int bi : {n[2] - r, n[2] + r}) {
                    if (bi >= 0 && bi <= 15) {
                        Offer(base + bi, drg + std::abs(Level(bi) - c.blue), j);
                    }
                }
            }
        }
    }

    static constexpr int kFirstRadius = 3;

private:
    static int Level(int n) { return n == 15 ? 255 : n * 16; }

    void Offer(int cell, int distance, int j) {
        distance = std::min(distance, 254);
        if (distance < m_distance[cell]) {
            if (m_distance[cell] == 255) {
                m_unfilled--;
            }
            m_distance[cell] = uint8_t(distance);
            m_itab[cell] = uint8_t(j);
        }
    }

    const SColorTable* m_table;
    uint8_t* m_itab;
    uint8_t m_distance[4096];
    int m_unfilled = 4096;
};

} // namespace

int ColorTableEqual(const SColorTable* t1, const SColorTable* t2) {
    if (t1->count != t2->count) {
        return 0;
    }
    for (int i = 0; i < ClampedCount(t1); i++) {
        const RGB8& a = t1->colors[i];
        const RGB8& b = t2->colors[i];
        if (a.blue != b.blue || a.green != b.green || a.red != b.red) {
            return 0;
        }
    }
    return 1;
}

void SetStandardColors(SColorTable* t) {
    for (int b = 0; b < 6; b++) {
        for (int g = 0; g < 6; g++) {
            for (int r = 0; r < 6; r++) {
                RGB8& c = t->colors[36 * b + 6 * g + r];
                c.blue = colorRamp6[b];
                c.green = colorRamp6[g];
                c.red = colorRamp6[r];
            }
        }
    }
    t->count = 216;
}

void ConvertColorTable(CTabHandle macTab, SColorTable* t) {
    ColorTable* ct = *macTab;
    t->count = std::clamp(ct->ctSize + 1, 0, 256);
    const ColorSpec* entries = CTabEntries(ct);
    for (int i = 0; i < t->count; i++) {
        t->colors[i] = RGB8{uint8_t(entries[i].rgb.blue >> 8), uint8_t(entries[i].rgb.green >> 8),
                            uint8_t(entries[i].rgb.red >> 8), 0};
    }
}

CTabHandle CreateMacColorTable(const SColorTable* t) {
    int count = ClampedCount(t);
    PreMemAllowFail();
    Handle h = NewHandleClear(Size(sizeof(ColorTable) + sizeof(ColorSpec) * size_t(count)));
    PostMemAllowFail(h == nullptr);
    auto* ct = reinterpret_cast<ColorTable*>(*h);
    ct->ctSeed = GetCTSeed();
    ct->ctFlags = 0x8000;
    ct->ctSize = int16_t(count - 1);
    ColorSpec* entries = CTabEntries(ct);
    auto channel = [](uint8_t c) { return uint16_t(c == 0 ? 0 : c * 256 + 255); };
    for (int i = 0; i < count; i++) {
        const RGB8& c = t->colors[i];
        entries[i] = ColorSpec{0, RGBColor{channel(c.red), channel(c.green), channel(c.blue)}};
    }
    return reinterpret_cast<CTabHandle>(h);
}

SColorInfo* CreateColorInfo(const SColorTable* t) {
    void* block = NewPtrClear(Size(sizeof(SColorInfo)));
    if (block == nullptr) {
        return nullptr;
    }
    auto* info = new (block) SColorInfo{};
    info->refCount = 1;
    info->ctab.count = ClampedCount(t);
    std::memcpy(info->ctab.colors, t->colors, size_t(info->ctab.count) * sizeof(RGB8));
    BuildInverseTable(&info->ctab, info->iTab);
    return info;
}

SColorInfo* GetColorInfo(const SColorTable* t) {
    for (SColorInfo* info = firstColorInfo; info != nullptr; info = info->next) {
        if (ColorTableEqual(&info->ctab, t)) {
            info->refCount++;
            return info;
        }
    }
    SColorInfo* info = CreateColorInfo(t);
    if (info != nullptr) {
        info->next = firstColorInfo;
        firstColorInfo = info;
    }
    return info;
}

void ReleaseColorInfo(SColorInfo* info) {
    if (info == nullptr || --info->refCount > 0) {
        return;
    }
    for (SColorInfo** link = &firstColorInfo; *link != nullptr; link = &(*link)->next) {
        if (*link == info) {
            *link = info->next;
            break;
        }
    }
    DisposePtr(reinterpret_cast<Ptr>(info));
}

void BuildInverseTable(const SColorTable* t, uint8_t* table) {
    ITabBuilder builder(t, table);
    int count = ClampedCount(t);
    for (int r = ITabBuilder::kFirstRadius; builder.Unfilled() > 0 && r <= 15 && count > 0; r++) {
        for (int j = 0; j < count; j++) {
            builder.FillCube(j, r);
        }
    }
}

#include "framework/drawing/CBitmap.h"
#include "framework/drawing/CBrush.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPalette.h"
#include "framework/drawing/CPen.h"
#include "platform/toolbox/qd/GWorld.h"
#include "platform/toolbox/text/FontFamilies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::u16string FaceName(const CFontImpl& font) {
    return std::u16string(reinterpret_cast<const char16_t*>(font.m_faceName));
}

tagLOGFONTW LogFont(const char16_t* face, LONG height, LONG weight) {
    tagLOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::memcpy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face) * 2);
    return lf;
}

TEST(GdiObjectTest, CountsStopAtZeroAndSpareStockObjects) {
    CPen pen;
    EXPECT_EQ(pen.m_nRefCount, 1);
    EXPECT_EQ(pen.AddRef(), &pen);
    EXPECT_EQ(pen.Release(), 1);
    EXPECT_EQ(pen.Release(), 0);
    EXPECT_EQ(pen.Release(), 0);

    CBrush stock(0, FALSE);
    stock.m_bStock = 1;
    EXPECT_EQ(stock.Release(), 1);
    EXPECT_FALSE(stock.DeleteObject());
    EXPECT_EQ(stock.GetSafeHandle(), &stock);
    EXPECT_EQ(CGdiObject::GetSafeHandle(nullptr), nullptr);
}

TEST(GdiObjectTest, DeleteObjectKeepsTheResourceOfASharedObject) {
    CPen alone(1, 1, 0);
    EXPECT_TRUE(alone.DeleteObject());
    EXPECT_EQ(alone.m_nRefCount, 0);
    EXPECT_EQ(alone.GetSafeHandle(), nullptr);

    CPen shared(1, 1, 0);
    shared.AddRef();
    EXPECT_TRUE(shared.DeleteObject());
    EXPECT_EQ(shared.m_nRefCount, 2);
    EXPECT_EQ(shared.GetSafeHandle(), &shared);
}

TEST(GdiObjectTest, PensGetAtLeastOnePixelAndAttachCopies) {
    CPen pen;
    EXPECT_EQ(pen.GetSafeHandle(), nullptr);
    EXPECT_EQ(pen.m_color, 0xFFFFFFu);
    EXPECT_TRUE(pen.CreatePen(2, 0, 0x123456));
    EXPECT_EQ(pen.m_width, 1);

    CPen copy;
    EXPECT_FALSE(copy.Attach(nullptr));
    EXPECT_TRUE(copy.Attach(pen.GetSafeHandle()));
    EXPECT_EQ(copy.m_style, 2);
    EXPECT_EQ(copy.m_color, 0x123456u);
    EXPECT_EQ(copy.GetSafeHandle(), &copy);
}

TEST(GdiObjectTest, FontsRoundTripThroughLogFont) {
    struct Case {
        LONG height;
        LONG weight;
        LONG heightBack;
        LONG weightBack;
    };
    const Case cases[] = {
        {-12, 400, 12, 400}, {14, 401, 14, 700}, {9, 700, 9, 700}, {-2147483647 - 1, 0, 2147483647, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        CFont font;
        EXPECT_EQ(font.m_nRefCount, 0);
        tagLOGFONTW in = LogFont(u"DejaVu Sans Mono", c.height, c.weight);
        in.lfItalic = 1;
        ASSERT_TRUE(font.CreateFontIndirect(&in));
        EXPECT_EQ(font.m_nRefCount, 1);
        EXPECT_EQ(font.m_style & 3, (c.weightBack == 700 ? 1 : 0) | 2);

        tagLOGFONTW out;
        EXPECT_EQ(font.GetLogFont(&out), 540);
        EXPECT_EQ(out.lfHeight, c.heightBack);
        EXPECT_EQ(out.lfWeight, c.weightBack);
        EXPECT_EQ(out.lfItalic, 1);
        EXPECT_EQ(out.lfPitchAndFamily, 3);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.lfFaceName)), u"DejaVu Sans Mono");
    }
    CFont none;
    EXPECT_FALSE(none.CreateFontIndirect(nullptr));
    EXPECT_EQ(none.GetLogFont(nullptr), 0);
}

TEST(GdiObjectTest, FontFamiliesResolveByNameAndUnknownOnesFallBack) {
    CFont known;
    tagLOGFONTW lf = LogFont(u"dejavu sans mono", 10, 400);
    known.CreateFontIndirect(&lf);
    ASSERT_NE(known.m_family, kSystemFontFamily);
    std::u16string name;
    ASSERT_TRUE(FMGetFontFamilyName(known.m_family, name));
    EXPECT_EQ(name, u"DejaVu Sans Mono");

    CFont unknown;
    lf = LogFont(u"No Such Family Anywhere", 10, 400);
    unknown.CreateFontIndirect(&lf);
    EXPECT_EQ(unknown.m_family, kSystemFontFamily);
    EXPECT_EQ(FaceName(unknown), u"No Such Family Anywhere");

    WCHAR buffer[8];
    CFont::FMFontFamilyGetName(known.m_family, buffer, 8);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)),
              u"DejaVu "); // 7 units and the terminator
}

TEST(GdiObjectTest, FaceNamesAreCutAt255Units) {
    tagLOGFONTW lf{};
    std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), WCHAR('x'));
    CFont font;
    font.CreateFontIndirect(&lf);
    EXPECT_EQ(FaceName(font).size(), 255u);
}

TEST(GdiObjectTest, BitmapRowsComeFromTheLowByteOfEachWord) {
    uint16_t words[8];
    for (int i = 0; i < 8; ++i) {
        words[i] = uint16_t(0xAB00 | (0x11 * i));
    }
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 1, words));
    ASSERT_NE(bitmap.m_gWorld, nullptr);
    EXPECT_EQ(bitmap.GetSafeHandle(), &bitmap);
    PixMapHandle pm = GetGWorldPixMap(bitmap.m_gWorld);
    EXPECT_EQ((*pm)->pixelSize, 1);
    ASSERT_TRUE(LockPixels(pm));
    const uint8_t* base = GetPixBaseAddr(pm);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(base[row * ((*pm)->rowBytes & 0x3FFF)], 0x11 * row) << row;
    }
    UnlockPixels(pm);
}

TEST(GdiObjectTest, BitmapSizesOutsideTheRangeBecomeOnePixel) {
    struct Case {
        int width;
        int height;
        UINT planes;
        UINT bits;
        bool made;
    };
    const Case cases[] = {{0, 5, 1, 8, true},
                          {70000, -3, 1, 32, true},
                          {4, 4, 3, 1, false},
                          {4, 4, 2, 16, true},
                          {4, 4, 1, 64, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.planes << "x" << c.bits);
        CBitmap bitmap;
        EXPECT_EQ(bitmap.CreateBitmap(c.width, c.height, c.planes, c.bits, nullptr), c.made);
        EXPECT_EQ(bitmap.GetSafeHandle() != nullptr, c.made);
        if (c.made) {
            PixMapHandle pm = GetGWorldPixMap(bitmap.m_gWorld);
            EXPECT_EQ((*pm)->bounds.right - (*pm)->bounds.left,
                      c.width >= 1 && c.width <= 65535 ? c.width : 1);
            EXPECT_EQ((*pm)->bounds.bottom - (*pm)->bounds.top,
                      c.height >= 1 && c.height <= 65535 ? c.height : 1);
        }
    }
}

TEST(GdiObjectTest, PalettesAreFilledFromAColourTable) {
    Handle h = NewHandleClear(int32_t(sizeof(ColorTable) + 3 * sizeof(ColorSpec)));
    ASSERT_NE(h, nullptr);
    auto table = reinterpret_cast<CTabHandle>(h);
    (*table)->ctSize = 2;
    for (int i = 0; i < 3; ++i) {
        CTabEntries(*table)[i].rgb = RGBColor{uint16_t(i * 1000), 0, 0xFFFF};
    }
    CPalette palette;
    EXPECT_EQ(palette.GetSafeHandle(), nullptr);
    EXPECT_EQ(palette.CreatePaletteFromCTab(table), &palette);
    EXPECT_EQ(palette.GetSafeHandle(), static_cast<CGdiObject*>(&palette));
    ASSERT_EQ(GetPaletteEntryCount(palette.m_hPalette), 3);
    EXPECT_EQ(palette.m_hPalette->entries[2].red, 2000);
    DisposeHandle(h);

    PaletteHandle standard = GetNewPalette(0);
    EXPECT_EQ(GetPaletteEntryCount(standard), 256);
    DisposePalette(standard);
}

} // namespace

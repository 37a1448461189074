#include "framework/drawing/FontManager.h"
#include "platform/toolbox/text/FontFamilies.h"
#include "utility/strings/ibIntl.h"

#include <gtest/gtest.h>

#include <string>

namespace {
tagLOGFONTW Description(const char16_t* face, LONG height) {
    tagLOGFONTW f{};
    f.lfHeight = height;
    f.lfWeight = 400;
    for (int i = 0; face[i] != 0; ++i) {
        f.lfFaceName[i] = face[i];
    }
    return f;
}
} // namespace

TEST(FontManagerTest, FamiliesAreFoundWhateverTheCase) {
    FontManager& manager = FontManager::Instance();
    std::u16string name;
    ASSERT_TRUE(FMGetFontFamilyName(1, name));
    std::u16string upper = name;
    for (char16_t& c : upper) {
        c = c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    }
    const FontManager::FontDesc* desc =
        manager.GetFontDescFromName(reinterpret_cast<const unsigned short*>(upper.c_str()));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->m_kind, 4);
    EXPECT_EQ(manager.GetFontDescFromName(reinterpret_cast<const unsigned short*>(u"No Such Family Here")),
              nullptr);
    EXPECT_EQ(manager.GetFontName(nullptr), nullptr);
}

TEST(FontManagerTest, DescriptionsAreCachedByValueAndFaceCase) {
    FontManager& manager = FontManager::Instance();
    std::u16string name;
    ASSERT_TRUE(FMGetFontFamilyName(1, name));
    std::u16string lower = name;
    for (char16_t& c : lower) {
        c = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    void* a = manager.GetFont(Description(name.c_str(), -13));
    void* again = manager.GetFont(Description(name.c_str(), -13));
    void* taller = manager.GetFont(Description(name.c_str(), -14));
    EXPECT_EQ(a, again);
    EXPECT_NE(a, taller);
    if (lower != name) {
        EXPECT_NE(manager.GetFont(Description(lower.c_str(), -13)), a);
    }
    // An unknown face is made with the application font.
    auto* unknown =
        static_cast<CFont*>(static_cast<CGdiObject*>(manager.GetFont(Description(u"Nope Sans", -12))));
    ASSERT_NE(unknown, nullptr);
    tagLOGFONTW made{};
    unknown->GetLogFont(&made);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(made.lfFaceName)),
              std::u16string(reinterpret_cast<const char16_t*>(ibIntl::IntlGetAppFontName())));
}

TEST(FontManagerTest, StockVariantsCarryTheirStyle) {
    FontManager& manager = FontManager::Instance();
    for (int selector = 0; selector < FontManager::kStockSelectors; ++selector) {
        SCOPED_TRACE(selector);
        CFont* base = manager.GetStockFont(selector, 0);
        ASSERT_NE(base, nullptr);
        CFont* boldItalic = manager.GetStockFont(selector, FontManager::kBold | FontManager::kItalic);
        ASSERT_NE(boldItalic, nullptr);
        EXPECT_EQ(manager.GetStockFont(selector, 3), boldItalic);
        tagLOGFONTW b{}, bi{};
        base->GetLogFont(&b);
        boldItalic->GetLogFont(&bi);
        EXPECT_EQ(b.lfWeight, 400);
        EXPECT_EQ(bi.lfWeight, 700);
        EXPECT_EQ(bi.lfItalic, 1);
        EXPECT_EQ(bi.lfHeight, b.lfHeight);
    }
    EXPECT_EQ(manager.GetStockFont(11, 0), nullptr);
    EXPECT_EQ(manager.PointsToLFHeight(-12), -manager.PointsToLFHeight(12));
    FontManager::Shutdown();
    EXPECT_NE(FontManager::Instance().GetStockFont(0, 0), nullptr);
}

#include "utility/strings/KPALocalizer.h"
#include "utility/strings/labkit/Dictionary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(KPALocalizerTest, AnswersFromTheDictionaryOrTheLiteral) {
    QZUI::KPALocalizer bare;
    EXPECT_EQ(bare.GetLocalizedString("$$$/IDS_A=Alpha=1"), u"Alpha=1");
    EXPECT_EQ(bare.GetLocalizedString("no equals"), u"no equals");

    labkit::Dictionary dictionary;
    std::istringstream in("$$$/IDS_A=Erster\n");
    dictionary.Read(&in);
    QZUI::KPALocalizer localizer(&dictionary);
    EXPECT_EQ(localizer.GetLocalizedString("$$$/IDS_A=Alpha"), u"Erster");
    EXPECT_EQ(localizer.GetLocalizedString("($$$/IDS_A=Alpha)"), u"Erster");
    EXPECT_EQ(localizer.GetLocalizedString("$$$/IDS_B=Beta"), u"Beta");
}

TEST(KPALocalizerTest, CacheNeverHoldsMoreThan200) {
    QZUI::KPALocalizer localizer;
    for (int i = 0; i < 450; ++i) {
        std::string literal = "$$$/K" + std::to_string(i) + "=v";
        EXPECT_EQ(localizer.GetLocalizedString(literal.c_str()), u"v");
        EXPECT_LE(localizer.GetCacheSize(), QZUI::KPALocalizer::kCacheLimit);
    }
    EXPECT_GT(localizer.GetCacheSize(), 0u);
}

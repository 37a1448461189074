#include "app/application/CZadozuApp.h"
#include "framework/objects/CStringZ.h"

#include <gtest/gtest.h>

#include <string>

// The application object serves every localised text of the process while it lives.
TEST(ZadozuAppLocalizerTest, TheApplicationInstallsItsLocalizerForItsLifetime) {
    kpacore::config::Localizer& plain = kpacore::config::Localizer::Get();
    {
        CZadozuApp app;
        EXPECT_NE(&kpacore::config::Localizer::Get(), &plain);
        CStringZ s;
        s.LoadString(
            "$$$/IDS_CONVERT_EVALIZE=A variable named for a keyword was converted from v to eval(^Qv^Q)");
        const std::u16string text(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()),
                                  size_t(s.GetLength()));
        EXPECT_EQ(text, u"A variable named for a keyword was converted from v to eval(\"v\")");
    }
    EXPECT_EQ(&kpacore::config::Localizer::Get(), &plain);
}

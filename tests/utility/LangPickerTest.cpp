#include "../framework/TempFolder.h"
#include "utility/strings/LangPicker.h"
#include "utility/strings/ResDllStringFixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The application lives in <folder>/Orvex.app; its language folders sit beside it.
class LangPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.Write("Orvex.app/marker", "");
        setenv("ORVEX_APP_ROOT", m_folder.Path("Orvex.app").c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORVEX_APP_ROOT");
        unsetenv("XDG_CONFIG_HOME");
    }
    TempFolder m_folder;
};

bool Has(const std::vector<std::string>& list, const char* code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

TEST_F(LangPickerTest, FoldersAndDescriptionFilesMakeTheTable) {
    m_folder.Write("en_US/x", "");
    m_folder.Write("ja_JP/x", "");
    m_folder.Write("Common/x", "");
    m_folder.Write(
        "a_first/Configuration/OXLangs.xml",
        "<OXLangs><OXLang licensed='de_CH' ui='de_DE'/><OXLang licensed='nl_BE' ui='nl_NL'/></OXLangs>");
    m_folder.Write("b_second/Configuration/OXLangs.xml",
                   "<OXLangs><OXLang licensed='de_CH' ui='fr_FR'/></OXLangs>");
    m_folder.Write("c_broken/Configuration/OXLangs.xml", "<OXLangs><OXLang licensed=");
    std::vector<std::string> list;
    LangPicker& picker = LangPicker::GetInstance();
    picker.GetListOfInstalledLangs(list);
    EXPECT_TRUE(Has(list, "en_US"));
    EXPECT_TRUE(Has(list, "ja_JP"));
    EXPECT_TRUE(Has(list, "de_CH"));
    EXPECT_FALSE(Has(list, "Common"));
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));

    picker.SetLocale(CString(u"de_CH"));
    EXPECT_TRUE(picker.GetLocaleCode() == u"de_CH");
    EXPECT_TRUE(picker.GetUILangCode() == u"de_DE");
    EXPECT_EQ(LangPicker::ReadAppleLanguages(), std::vector<std::string>{"de_DE"});

    picker.SetLocale(CString(u"xx_XX"));
    EXPECT_TRUE(picker.GetLocaleCode() == u"en_US");
    EXPECT_TRUE(picker.GetUILangCode() == u"en_US");
    EXPECT_EQ(LangPicker::ReadAppleLanguages(), std::vector<std::string>{"en_US"});
}

TEST_F(LangPickerTest, ResourceCodePageFollowsTheInterfaceLanguage) {
    m_folder.Write("ko_KR/x", "");
    m_folder.Write("en_GB/x", "");
    std::vector<std::string> list;
    LangPicker::GetInstance().GetListOfInstalledLangs(list);
    LangPicker::GetInstance().SetLocale(CString(u"ko_KR"));
    EXPECT_EQ(ResDllStringFixer::GetResDllCodePage(), 3);
    LangPicker::GetInstance().SetLocale(CString(u"en_GB"));
    EXPECT_EQ(ResDllStringFixer::GetResDllCodePage(), 0);
}

} // namespace

#include "../framework/TempFolder.h"
#include "app/application/CZadozuApp.h"
#include "imported/coretypes/char16.h"
#include "utility/xml/XMLPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Each application object keeps its settings and configuration in a private folder.
class ZadozuAppProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", m_folder.Path("data").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
    }
    // Files named like the performance log anywhere in the folder.
    int CountLogs() const {
        int count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path()))
            if (entry.path().filename().string().rfind("Performance Timer Log ", 0) == 0)
                ++count;
        return count;
    }
    TempFolder m_folder;
};

TEST_F(ZadozuAppProfileTest, SettingsRoundTripThroughTheStore) {
    const BYTE bytes[] = {0, 1, 2, 250, 255, 7};
    {
        CZadozuApp app;
        EXPECT_TRUE(app.GetProfileString(char16_units(u"Settings"), char16_units(u"Missing"),
                                         char16_units(u"dflt")) == u"dflt");
        EXPECT_TRUE(app.GetProfileString(char16_units(u"Settings"), char16_units(u"Missing")).IsEmpty());
        EXPECT_EQ(app.GetProfileInt(char16_units(u"Settings"), char16_units(u"Missing"), 42), 42);
        EXPECT_TRUE(app.WriteProfileString(char16_units(u"Settings"), char16_units(u"Grid Space"),
                                           char16_units(u"a&b")));
        EXPECT_TRUE(app.WriteProfileInt(char16_units(u"Settings"), char16_units(u"Count"), -5));
        EXPECT_TRUE(app.WriteProfileString(char16_units(u"Settings"), char16_units(u""),
                                           char16_units(u"x"))); // answers TRUE all the same
        EXPECT_TRUE(
            app.WriteProfileBinary(char16_units(u"Settings"), char16_units(u"Blob"), bytes, sizeof bytes));
        EXPECT_FALSE(app.WriteProfileBinary(char16_units(u"Settings"), char16_units(u"Blob2"), bytes, 0));
        app.WriteProfileBool(char16_units(u"Settings"), char16_units(u"Flag"), true);
        app.WriteProfileFloat(char16_units(u"Settings"), char16_units(u"Zoom"), 1.5f);
        app.WriteProfileString(char16_units(u"Settings"), char16_units(u"Word"), char16_units(u"abc"));
    }
    CZadozuApp app;
    EXPECT_TRUE(app.GetProfileString(char16_units(u"Settings"), char16_units(u"Grid_Space")) == u"a&b");
    EXPECT_EQ(app.GetProfileInt(char16_units(u"Settings"), char16_units(u"Count"), 0), -5);
    EXPECT_EQ(app.GetProfileInt(char16_units(u"Settings"), char16_units(u"Word"), 9), 9);
    BYTE* data = nullptr;
    UINT length = 0;
    ASSERT_TRUE(app.GetProfileBinary(char16_units(u"Settings"), char16_units(u"Blob"), &data, &length));
    ASSERT_EQ(length, sizeof bytes);
    EXPECT_TRUE(std::equal(bytes, bytes + length, data));
    delete[] data;
    EXPECT_FALSE(app.GetProfileBinary(char16_units(u"Settings"), char16_units(u"Missing"), &data, &length));
    EXPECT_EQ(data, nullptr);
    EXPECT_TRUE(app.GetProfileBool(char16_units(u"Settings"), char16_units(u"Flag"), false));
    EXPECT_FALSE(app.GetProfileBool(char16_units(u"Settings"), char16_units(u"Word"), true));
    EXPECT_FLOAT_EQ(app.GetProfileFloat(char16_units(u"Settings"), char16_units(u"Zoom"), 0.f), 1.5f);
    EXPECT_FLOAT_EQ(app.GetProfileFloat(char16_units(u"Settings"), char16_units(u"Missing"), 2.25f), 2.25f);
    EXPECT_FLOAT_EQ(app.GetProfileFloat(char16_units(u"Settings"), char16_units(u"Word"), 2.25f), 0.f);
}

TEST_F(ZadozuAppProfileTest, ResetForgetsEverything) {
    {
        CZadozuApp app;
        app.WriteProfileInt(char16_units(u"Settings"), char16_units(u"Count"), 3);
    }
    CZadozuApp app;
    app.ResetPreferences();
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("Orvex KT5.5 Preferences")));
    EXPECT_EQ(app.GetProfileInt(char16_units(u"Settings"), char16_units(u"Count"), 0), 0);
}

TEST_F(ZadozuAppProfileTest, BatchScopeRestoresTheFlag) {
    CZadozuApp app;
    {
        EnterBatchProcess outer;
        EXPECT_TRUE(app.m_bBatchProcess);
        { EnterBatchProcess inner; }
        EXPECT_TRUE(app.m_bBatchProcess);
    }
    EXPECT_FALSE(app.m_bBatchProcess);
}

TEST_F(ZadozuAppProfileTest, PerformanceLogOnlyWhenAsked) {
    {
        CZadozuApp app;
        ASSERT_TRUE(app.InitInstance());
        app.ExitInstance();
    }
    EXPECT_EQ(CountLogs(), 0);
    {
        CZadozuApp app;
        app.WriteProfileInt(char16_units(u"Settings"), char16_units(u"LogPerformanceTimingData"), 1);
    }
    {
        CZadozuApp app;
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.m_logFile.IsOpen());
        app.ExitInstance();
    }
    EXPECT_EQ(CountLogs(), 1);
}

} // namespace

#include "framework/TempFolder.h"
#include "framework/application/CWinApp.h"
#include "framework/archive/LPreferencesFileImpl.h"
#include "platform/toolbox/files/Files.h"
#include "platform/toolbox/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(PreferencesFile, FirstOpeningCreatesThePreferenceFileOfTheApplication) {
    TempFolder folder;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    {
        CWinApp app;
        app.m_creator = 0x4F727678; // 'Orvx'
        const ResFileRefNum before = CurResFile();
        LPreferencesFileImpl* prefs = OpenPreferences();
        ASSERT_NE(prefs, nullptr);
        EXPECT_NE(CurResFile(), before); // the preference file is the current resource file
        ClosePreferences(prefs);
        UseResFile(before);

        std::string name;
        for (const unsigned short* c = app.m_pszProfileName; *c != 0; ++c)
            name.push_back(char(*c));
        const std::string path = folder.Path("orvex/" + name);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        FSRef ref{};
        ASSERT_EQ(FSPathMakeRef(path.c_str(), &ref, nullptr), noErr);
        FSCatalogInfo info{};
        ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr), noErr);
        EXPECT_EQ(info.finderInfo.fileType, 0x50524546u); // 'PREF'
        EXPECT_EQ(info.finderInfo.fileCreator, 0x4F727678u);
        // Opening again finds the same file.
        prefs = OpenPreferences();
        EXPECT_NE(prefs, nullptr);
        ClosePreferences(prefs);
        UseResFile(before);
    }
    if (old != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(PreferencesFile, ALongProfileNameIsCutToSixtyThreeBytesAtACharacterBoundary) {
    TempFolder folder;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
    {
        CWinApp app;
        // 62 ASCII bytes and then two-byte characters: the cut falls inside the first of them.
        const std::u16string name = std::u16string(62, u'p') + u"\u00E9\u00E9";
        app.SetAppName(reinterpret_cast<const unsigned short*>(name.c_str()));
        app.SetRegistryKey(reinterpret_cast<const unsigned short*>(u"Key")); // the profile takes the name
        const ResFileRefNum before = CurResFile();
        ClosePreferences(OpenPreferences());
        UseResFile(before);
        EXPECT_TRUE(std::filesystem::exists(folder.Path("orvex/" + std::string(62, 'p'))));
    }
    if (old != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace

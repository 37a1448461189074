#include "../framework/TempFolder.h"
#include "utility/xml/XMLPrefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

const CString Settings(u"Settings");

// Every store of a test lives in a private preferences folder.
class XMLPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    std::string File() const { return m_folder.Read("Orvex KT5.5 Preferences"); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_folder.Path(name)); }
    void WriteFile(const std::string& contents) const { m_folder.Write("Orvex KT5.5 Preferences", contents); }

    TempFolder m_folder;
};

TEST_F(XMLPrefsTest, ExactLayoutSortedAndEscaped) {
    {
        XMLPrefs prefs;
        prefs.SetString(Settings, CString(u"b"), CString(u"1"));
        prefs.SetString(Settings, CString(u"B"), CString(u"x<&y"));
        prefs.SetString(Settings, CString(u"a"), CString(u"line\r\nnext"));
        prefs.SetInteger(CString(u"A Section"), CString(u"Grid Space"), -5);
    }
    const std::string expected = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"
                                 "<PREFERENCES>Pelmora Orvex\r"
                                 "    <A_Section>\r"
                                 "        <Grid_Space>-5</Grid_Space>\r"
                                 "    </A_Section>\r"
                                 "    <Settings>\r"
                                 "        <B>x&lt;&amp;y</B>\r"
                                 "        <a>line\nnext</a>\r"
                                 "        <b>1</b>\r"
                                 "    </Settings>\r"
                                 "</PREFERENCES>\r";
    EXPECT_EQ(File(), expected + std::string(1, '\0'));
    EXPECT_FALSE(Exists("Orvex KT5.5 Preferences.tmp"));

    XMLPrefs again;
    CString value;
    ASSERT_TRUE(again.GetString(Settings, CString(u"B"), value));
    EXPECT_TRUE(value == u"x<&y");
    int number = 0;
    ASSERT_TRUE(again.GetInteger(CString(u"A_Section"), CString(u"Grid_Space"), number));
    EXPECT_EQ(number, -5);
    EXPECT_FALSE(again.IsDirty());
}

TEST_F(XMLPrefsTest, UntouchedStoreWritesNothing) {
    {
        XMLPrefs prefs;
        CString value;
        EXPECT_FALSE(prefs.GetString(Settings, CString(u"x"), value));
    }
    EXPECT_FALSE(Exists("Orvex KT5.5 Preferences"));
}

TEST_F(XMLPrefsTest, NamesWithSpacesAndBackslashesShareAKey) {
    XMLPrefs prefs;
    EXPECT_TRUE(prefs.SetString(Settings, CString(u"A B"), CString(u"1")));
    CString value;
    EXPECT_TRUE(prefs.GetString(Settings, CString(u"A_B"), value));
    EXPECT_TRUE(prefs.GetString(Settings, CString(u"A\\B"), value));
    EXPECT_FALSE(prefs.SetString(Settings, CString(), CString(u"1")));
    EXPECT_FALSE(prefs.SetString(CString(), CString(u"k"), CString(u"1")));
}

TEST_F(XMLPrefsTest, IntegersParseLikeScanf) {
    XMLPrefs prefs;
    struct Case {
        const char16_t* text;
        bool found;
        int value;
    } cases[] = {{u"12abc", true, 12},
                 {u"  -7", true, -7},
                 {u"abc", false, 0},
                 {u"", false, 0},
                 {u"2147483647", true, INT_MAX},
                 {u"-2147483648", true, INT_MIN},
                 {u"2147483648", false, 0},
                 {u"99999999999", false, 0},
                 {u"-99999999999999999999", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        prefs.SetKey(Settings, CString(u"n"), CString(c.text));
        int value = 99;
        EXPECT_EQ(prefs.GetInt(Settings, CString(u"n"), value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(XMLPrefsTest, GrammarOfTheFile) {
    WriteFile("\xEF\xBB\xBF<?xml version=\"1.0\"?><PREFERENCES>junk<S><k>v<i>w</i>x</k><e/><k2/>"
              "<k3>3</k3></S><T attr='1'><u>&amp;</u></T></PREFERENCES><After><z>1</z></After>");
    XMLPrefs prefs;
    CString value;
    ASSERT_TRUE(prefs.GetString(CString(u"S"), CString(u"k"), value));
    EXPECT_TRUE(value == u"vwx");
    EXPECT_FALSE(prefs.GetString(CString(u"S"), CString(u"e"), value));
    EXPECT_TRUE(prefs.GetString(CString(u"S"), CString(u"k3"), value));
    ASSERT_TRUE(prefs.GetString(CString(u"T"), CString(u"u"), value));
    EXPECT_TRUE(value == u"&");
    EXPECT_FALSE(prefs.GetString(CString(u"After"), CString(u"z"), value));
}

TEST_F(XMLPrefsTest, DamagedFileKeepsEarlierKeysAndABackup) {
    const std::string damaged = "<PREFERENCES><S><a>1</a><b x='oops>2</b><c>3</c></S></PREFERENCES>";
    WriteFile(damaged);
    {
        XMLPrefs prefs;
        CString value;
        EXPECT_TRUE(prefs.GetString(CString(u"S"), CString(u"a"), value));
        EXPECT_FALSE(prefs.GetString(CString(u"S"), CString(u"c"), value));
        prefs.SetInteger(CString(u"S"), CString(u"d"), 4);
    }
    EXPECT_EQ(m_folder.Read("Orvex KT5.5 Preferences.bak"), damaged);
    EXPECT_NE(File().find("<d>4</d>"), std::string::npos);

    WriteFile("<NOT_PREFERENCES><S><a>1</a></S></NOT_PREFERENCES>");
    {
        XMLPrefs prefs;
        CString value;
        EXPECT_FALSE(prefs.GetString(CString(u"S"), CString(u"a"), value));
        prefs.SetInteger(CString(u"S"), CString(u"d"), 4);
    }
    EXPECT_EQ(m_folder.Read("Orvex KT5.5 Preferences.bak"),
              "<NOT_PREFERENCES><S><a>1</a></S></NOT_PREFERENCES>");
}

TEST_F(XMLPrefsTest, UnreadableNamesAreMadeSafeAndOthersReadBack) {
    {
        XMLPrefs prefs;
        prefs.SetKey(Settings, CString(u"a>b"), CString(u"1"));
        prefs.SetKey(Settings, CString(u"dir/"), CString(u"2"));
        prefs.SetKey(Settings, CString(u"tab\there"), CString(u"3"));
        prefs.SetKey(Settings, CString(u"z"), CString(u"4"));
        prefs.SetString(Settings, CString(u"x"), CString(u"5"));
    }
    XMLPrefs prefs;
    CString value;
    for (const char16_t* name : {u"a_b", u"dir_", u"tab_here", u"z", u"x"})
        EXPECT_TRUE(prefs.GetString(Settings, CString(name), value));
}

TEST_F(XMLPrefsTest, EveryNameThatIsSetIsFoundAfterARestart) {
    const char16_t* const names[] = {u"x>y", u"k/",   u"tab\there", u"line\nfeed", u"p&amp;q", u"a&b",
                                     u"!--", u"?xml", u"/Settings", u"<a",         u"A B\\C",  u"plain"};
    {
        XMLPrefs prefs;
        for (int i = 0; i < int(std::size(names)); ++i) {
            CString value;
            value.Format(u"%d", i);
            ASSERT_TRUE(prefs.SetString(Settings, CString(names[i]), value));
            ASSERT_TRUE(prefs.SetString(CString(names[i]), CString(u"k"), value));
        }
    }
    XMLPrefs prefs;
    for (int i = 0; i < int(std::size(names)); ++i) {
        SCOPED_TRACE(i);
        CString expected;
        expected.Format(u"%d", i);
        CString value;
        EXPECT_TRUE(prefs.GetString(Settings, CString(names[i]), value) && value == expected);
        EXPECT_TRUE(prefs.GetString(CString(names[i]), CString(u"k"), value) && value == expected);
    }
}

TEST_F(XMLPrefsTest, FailedWriteKeepsTheOldFile) {
    WriteFile("<PREFERENCES><S><a>1</a></S></PREFERENCES>");
    const std::string before = File();
    {
        XMLPrefs prefs;
        prefs.SetInteger(CString(u"S"), CString(u"a"), 2);
        chmod(m_folder.Path().c_str(), 0500); // the new file cannot be made beside the old one
    }
    chmod(m_folder.Path().c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_EQ(File(), before);
    }
}

TEST_F(XMLPrefsTest, ResetDeletesTheFileAndForgets) {
    {
        XMLPrefs prefs;
        prefs.SetString(Settings, CString(u"k"), CString(u"v"));
    }
    ASSERT_TRUE(Exists("Orvex KT5.5 Preferences"));
    {
        XMLPrefs prefs;
        prefs.SetString(Settings, CString(u"k2"), CString(u"v"));
        prefs.Reset();
        EXPECT_FALSE(Exists("Orvex KT5.5 Preferences"));
        CString value;
        EXPECT_FALSE(prefs.GetString(Settings, CString(u"k"), value));
    }
    EXPECT_EQ(
        File(),
        std::string("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<PREFERENCES>Pelmora Orvex\r"
                    "</PREFERENCES>\r\0",
                    85));
}

TEST_F(XMLPrefsTest, CorruptFilesGiveDefaultsWithoutCrashing) {
    const std::string corrupt[] = {std::string("\xFF\xFE<\0P", 5),
                                   "<PREFERENCES><S><a>1",
                                   "<PREFERENCES",
                                   std::string("\0\0\0\0", 4),
                                   "\xEF\xBB\xBF",
                                   "<PREFERENCES><S><a>&#xFFFFFFFF;</a></S>",
                                   "<!-- <PREFERENCES>"};
    for (const std::string& contents : corrupt) {
        SCOPED_TRACE(contents);
        WriteFile(contents);
        XMLPrefs prefs;
        CString value;
        // Only the complete key is found, and a reference to no character stays the text it is.
        const bool complete = contents.find("</a>") != std::string::npos;
        EXPECT_EQ(prefs.GetString(CString(u"S"), CString(u"a"), value), complete);
        EXPECT_TRUE(value == (complete ? u"&#xFFFFFFFF;" : u""));
    }
}

} // namespace

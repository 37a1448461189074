#include "framework/application/COrvexHelp.h"
#include "imported/services/VeyraHelpClient.h"
#include "utility/strings/CUTFConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

TEST(COrvexHelp, RequestsReachTheHelpClientAfterItsInitialisation) {
    VeyraHelpClientLog().clear();
    COrvexHelp help;
    ASSERT_EQ(VeyraHelpClientLog().size(), 1u);
    EXPECT_EQ(VeyraHelpClientLog()[0].rfind("init Orvex_KT5.5 ", 0), 0u);

    EXPECT_TRUE(help.LaunchHelp(10ul));
    EXPECT_TRUE(help.LaunchHelp(CString("Quillscript/Array")));
    EXPECT_TRUE(help.SearchHelp(CString("gotoAndPlay")));
    ASSERT_EQ(VeyraHelpClientLog().size(), 4u);
    EXPECT_EQ(VeyraHelpClientLog()[1], "page x2000a");
    EXPECT_EQ(VeyraHelpClientLog()[2], "page Quillscript/Array");
    EXPECT_EQ(VeyraHelpClientLog()[3].substr(VeyraHelpClientLog()[3].size() - 11), "gotoAndPlay");
}

TEST(COrvexHelp, PathToURLEscapesAndMarksFolders) {
    struct Case {
        const char* path;
        const char* url;
        bool made;
    };
    const Case cases[] = {
        {"/Help/My Pages,1/", "file:///Help/My%20Pages%2C1/", true},
        {"/Help/index.html", "file:///Help/index.html", true},
        {"/caf\xc3\xa9#1.html", "file:///caf%C3%A9%231.html", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        CString path;
        UTF8ToCString(path, c.path);
        EXPECT_EQ(COrvexHelp::PathToURL(path), c.made ? TRUE : FALSE) << c.path;
        EXPECT_EQ(Narrow(path), c.url);
    }
}

} // namespace

#include "../framework/TempFolder.h"

#include "framework/exceptions/CException.h"
#include "utility/files/ZadozuUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(FileKindTest, ExtensionsAndCodes) {
    TempFolder tmp;
    tmp.Write("noext", "data");
    EXPECT_TRUE(ZadozuUtilities::IsOxaFile(CString("/x/doc.OXA")));
    EXPECT_FALSE(ZadozuUtilities::IsOxaFile(tmp.Text("noext")));
    ASSERT_TRUE(ZadozuUtilities::SetFileTypeAndCreator(tmp.Text("noext"), 0x544D4120, 0x514F5832));
    EXPECT_TRUE(ZadozuUtilities::IsOxaFile(tmp.Text("noext")));
    EXPECT_TRUE(ZadozuUtilities::IsOxlFile(CString("/a/b.Oxl")));
    EXPECT_FALSE(ZadozuUtilities::IsOxlFile(CString("/a/b.oxlx")));
    EXPECT_TRUE(ZadozuUtilities::IsFxgFile(CString("shape.FXG")));
    EXPECT_TRUE(ZadozuUtilities::IsJsoxFile(CString("/cmd/Run.jsox")));
    EXPECT_FALSE(ZadozuUtilities::IsJsoxFile(CString("/cmd/Run.js")));
}

TEST(FileKindTest, ZipContainerNeedsTwoMagicBytes) {
    TempFolder tmp;
    const struct {
        const char* name;
        std::string contents;
        bool zip;
    } cases[] = {{"empty", "", false}, {"one", "P", false}, {"pk", "PK", true}, {"text", "PLAIN", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tmp.Write(c.name, c.contents);
        EXPECT_EQ(ZadozuUtilities::IsAZipContainer(tmp.Text(c.name)), c.zip);
    }
    EXPECT_THROW(
        {
            try {
                ZadozuUtilities::IsAZipContainer(tmp.Text("missing"));
            } catch (CException* e) {
                e->Delete();
                throw std::runtime_error("file exception");
            }
        },
        std::runtime_error);
}

TEST(FileKindTest, NoPackageIsReadWithoutThePackageLibrary) {
    TempFolder tmp;
    tmp.Write("doc/DOMDocument.xml", "<DOMDocument version=\"2.1\"/>");
    tmp.Write("doc/doc.oxl", "marker");
    double version = 5;
    EXPECT_FALSE(ZadozuUtilities::GetFileOxlVersion(tmp.Text("doc/doc.oxl"), version, nullptr));
    EXPECT_DOUBLE_EQ(version, 0.0);
}

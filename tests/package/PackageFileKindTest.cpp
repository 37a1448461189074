#include "../framework/TempFolder.h"

#include "package/egret/EgretPackageServices.h"
#include "utility/files/ZadozuUtilities.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <string>
#include <vector>

namespace {

// A zip package holding the given files (none: an empty archive).
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, contents] : files) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(zip, contents.data(), unsigned(contents.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

std::string Document(const std::string& attributes) {
    return "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- saved -->\n<DOMDocument " + attributes +
           " width=\"550\">\n<timelines/></DOMDocument>\n";
}

class PackageFileKindTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterEgretPackageServices(); }
};

} // namespace

TEST_F(PackageFileKindTest, PackageVersions) {
    TempFolder tmp;
    const struct {
        const char* name;
        std::string document;
        double version;
    } cases[] = {
        {"v229.oxl", Document("version=\"2.29999\" creator=\"Saved &amp; made\""), 2.3},
        {"v15.oxl", Document("version='1.5'"), 1.5},
        {"bad.oxl", Document("version=\"abc\""), -1.0},
        {"empty.oxl", Document("version=\"\""), 1.0},
        {"missing.oxl", Document("width=\"1\""), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteZip(tmp.Path(c.name), {{"DOMDocument.xml", c.document}, {"LIBRARY/a.xml", "<a/>"}});
        double version = 0;
        CString creator;
        EXPECT_TRUE(ZadozuUtilities::GetFileOxlVersion(tmp.Text(c.name), version, &creator));
        EXPECT_DOUBLE_EQ(version, c.version);
    }
    double version = 0;
    CString creator;
    ASSERT_TRUE(ZadozuUtilities::GetFileOxlVersion(tmp.Text("v229.oxl"), version, &creator));
    EXPECT_TRUE(creator == CString("Saved & made"));

    WriteZip(tmp.Path("nothing.oxl"), {});
    EXPECT_TRUE(ZadozuUtilities::GetFileOxlVersion(tmp.Text("nothing.oxl"), version, nullptr));
    EXPECT_DOUBLE_EQ(version, 1.0);

    WriteZip(tmp.Path("v2.oxl"), {{"DOMDocument.xml", Document("version=\"2.0\"")}});
    EXPECT_FALSE(ZadozuUtilities::IsOxlVersion1File(tmp.Text("v2.oxl")));
    EXPECT_TRUE(ZadozuUtilities::IsOxlVersion1File(tmp.Text("v15.oxl")));
}

TEST_F(PackageFileKindTest, FolderPackagesAndBadInput) {
    TempFolder tmp;
    tmp.Write("doc/DOMDocument.xml", Document("version=\"2.1\""));
    tmp.Write("doc/doc.oxl", "marker");
    double version = 0;
    CString creator("old");
    ASSERT_TRUE(ZadozuUtilities::GetFileOxlVersion(tmp.Text("doc/doc.oxl"), version, &creator));
    EXPECT_DOUBLE_EQ(version, 2.1);
    EXPECT_TRUE(creator.IsEmpty());

    // Not a package in either form, or a binary document: false with 0.0.
    tmp.Write("plain/notes.txt", "text");
    tmp.Write("plain/old.oxa", "binary");
    for (const char* name : {"plain/notes.txt", "plain/old.oxa", "no/such/file.oxl"}) {
        SCOPED_TRACE(name);
        version = 5;
        EXPECT_FALSE(ZadozuUtilities::GetFileOxlVersion(tmp.Text(name), version, nullptr));
        EXPECT_DOUBLE_EQ(version, 0.0);
    }

    // Corrupt documents and archives give an answer and never a crash.
    const std::string corrupt[] = {"",
                                   "<",
                                   "<DOMDocument version=\"2",
                                   "<DOMDocument version=\"&bogus;\">",
                                   "<!-- unterminated",
                                   std::string(3000, '<'),
                                   "\x00\x01\x02"};
    int i = 0;
    for (const std::string& document : corrupt) {
        const std::string name = "corrupt" + std::to_string(i++) + ".oxl";
        WriteZip(tmp.Path(name), {{"DOMDocument.xml", document}});
        SCOPED_TRACE(name);
        EXPECT_TRUE(ZadozuUtilities::GetFileOxlVersion(tmp.Text(name), version, nullptr));
        EXPECT_DOUBLE_EQ(version, 0.0);
    }
    tmp.Write("truncated.oxl", "PK\x03\x04garbage that is not a zip");
    EXPECT_FALSE(ZadozuUtilities::GetFileOxlVersion(tmp.Text("truncated.oxl"), version, nullptr));
}

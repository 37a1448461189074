#include "PackageTestSupport.h"
#include "package/pkg/UCFPackagingUtils.h"
#include "utility/strings/CUTFConversion.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
CString S(const std::string& utf8) {
    CString out;
    UTF8ToCString(out, utf8.c_str());
    return out;
}

std::string U(const CString& text) {
    char* bytes = nullptr;
    CStringToUTF8(bytes, text);
    std::string out = bytes ? bytes : "";
    delete[] bytes;
    return out;
}

std::vector<std::string> Listing(const std::string& zip) {
    CStringArray list;
    EXPECT_TRUE(UCFPackagingUtils::GetPackageListing(S(zip), list));
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i) {
        names.push_back(U(list.GetAt(i)));
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(UCFPackagingUtilsTest, FolderPacksListsAndExtracts) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "src/a/deep");
    WriteAll(dir / "src/a/b.xml", "<b/>");
    WriteAll(dir / "src/a/deep/c.bin", std::string(10000, 'c'));
    WriteAll(dir / "src/top.txt", "top");
    ASSERT_TRUE(UCFPackagingUtils::CreatePackageFile(S(dir / "pkg.zip"), S(dir / "src")));
    EXPECT_EQ(Listing(dir / "pkg.zip"),
              (std::vector<std::string>{"a/b.xml", "a/deep/c.bin", "mimetype", "top.txt"}));
    EXPECT_EQ(std::system(("unzip -tq " + dir / "pkg.zip" + " >/dev/null 2>&1").c_str()), 0);

    ASSERT_TRUE(UCFPackagingUtils::ExtractPackageFile(S(dir / "pkg.zip"), S(dir / "out")));
    EXPECT_EQ(ReadAll(dir / "out/a/deep/c.bin"), std::string(10000, 'c'));
    EXPECT_EQ(ReadAll(dir / "out/mimetype"), "application/vnd.veyra.oxl");

    CString text;
    EXPECT_TRUE(UCFPackagingUtils::ExtractFileFromPackageToString(S(dir / "pkg.zip"), S("a/b.xml"), text));
    EXPECT_EQ(U(text), "<b/>");
    EXPECT_FALSE(UCFPackagingUtils::ExtractFileFromPackageToString(S(dir / "pkg.zip"), S("none"), text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(UCFPackagingUtils::ExtractSingleFileFromPackage(S(dir / "pkg.zip"), S("top.txt"),
                                                                S(dir / "one.txt")));
    EXPECT_EQ(ReadAll(dir / "one.txt"), "top");

    std::filesystem::create_directories(dir / "empty");
    EXPECT_FALSE(UCFPackagingUtils::CreatePackageFile(S(dir / "e.zip"), S(dir / "empty")));
    EXPECT_FALSE(UCFPackagingUtils::CreatePackageFile(S(dir / "e.zip"), S(dir / "src/top.txt")));
    EXPECT_FALSE(
        UCFPackagingUtils::CreatePackageFile(S(dir / "e.zip"), S(dir / "src/" + std::string(1100, 'x'))));
    EXPECT_FALSE(std::filesystem::exists(dir / "e.zip"));
}

// A failed packing publishes nothing: the file at the path, if any, stays as it was.
TEST(UCFPackagingUtilsTest, FailedCreateLeavesThePreviousFileAlone) {
    ScratchDir dir;
    WriteAll(dir / "one", "1");
    CStringArray sources, names, none;
    sources.SetAtGrow(0, S(dir / "one"));
    EXPECT_FALSE(UCFPackagingUtils::createUCFPackage(S(dir / "p.zip"), sources, names));
    EXPECT_FALSE(UCFPackagingUtils::createUCFPackage(S(dir / "p.zip"), none, none));
    EXPECT_FALSE(std::filesystem::exists(dir / "p.zip"));

    names.SetAtGrow(0, S("/one"));
    ASSERT_TRUE(UCFPackagingUtils::createUCFPackage(S(dir / "p.zip"), sources, names));
    const std::string before = ReadAll(dir / "p.zip");
    sources.SetAtGrow(1, S(dir / "missing"));
    names.SetAtGrow(1, S("two"));
    EXPECT_FALSE(UCFPackagingUtils::createUCFPackage(S(dir / "p.zip"), sources, names));
    EXPECT_FALSE(UCFPackagingUtils::createUCFPackage(S(dir / "p.zip"), none, none));
    EXPECT_EQ(ReadAll(dir / "p.zip"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Extraction replaces a longer file at the target whole, leaving no stale tail.
TEST(UCFPackagingUtilsTest, ExtractionTruncatesALongerExistingFile) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "src");
    WriteAll(dir / "src/a.txt", "short");
    ASSERT_TRUE(UCFPackagingUtils::CreatePackageFile(S(dir / "p.zip"), S(dir / "src")));
    std::filesystem::create_directories(dir / "out");
    WriteAll(dir / "out/a.txt", std::string(1000, 'L'));
    WriteAll(dir / "single.txt", std::string(1000, 'L'));
    EXPECT_TRUE(UCFPackagingUtils::extractUCFPackage(S(dir / "p.zip"), S(dir / "out")));
    EXPECT_TRUE(
        UCFPackagingUtils::ExtractSingleFileFromPackage(S(dir / "p.zip"), S("a.txt"), S(dir / "single.txt")));
    EXPECT_EQ(ReadAll(dir / "out/a.txt"), "short");
    EXPECT_EQ(ReadAll(dir / "single.txt"), "short");
}

TEST(UCFPackagingUtilsTest, EntriesThatWouldLeaveTheDestinationAreRefused) {
    ScratchDir dir;
    ASSERT_EQ(RunPython("import zipfile,warnings\n"
                        "warnings.simplefilter(\"ignore\")\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "evil.zip" +
                        "\",\"w\")\n"
                        "z.writestr(\"mimetype\",\"x\")\n"
                        "z.writestr(\"x#/../../o.txt\",\"escaped\")\n"
                        "z.writestr(\"ok.txt\",\"fine\\x00tail\")\n"
                        "z.close()"),
              0);
    std::filesystem::create_directories(dir / "deep/dest");
    EXPECT_TRUE(UCFPackagingUtils::extractUCFPackage(S(dir / "evil.zip"), S(dir / "deep/dest")));
    EXPECT_FALSE(std::filesystem::exists(dir / "o.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "deep/o.txt"));
    EXPECT_EQ(ReadAll(dir / "deep/dest/o.txt"), "escaped");
    EXPECT_EQ(ReadAll(dir / "deep/dest/ok.txt"), std::string("fine\0tail", 9));

    CString text;
    EXPECT_TRUE(UCFPackagingUtils::ExtractFileFromPackageToString(S(dir / "evil.zip"), S("ok.txt"), text));
    EXPECT_EQ(U(text), "fine");
}

TEST(UCFPackagingUtilsTest, DamagedEntryFailsAndLeavesNoPartialFile) {
    ScratchDir dir;
    WriteAll(dir / "big", std::string(50000, 'z'));
    CStringArray sources, names;
    sources.SetAtGrow(0, S(dir / "big"));
    names.SetAtGrow(0, S("big"));
    ASSERT_TRUE(UCFPackagingUtils::createUCFPackage(S(dir / "p.zip"), sources, names));
    std::string zip = ReadAll(dir / "p.zip");
    const auto* p = reinterpret_cast<const unsigned char*>(zip.data()) + zip.size() - 22;
    size_t central = p[16] | (p[17] << 8) | (p[18] << 16) | (static_cast<size_t>(p[19]) << 24);
    central += 46 + 8; // past "mimetype"
    ASSERT_EQ(zip.substr(central + 46, 3), "big");
    zip[central + 16] ^= 0x5A; // the CRC-32
    WriteAll(dir / "p.zip", zip);
    EXPECT_FALSE(
        UCFPackagingUtils::ExtractSingleFileFromPackage(S(dir / "p.zip"), S("big"), S(dir / "big.out")));
    EXPECT_FALSE(std::filesystem::exists(dir / "big.out"));
    EXPECT_FALSE(UCFPackagingUtils::extractUCFPackage(S(dir / "p.zip"), S(dir / "x")));
    EXPECT_FALSE(std::filesystem::exists(dir / "x/big"));
}

TEST(UCFPackagingUtilsTest, ReadXMLFileHonoursByteOrderMarks) {
    ScratchDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"plain", "<a>\xC3\xA9</a>"},
        {"utf8 mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>"},
        {"utf16le", std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18)},
        {"utf16be", std::string("\xFE\xFF\0<\0a\0>\0\xE9\0<\0/\0a\0>", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(dir / "f.xml", c.bytes);
        CString text;
        EXPECT_TRUE(UCFPackagingUtils::ReadXMLFile(S(dir / "f.xml"), text));
        EXPECT_EQ(U(text), "<a>\xC3\xA9</a>");
    }
    WriteAll(dir / "empty.xml", "");
    CString text;
    EXPECT_TRUE(UCFPackagingUtils::ReadXMLFile(S(dir / "empty.xml"), text));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(UCFPackagingUtils::ReadXMLFile(S(dir / "none.xml"), text));
}

// A failure tells the caller which file and why, with the package error's code; the contained
// exception is reported on the standard error only when the caller does not take the failure.
TEST(UCFPackagingUtilsTest, FailuresNameTheFileAndTheCause) {
    ScratchDir dir;
    WriteAll(dir / "junk.zip", std::string(100, 'j'));
    std::filesystem::create_directories(dir / "src");
    WriteAll(dir / "src/a.txt", "a");
    ASSERT_TRUE(UCFPackagingUtils::CreatePackageFile(S(dir / "p.zip"), S(dir / "src")));
    const struct {
        const char* name;
        std::string package;
        std::string entry;
        int code;
        const char* reason;
    } cases[] = {
        {"missing package", dir / "none.zip", "a.txt", pkg::PkgErrUnknown, "No such file or directory"},
        {"not a zip", dir / "junk.zip", "a.txt", pkg::PkgErrNotAPackage, "Not a Valid Package"},
        {"folder", dir.path(), "a.txt", pkg::PkgErrUnknown, "is a folder"},
        {"missing entry", dir / "p.zip", "b.txt", pkg::PkgErrEntryNotFound, "Entry not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UCFPackagingUtils::PackageFailure failure;
        CString text;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(
            UCFPackagingUtils::ExtractFileFromPackageToString(S(c.package), S(c.entry), text, &failure));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.file, c.package);
        EXPECT_NE(failure.reason.find(c.reason), std::string::npos) << failure.reason;
        EXPECT_EQ(log, "");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(UCFPackagingUtils::ExtractFileFromPackageToString(S(c.package), S(c.entry), text));
        const std::string untaken = testing::internal::GetCapturedStderr();
        EXPECT_NE(untaken.find(c.package), std::string::npos) << untaken;
        EXPECT_NE(untaken.find(failure.reason), std::string::npos) << untaken;
    }
    UCFPackagingUtils::PackageFailure failure;
    EXPECT_FALSE(UCFPackagingUtils::CreatePackageFile(S(dir / "e.zip"), S(dir / "none"), &failure));
    EXPECT_EQ(failure.file, dir / "none/");
    EXPECT_EQ(failure.reason, "is not a folder");
}

// FIFOs are refused wherever a regular file is expected, instead of blocking on them.
TEST(UCFPackagingUtilsTest, SpecialFilesAreRefusedWithoutBlocking) {
    ScratchDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    CStringArray list;
    UCFPackagingUtils::PackageFailure failure;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(UCFPackagingUtils::GetPackageListing(S(dir / "fifo"), list, &failure));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(failure.reason, "is not a regular file");

    std::filesystem::create_directories(dir / "src");
    WriteAll(dir / "src/a.txt", "a");
    ASSERT_EQ(mkfifo((dir / "src/pipe").c_str(), 0600), 0);
    EXPECT_FALSE(UCFPackagingUtils::CreatePackageFile(S(dir / "p.zip"), S(dir / "src"), &failure));
    EXPECT_EQ(failure.file, dir / "src/pipe");
    EXPECT_EQ(failure.reason, "is not a regular file");
    EXPECT_FALSE(std::filesystem::exists(dir / "p.zip"));

    CString text;
    EXPECT_FALSE(UCFPackagingUtils::ReadXMLFile(S(dir / "fifo"), text));
    EXPECT_FALSE(UCFPackagingUtils::ReadXMLFile(S(dir / "src"), text));
    EXPECT_TRUE(text.IsEmpty());
}

// Packing follows symbolic links only while they stay inside the folder.
TEST(UCFPackagingUtilsTest, LinksOutOfThePackedFolderAreRefused) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "src/sub");
    std::filesystem::create_directories(dir / "outside");
    WriteAll(dir / "secret", "secret");
    WriteAll(dir / "outside/o.txt", "o");
    WriteAll(dir / "src/sub/a.txt", "a");
    std::filesystem::create_symlink("sub/a.txt", dir / "src/inner");
    ASSERT_TRUE(UCFPackagingUtils::CreatePackageFile(S(dir / "in.zip"), S(dir / "src")));
    EXPECT_EQ(Listing(dir / "in.zip"), (std::vector<std::string>{"inner", "mimetype", "sub/a.txt"}));

    for (const char* link : {"../../secret", "../../outside"}) {
        SCOPED_TRACE(link);
        std::filesystem::create_symlink(link, dir / "src/sub/leak");
        UCFPackagingUtils::PackageFailure failure;
        EXPECT_FALSE(UCFPackagingUtils::CreatePackageFile(S(dir / "out.zip"), S(dir / "src"), &failure));
        EXPECT_EQ(failure.reason, "is a symbolic link that leads out of the folder");
        EXPECT_EQ(failure.file.rfind(dir / "src/sub/leak", 0), 0u) << failure.file;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.zip"));
        std::filesystem::remove(dir / "src/sub/leak");
    }
}

// Links to folders inside the packed folder, back up the tree included, do not pack a folder
// twice or make the walk go round: each folder is packed once, under its own path.
TEST(UCFPackagingUtilsTest, FolderLinksInsideThePackedFolderPackEachFolderOnce) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "src/sub");
    WriteAll(dir / "src/a.txt", "a");
    WriteAll(dir / "src/sub/b.txt", "b");
    std::filesystem::create_directory_symlink(".", dir / "src/self");
    std::filesystem::create_directory_symlink("..", dir / "src/sub/up");
    std::filesystem::create_directory_symlink("../sub", dir / "src/sub/again");
    std::filesystem::create_directory_symlink("sub", dir / "src/twin");
    UCFPackagingUtils::PackageFailure failure;
    ASSERT_TRUE(UCFPackagingUtils::CreatePackageFile(S(dir / "p.zip"), S(dir / "src"), &failure))
        << failure.file << ": " << failure.reason;
    EXPECT_EQ(Listing(dir / "p.zip"), (std::vector<std::string>{"a.txt", "mimetype", "sub/b.txt"}));
}

// A symbolic link already in the destination, named like an entry or like one of its folders,
// is never a way through, wherever it points: the entry is refused, nothing is written outside
// the destination or through the link, and the link itself stays.
TEST(UCFPackagingUtilsTest, ExtractionNeverWritesThroughALinkInTheDestination) {
    ScratchDir dir;
    ASSERT_EQ(RunPython("import zipfile\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "p.zip" +
                        "\",\"w\")\n"
                        "z.writestr(\"mimetype\",\"x\")\n"
                        "z.writestr(\"a.txt\",\"new a\")\n"
                        "z.writestr(\"sub/deeper/c.txt\",\"new c\")\n"
                        "z.close()"),
              0);
    const struct {
        const char* link;   // below the destination
        const char* points; // relative to the link
        const char* made;   // real folders below the destination
    } cases[] = {
        {"a.txt", "../outside/a.txt", ""}, {"a.txt", "../outside/missing.txt", ""},
        {"sub", "../outside", ""},         {"sub/deeper", "../../outside", "sub"},
        {"sub", "inside", "inside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.points);
        std::filesystem::remove_all(dir / "dest");
        std::filesystem::remove_all(dir / "outside");
        std::filesystem::create_directories(dir / "outside");
        WriteAll(dir / "outside/a.txt", "keep");
        const std::string link = dir / (std::string("dest/") + c.link);
        std::filesystem::create_directories(dir / (std::string("dest/") + c.made));
        std::filesystem::create_symlink(c.points, link);
        UCFPackagingUtils::PackageFailure failure;
        EXPECT_FALSE(UCFPackagingUtils::ExtractPackageFile(S(dir / "p.zip"), S(dir / "dest"), &failure));
        EXPECT_EQ(failure.file, link);
        EXPECT_EQ(failure.reason, "is a symbolic link");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(ReadAll(dir / "outside/a.txt"), "keep");
        EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(dir / "outside"), {}), 1);
        EXPECT_FALSE(std::filesystem::exists(dir / "dest/inside/deeper"));
    }
    // Without the links the same package extracts.
    std::filesystem::remove_all(dir / "dest");
    ASSERT_TRUE(UCFPackagingUtils::ExtractPackageFile(S(dir / "p.zip"), S(dir / "dest")));
    EXPECT_EQ(ReadAll(dir / "dest/a.txt"), "new a");
    EXPECT_EQ(ReadAll(dir / "dest/sub/deeper/c.txt"), "new c");
}

// A size limit stops an extraction that would write more, and the failed extraction leaves
// nothing it created behind; files that were there before stay.
TEST(UCFPackagingUtilsTest, SizeLimitRefusesAndFailedExtractionCleansUp) {
    ScratchDir dir;
    ASSERT_EQ(RunPython("import zipfile\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "bomb.zip" +
                        "\",\"w\",zipfile.ZIP_DEFLATED)\n"
                        "z.writestr(\"mimetype\",\"x\")\n"
                        "z.writestr(\"a/b/small.txt\",\"small\")\n"
                        "z.writestr(\"c/d/zeros\",bytes(3000000))\n"
                        "z.close()"),
              0);
    std::filesystem::create_directories(dir / "dest/a");
    WriteAll(dir / "dest/keep", "keep");
    const uint64_t limit = 1000000;
    UCFPackagingUtils::PackageFailure failure;
    EXPECT_FALSE(
        UCFPackagingUtils::ExtractPackageFile(S(dir / "bomb.zip"), S(dir / "dest"), &failure, limit));
    EXPECT_EQ(failure.file, dir / "bomb.zip");
    EXPECT_NE(failure.reason.find("size limit of 1000000 bytes"), std::string::npos) << failure.reason;
    std::vector<std::string> left;
    for (const auto& item : std::filesystem::recursive_directory_iterator(dir / "dest")) {
        left.push_back(item.path().string().substr((dir / "dest/").size()));
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a", "keep"}));

    CString text;
    EXPECT_FALSE(UCFPackagingUtils::ExtractFileFromPackageToString(S(dir / "bomb.zip"), S("c/d/zeros"), text,
                                                                   &failure, limit));
    EXPECT_NE(failure.reason.find("size limit"), std::string::npos);
    EXPECT_FALSE(UCFPackagingUtils::ExtractSingleFileFromPackage(S(dir / "bomb.zip"), S("c/d/zeros"),
                                                                 S(dir / "z"), &failure, limit));
    EXPECT_FALSE(std::filesystem::exists(dir / "z"));
    EXPECT_TRUE(
        UCFPackagingUtils::ExtractPackageFile(S(dir / "bomb.zip"), S(dir / "dest"), &failure, 3000006));
    EXPECT_EQ(std::filesystem::file_size(dir / "dest/c/d/zeros"), 3000000u);
}

// An entry whose folders cannot all be made (a name deeper than the system allows) fails the
// extraction, and the folders it did make are gone afterwards.
TEST(UCFPackagingUtilsTest, TooDeepNameLeavesNoFolders) {
    ScratchDir dir;
    std::string deep;
    for (int i = 0; i < 3000; ++i) {
        deep += "d/";
    }
    ASSERT_EQ(RunPython("import zipfile\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "deep.zip" +
                        "\",\"w\")\n"
                        "z.writestr(\"ok.txt\",\"ok\")\n"
                        "z.writestr(\"" +
                        deep +
                        "f.txt\",\"deep\")\n"
                        "z.close()"),
              0);
    std::filesystem::create_directories(dir / "dest");
    UCFPackagingUtils::PackageFailure failure;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(UCFPackagingUtils::ExtractPackageFile(S(dir / "deep.zip"), S(dir / "dest"), &failure));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(failure.reason, "cannot make the folder: File name too long");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "dest"));
}

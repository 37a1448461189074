#include "../framework/TempFolder.h"

#include "framework/archive/Win32File.h"
#include "imported/kpa/CFirstRunFileCache.h"
#include "platform/toolbox/files/Files.h"
#include "utility/files/ZadozuUtilities.h"
#include "utility/strings/FStringBuffer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += char(text[i]);
    return out;
}

void SetModified(const std::string& path, time_t seconds) {
    fs::last_write_time(path,
                        fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(seconds)));
}

} // namespace

TEST(FileOpsTest, ExistenceLocksAndDeletion) {
    TempFolder tmp;
    tmp.Write("a.txt", "x");
    const CString file = tmp.Text("a.txt");
    EXPECT_TRUE(ZadozuUtilities::FileExists(file));
    EXPECT_TRUE(FileExist(file));
    EXPECT_FALSE(ZadozuUtilities::FileExists(tmp.Text("missing")));
    EXPECT_FALSE(FileExist(nullptr));
    EXPECT_TRUE(ZadozuUtilities::IsFolder(tmp.Text() + CString("/")));
    EXPECT_FALSE(ZadozuUtilities::IsFolder(file));

    FSRef ref;
    ASSERT_TRUE(CFile::MakeFSRef(file, &ref));
    ASSERT_EQ(CFile::LockFile(ref), noErr);
    EXPECT_TRUE(ZadozuUtilities::IsFileLocked(file));
    EXPECT_FALSE(ZadozuUtilities::FileDelete(file, false));
    EXPECT_TRUE(ZadozuUtilities::FileExists(file));
    EXPECT_TRUE(ZadozuUtilities::FileDelete(file, true));
    EXPECT_FALSE(ZadozuUtilities::FileExists(file));
    EXPECT_FALSE(ZadozuUtilities::FileDelete(CString(), true));
    EXPECT_FALSE(ZadozuUtilities::FileDelete(tmp.Text("missing"), false));
}

TEST(FileOpsTest, TimesCodesAndCopy) {
    TempFolder tmp;
    tmp.Write("src.bin", "hello");
    SetModified(tmp.Path("src.bin"), 1000000000);
    ASSERT_TRUE(ZadozuUtilities::SetFileTypeAndCreator(tmp.Text("src.bin"), 0x54455854, 0x514F5870));
    ASSERT_TRUE(ZadozuUtilities::SetFileTypeAndCreator(tmp.Text("src.bin"), 0, 0x41424344)); // type kept
    OSType type = 0;
    OSType creator = 0;
    ASSERT_TRUE(ZadozuUtilities::GetFileTypeAndCreator(tmp.Text("src.bin"), &type, &creator));
    EXPECT_EQ(type, 0x54455854u);
    EXPECT_EQ(creator, 0x41424344u);
    EXPECT_FALSE(ZadozuUtilities::GetFileTypeAndCreator(tmp.Text("missing"), &type, &creator));

    FStringBuffer log;
    ASSERT_TRUE(ZadozuUtilities::CopyFile(tmp.Text("src.bin"), tmp.Text("dst.bin"), &log));
    EXPECT_EQ(Narrow(log.ToString()), "[copy]\r\n" + tmp.Path("dst.bin") + "\r\n");
    EXPECT_EQ(tmp.Read("dst.bin"), "hello");
    FILETIME written{};
    FILETIME source{};
    uint64_t size = 0;
    ASSERT_TRUE(GetFileTimeFromPath(tmp.Text("dst.bin"), nullptr, nullptr, &written, &size));
    ASSERT_TRUE(GetFileTimeFromPath(tmp.Text("src.bin"), nullptr, nullptr, &source, nullptr));
    EXPECT_EQ(CompareFileTime(&written, &source), 0);
    EXPECT_EQ(size, 5u);
    EXPECT_FALSE(GetFileTimeFromPath(tmp.Text("missing"), nullptr, nullptr, &written, nullptr));
    EXPECT_FALSE(ZadozuUtilities::CopyFile(static_cast<const unsigned short*>(nullptr),
                                           tmp.Text("x").GetAsUniCharStr(), nullptr));

    tmp.Write("newer.bin", "n");
    SetModified(tmp.Path("newer.bin"), 1100000000);
    EXPECT_TRUE(ZadozuUtilities::IsFileNewer(tmp.Text("newer.bin"), tmp.Text("src.bin")));
    EXPECT_FALSE(ZadozuUtilities::IsFileNewer(tmp.Text("src.bin"), tmp.Text("newer.bin")));
    EXPECT_TRUE(ZadozuUtilities::IsFileNewer(tmp.Text("src.bin"), tmp.Text("missing")));
}

TEST(FileOpsTest, CopyDeepFlags) {
    TempFolder tmp;
    tmp.Write("src/keep.txt", "new");
    tmp.Write("src/old.txt", "source old");
    tmp.Write("src/.DS_Store", "finder");
    tmp.Write("src/sub/inner.txt", "inner");
    tmp.Write("dst/keep.txt", "existing");
    tmp.Write("dst/old.txt", "dest newer");
    SetModified(tmp.Path("src/keep.txt"), 1100000000);
    SetModified(tmp.Path("dst/keep.txt"), 1000000000);
    SetModified(tmp.Path("src/old.txt"), 1000000000);
    SetModified(tmp.Path("dst/old.txt"), 1100000000);
    const CString src = tmp.Text("src") + CString("/");
    const CString dst = tmp.Text("dst") + CString("/");

    // Without only-newer nor delete-existing, existing files stay and folders are skipped.
    ZadozuUtilities::CopyDeep(src, dst, false, false, false, false, false, nullptr, nullptr);
    EXPECT_EQ(tmp.Read("dst/keep.txt"), "existing");
    EXPECT_FALSE(fs::exists(tmp.Path("dst/sub")));
    EXPECT_FALSE(fs::exists(tmp.Path("dst/.DS_Store")));

    FStringBuffer log;
    CFirstRunFileCache cache;
    ZadozuUtilities::CopyDeep(src, dst, false, true, true, false, false, &log, &cache);
    EXPECT_EQ(tmp.Read("dst/keep.txt"), "new");
    EXPECT_EQ(tmp.Read("dst/old.txt"), "dest newer");
    EXPECT_EQ(tmp.Read("dst/sub/inner.txt"), "inner");
    EXPECT_FALSE(fs::exists(tmp.Path("dst/.DS_Store")));
    const std::string text = Narrow(log.ToString());
    EXPECT_NE(text.find("[copy]\r\n" + tmp.Path("dst/keep.txt") + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("[create dir]\r\n" + tmp.Path("dst/sub") + "\r\n"), std::string::npos);
    EXPECT_EQ(text.find("old.txt"), std::string::npos);
    uint64_t when = 0;
    EXPECT_TRUE(cache.Lookup(
        std::u16string(u"") + reinterpret_cast<const char16_t*>((dst + CString("old.txt")).GetAsUniCharStr()),
        &when));
    EXPECT_EQ(cache.GetCount(), 3u);

    ZadozuUtilities::CopyDeep(src, dst, true, false, false, false, false, nullptr, nullptr);
    EXPECT_EQ(tmp.Read("dst/old.txt"), "source old");
}

TEST(FileOpsTest, DeepOperationsNeverFollowLinksOutOfTheTree) {
    TempFolder tmp;
    tmp.Write("outside/precious.txt", "keep me");
    tmp.Write("tree/a.txt", "a");
    tmp.Write("tree/sub/b.txt", "b");
    ASSERT_EQ(symlink(tmp.Path("outside").c_str(), tmp.Path("tree/link").c_str()), 0);
    ASSERT_EQ(symlink(tmp.Path("outside/precious.txt").c_str(), tmp.Path("tree/sub/filelink").c_str()), 0);

    ZadozuUtilities::CopyDeep(tmp.Text("tree") + CString("/"), tmp.Text("copy") + CString("/"), false, true,
                              false, false, false, nullptr, nullptr);
    // The copy does not exist as a folder yet, so nothing is copied into it...
    EXPECT_FALSE(fs::exists(tmp.Path("copy")));
    fs::create_directory(tmp.Path("copy"));
    ZadozuUtilities::CopyDeep(tmp.Text("tree") + CString("/"), tmp.Text("copy") + CString("/"), false, true,
                              false, false, false, nullptr, nullptr);
    // ...and links are copied as links, never as the trees they point to.
    EXPECT_TRUE(fs::is_symlink(tmp.Path("copy/link")));
    EXPECT_TRUE(fs::is_symlink(tmp.Path("copy/sub/filelink")));
    EXPECT_EQ(tmp.Read("copy/sub/b.txt"), "b");

    CStringArray listing;
    ZadozuUtilities::GetDirectoryContents(tmp.Text("tree"), listing, true);
    for (int i = 0; i < listing.GetSize(); ++i)
        EXPECT_EQ(Narrow(listing[i]).find("precious"), std::string::npos) << Narrow(listing[i]);

    FStringBuffer log;
    ZadozuUtilities::DeleteDeep(tmp.Text("tree"), &log);
    EXPECT_FALSE(fs::exists(tmp.Path("tree")));
    EXPECT_EQ(tmp.Read("outside/precious.txt"), "keep me");
    EXPECT_NE(Narrow(log.ToString()).find("[delete dir]\r\nsub\r\n"), std::string::npos);
    EXPECT_NE(Narrow(log.ToString()).find("[delete file]\r\nlink\r\n"), std::string::npos);

    // A link given as the tree itself goes, its target stays.
    ZadozuUtilities::DeleteDeep(tmp.Text("copy/link"), nullptr);
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.Path("copy/link"))));
    EXPECT_EQ(tmp.Read("outside/precious.txt"), "keep me");
    ZadozuUtilities::DeleteDeep(CString(), nullptr);
}

TEST(FileOpsTest, LinksInTheDestinationAreItemsNeverAWayThrough) {
    struct Case {
        const char* name;
        bool deleteExisting;
        bool onlyNewer;
        bool complete;      // nothing was reported as not copied
        bool linksReplaced; // the links in the destination gave way to the copied items
    } cases[] = {
        {"delete existing", true, false, true, true},
        {"only newer", false, true, false, true},
        {"neither", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        tmp.Write("outside/f", "precious");
        tmp.Write("outside/file", "precious file");
        tmp.Write("src/sub/f", "copied");
        tmp.Write("src/file", "copied file");
        fs::create_directory(tmp.Path("dst"));
        ASSERT_EQ(symlink(tmp.Path("outside").c_str(), tmp.Path("dst/sub").c_str()), 0);
        ASSERT_EQ(symlink(tmp.Path("outside/file").c_str(), tmp.Path("dst/file").c_str()), 0);
        SetModified(tmp.Path("src/file"), 2000000000);

        FStringBuffer log;
        EXPECT_EQ(ZadozuUtilities::CopyDeep(tmp.Text("src") + CString("/"), tmp.Text("dst") + CString("/"),
                                            c.deleteExisting, true, c.onlyNewer, false, false, &log, nullptr),
                  c.complete);
        EXPECT_EQ(tmp.Read("outside/f"), "precious");
        EXPECT_EQ(tmp.Read("outside/file"), "precious file");
        EXPECT_EQ(fs::is_symlink(tmp.Path("dst/file")), !c.linksReplaced);
        EXPECT_EQ(fs::is_symlink(tmp.Path("dst/sub")), !c.deleteExisting);
        if (c.linksReplaced) {
            EXPECT_EQ(tmp.Read("dst/file"), "copied file");
        }
        if (c.deleteExisting) {
            EXPECT_EQ(tmp.Read("dst/sub/f"), "copied");
        } else {
            EXPECT_NE(Narrow(log.ToString()).find("[cannot copy]\r\n" + tmp.Path("dst/sub") + "\r\n"),
                      std::string::npos);
        }
    }
}

TEST(FileOpsTest, DeepOperationsTakeOddNamesAndSpecialFilesAsTheyAre) {
    TempFolder tmp;
    tmp.Write("src/bad\xFF", "odd");
    tmp.Write("src/dir\xC3/inner", "inner");
    ASSERT_EQ(mkfifo(tmp.Path("src/pipe").c_str(), 0600), 0);
    fs::create_directory(tmp.Path("dst"));

    EXPECT_TRUE(ZadozuUtilities::CopyDeep(tmp.Text("src") + CString("/"), tmp.Text("dst") + CString("/"),
                                          false, true, false, false, false, nullptr, nullptr));
    EXPECT_EQ(tmp.Read("dst/bad\xFF"), "odd");
    EXPECT_EQ(tmp.Read("dst/dir\xC3/inner"), "inner");
    EXPECT_TRUE(fs::is_fifo(tmp.Path("dst/pipe")));
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path("dst")), fs::directory_iterator()), 3);

    // A locked item stays, with the folders above it, and is reported; the rest goes.
    tmp.Write("dst/dir\xC3/locked", "keep");
    FSRef ref;
    ASSERT_EQ(FSPathMakeRef(tmp.Path("dst/dir\xC3/locked").c_str(), &ref, nullptr), noErr);
    ASSERT_EQ(CFile::LockFile(ref), noErr);
    FStringBuffer log;
    EXPECT_FALSE(ZadozuUtilities::DeleteDeep(tmp.Text("dst"), &log));
    EXPECT_NE(Narrow(log.ToString()).find("[cannot delete]\r\nlocked\r\n"), std::string::npos);
    EXPECT_EQ(tmp.Read("dst/dir\xC3/locked"), "keep");
    EXPECT_FALSE(fs::exists(tmp.Path("dst/bad\xFF")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp.Path("dst/pipe"))));

    ASSERT_EQ(CFile::UnlockFile(ref), noErr);
    EXPECT_TRUE(ZadozuUtilities::DeleteDeep(tmp.Text("dst"), nullptr));
    EXPECT_FALSE(fs::exists(tmp.Path("dst")));
    EXPECT_TRUE(ZadozuUtilities::DeleteDeep(tmp.Text("src"), nullptr));
    EXPECT_FALSE(fs::exists(tmp.Path("src")));
}

TEST(FileOpsTest, FileExchangeSwapsOrKeepsBothNames) {
    TempFolder tmp;
    tmp.Write("a.oxa", "A");
    tmp.Write("b.oxa", "B");
    EXPECT_TRUE(ZadozuUtilities::FileExchange(tmp.Text("a.oxa"), tmp.Text("b.oxa")));
    EXPECT_EQ(tmp.Read("a.oxa"), "B");
    EXPECT_EQ(tmp.Read("b.oxa"), "A");
    EXPECT_FALSE(ZadozuUtilities::FileExchange(tmp.Text("a.oxa"), tmp.Text("missing.oxa")));
    EXPECT_EQ(tmp.Read("a.oxa"), "B");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 2);
}

TEST(FileOpsTest, ListingsAndTemporaryNames) {
    TempFolder tmp;
    tmp.Write("docs/file10.oxa", "");
    tmp.Write("docs/file9.oxa", "");
    tmp.Write("docs/File1.OXA", "");
    tmp.Write("docs/notes.txt", "");
    tmp.Write("docs/.hidden", "");
    tmp.Write("docs/sub/deep.oxa", "");
    ASSERT_TRUE(SetFileAttributes(tmp.Text("docs/.hidden"), FILE_ATTRIBUTE_HIDDEN));

    CStringArray all;
    EXPECT_EQ(ZadozuUtilities::GetDirectoryContents(tmp.Text("docs"), all, false), 1);
    EXPECT_EQ(all.GetSize(), 5); // the hidden file is left out, the folder listed
    CStringArray deep;
    ZadozuUtilities::GetDirectoryContents(tmp.Text("docs"), deep, true);
    EXPECT_EQ(deep.GetSize(), 5);

    CStringArray docs;
    EXPECT_EQ(ZadozuUtilities::ReadDocumentListFromDisk(tmp.Text("docs"), FILE_ATTRIBUTE_NORMAL, docs,
                                                        CString(".oxa"), -1),
              3);
    ASSERT_EQ(docs.GetSize(), 3);
    EXPECT_EQ(Narrow(docs[0]), tmp.Path("docs/File1.OXA"));
    EXPECT_EQ(Narrow(docs[1]), tmp.Path("docs/file9.oxa"));
    EXPECT_EQ(Narrow(docs[2]), tmp.Path("docs/file10.oxa"));
    CStringArray two;
    EXPECT_EQ(
        ZadozuUtilities::ReadDocumentListFromDisk(tmp.Text("docs"), FILE_ATTRIBUTE_NORMAL, two, nullptr, 2),
        2);
    CStringArray folders;
    EXPECT_EQ(ZadozuUtilities::ReadDocumentListFromDisk(tmp.Text("docs"), FILE_ATTRIBUTE_DIRECTORY, folders,
                                                        nullptr, 200),
              1);

    CString folder = tmp.Text("docs");
    ASSERT_TRUE(ZadozuUtilities::FileGetTempPath(folder, CString(".oxa"), true));
    EXPECT_TRUE(ZadozuUtilities::FileExists(folder));
    const std::string first = Narrow(folder);
    EXPECT_EQ(first.substr(first.size() - 12, 4), "temp");
    CString again = tmp.Text("docs");
    ASSERT_TRUE(ZadozuUtilities::FileGetTempPath(again, CString(".oxa"), false));
    EXPECT_FALSE(again == folder);
    CString empty;
    EXPECT_FALSE(ZadozuUtilities::FileGetTempPath(empty, CString(".oxa"), false));
    CString unwritable = tmp.Text("docs/notes.txt"); // a file cannot hold files
    const CString before = unwritable;
    EXPECT_FALSE(ZadozuUtilities::FileGetTempPath(unwritable, CString(".oxa"), true));
    EXPECT_TRUE(unwritable == before);
}

TEST(FileOpsTest, FileNames) {
    const struct {
        const char* name;
        bool encode;
        const char* result;
    } cases[] = {
        {"a:b", true, "a&#058b"},
        {"a:b", false, "ab"},
        {"x&#y", true, "x&#038&#035y"},
        {"x&#y", false, "x&#y"},
        {"q\"?<>", true, "q&#034&#063&#060&#062"},
        {"plain.txt", true, "plain.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString name(c.name);
        EXPECT_TRUE(ZadozuUtilities::MakeValidFilename(name, c.encode));
        EXPECT_EQ(Narrow(name), c.result);
    }
    CString control(u"a\u0003b");
    EXPECT_TRUE(ZadozuUtilities::MakeValidFilename(control, false));
    EXPECT_EQ(Narrow(control), "ab");
    CString longName(WCHAR('n'), 250);
    EXPECT_FALSE(ZadozuUtilities::MakeValidFilename(longName, true));
    EXPECT_EQ(longName.GetLength(), 250);

    EXPECT_TRUE(ZadozuUtilities::IsValidFilename(CString("name")));
    EXPECT_FALSE(ZadozuUtilities::IsValidFilename(CString("name.oxa")));
    EXPECT_FALSE(ZadozuUtilities::IsValidFilename(CString("a/b")));
    EXPECT_FALSE(ZadozuUtilities::IsValidFilename(CString()));
    EXPECT_FALSE(ZadozuUtilities::IsValidFilename(CString(WCHAR('n'), 250)));

    EXPECT_TRUE(ZadozuUtilities::DoesFileHaveExt(CString("/a/B.OXA"), CString(".oxa")));
    EXPECT_FALSE(ZadozuUtilities::DoesFileHaveExt(CString("/a/b"), CString(".oxa")));
}

TEST(FileOpsTest, ShortcutsAndFileURIs) {
    TempFolder tmp;
    tmp.Write("target.txt", "t");
    ASSERT_EQ(symlink(tmp.Path("target.txt").c_str(), tmp.Path("alias").c_str()), 0);
    EXPECT_EQ(Narrow(ZadozuUtilities::ResolveShortcut(tmp.Text("alias"))),
              fs::canonical(tmp.Path("target.txt")));
    EXPECT_TRUE(ZadozuUtilities::ResolveShortcut(tmp.Text("target.txt")) == tmp.Text("target.txt"));

    CString path("unchanged");
    EXPECT_TRUE(
        ZadozuUtilities::ConvertURIToFilepath(CString("file://") + tmp.Text("target.txt"), path, true));
    EXPECT_TRUE(path == tmp.Text("target.txt"));
    EXPECT_FALSE(ZadozuUtilities::ConvertURIToFilepath(CString("file:///no/such/file"), path, true));
    EXPECT_TRUE(ZadozuUtilities::ConvertURIToFilepath(CString("file:///no/such/file"), path, false));
    EXPECT_FALSE(ZadozuUtilities::ConvertURIToFilepath(CString("http://h/x"), path, false));
    EXPECT_EQ(Narrow(path), "/no/such/file");
}

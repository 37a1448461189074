#include "platform/toolbox/files/Files.h"
#include "platform/toolbox/files/PathText.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-files-XXXXXX").string();
        m_dir = mkdtemp(pattern.data());
        ASSERT_EQ(FSPathMakeRef(m_dir.c_str(), &m_ref, nullptr), noErr);
    }
    // Items locked by a test are locked only to this layer; the host removes them all.
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    FSRef MakeFile(const std::string& name, const std::string& contents) {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << contents;
        FSRef ref;
        EXPECT_EQ(FSPathMakeRef((m_dir + "/" + name).c_str(), &ref, nullptr), noErr);
        return ref;
    }

    std::string m_dir;
    FSRef m_ref;
};

std::u16string Name(const HFSUniStr255& n) {
    return std::u16string(n.unicode, n.length);
}

} // namespace

TEST_F(FilesTest, ForkReadsPastTheEndGiveWhatWasThere) {
    FSRef ref = MakeFile("data", "0123456789");
    int16_t fork = 0;
    ASSERT_EQ(FSOpenFork(&ref, fsRdWrPerm, &fork), noErr);
    char buffer[16];
    size_t actual = 0;
    ASSERT_EQ(FSSetForkPosition(fork, fsFromLEOF, -3), noErr);
    EXPECT_EQ(FSReadFork(fork, 8, buffer, &actual), eofErr);
    EXPECT_EQ(actual, 3u);
    EXPECT_EQ(FSSetForkPosition(fork, fsFromStart, -1), posErr);
    ASSERT_EQ(FSSetForkSize(fork, fsFromStart, 4), noErr);
    int64_t value = 0;
    EXPECT_EQ(FSGetForkPosition(fork, &value), noErr);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(FSGetForkSize(fork, &value), noErr);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(FSCloseFork(fork), noErr);
    EXPECT_EQ(FSCloseFork(fork), rfNumErr);
    EXPECT_EQ(FSReadFork(fork, 1, buffer, &actual), rfNumErr);
}

TEST_F(FilesTest, FinderInformationTravelsWithTheItem) {
    FSRef ref = MakeFile("doc", "x");
    FSCatalogInfo info{};
    info.nodeFlags = kFSNodeLockedMask;
    info.finderInfo = {0x54455854, 0x6F727678, kIsInvisible};
    ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoNodeFlags | kFSCatInfoFinderInfo, &info), noErr);

    // Where the host keeps user attributes, they hold the codes.
    unsigned char code[4];
    if (getxattr((m_dir + "/doc").c_str(), "user.orvex.type", code, 4) == 4) {
        EXPECT_EQ(std::string(reinterpret_cast<char*>(code), 4), "TEXT");
    }

    int16_t fork = 0;
    EXPECT_EQ(FSOpenFork(&ref, fsWrPerm, &fork), fLckdErr);
    EXPECT_EQ(FSDeleteObject(&ref), fLckdErr);
    const std::u16string newName = u"renamed";
    EXPECT_EQ(FSRenameUnicode(&ref, newName.size(), newName.data(), 0, nullptr), fLckdErr);

    FSRef copy;
    const std::u16string copyName = u"copy";
    ASSERT_EQ(FSCopyObject(&ref, &m_ref, copyName.size(), copyName.data(), &copy), noErr);
    FSCatalogInfo copied{};
    ASSERT_EQ(FSGetCatalogInfo(&copy, kFSCatInfoNodeFlags | kFSCatInfoFinderInfo, &copied, nullptr, nullptr),
              noErr);
    EXPECT_EQ(copied.finderInfo.fileType, 0x54455854u);
    EXPECT_EQ(copied.finderInfo.fileCreator, 0x6F727678u);
    EXPECT_EQ(copied.finderInfo.finderFlags, kIsInvisible);
    EXPECT_EQ(copied.nodeFlags & kFSNodeLockedMask, kFSNodeLockedMask);

    info.nodeFlags = 0;
    ASSERT_EQ(FSSetCatalogInfo(&ref, kFSCatInfoNodeFlags, &info), noErr);
    FSRef moved;
    ASSERT_EQ(FSRenameUnicode(&ref, newName.size(), newName.data(), 0, &moved), noErr);
    ASSERT_EQ(FSGetCatalogInfo(&moved, kFSCatInfoFinderInfo, &copied, nullptr, nullptr), noErr);
    EXPECT_EQ(copied.finderInfo.fileType, 0x54455854u);
    EXPECT_EQ(FSRenameUnicode(&copy, newName.size(), newName.data(), 0, nullptr), fLckdErr);
}

TEST_F(FilesTest, CatalogOfAFolderComesInBatches) {
    for (int i = 0; i < 70; ++i)
        MakeFile("item" + std::to_string(i), "");
    FSIterator it = nullptr;
    ASSERT_EQ(FSOpenIterator(&m_ref, &it), noErr);
    std::vector<FSCatalogInfo> infos(32);
    std::vector<HFSUniStr255> names(32);
    std::vector<uint32_t> batches;
    OSErr err = noErr;
    while (err == noErr) {
        uint32_t count = 0;
        err = FSGetCatalogInfoBulk(it, 32, &count, kFSCatInfoNodeFlags, infos.data(), names.data());
        batches.push_back(count);
    }
    EXPECT_EQ(err, errFSNoMoreItems);
    EXPECT_EQ(batches, (std::vector<uint32_t>{32, 32, 6}));
    EXPECT_EQ(FSCloseIterator(it), noErr);
    FSRef missing;
    EXPECT_EQ(FSPathMakeRef((m_dir + "/none").c_str(), &missing, nullptr), fnfErr);
}

TEST_F(FilesTest, CreationNamesAndDates) {
    const std::u16string bad[] = {u"", u"a/b", u"..", std::u16string(256, u'n')};
    for (const std::u16string& name : bad)
        EXPECT_EQ(FSCreateFileUnicode(&m_ref, name.size(), name.data(), nullptr), bdNamErr);
    const std::u16string folder = u"f\u00E9";
    FSRef made;
    ASSERT_EQ(FSCreateDirectoryUnicode(&m_ref, folder.size(), folder.data(), &made), noErr);
    EXPECT_EQ(FSCreateDirectoryUnicode(&m_ref, folder.size(), folder.data(), nullptr), dupFNErr);
    HFSUniStr255 name;
    FSCatalogInfo info;
    ASSERT_EQ(FSGetCatalogInfo(&made, kFSCatInfoNodeFlags | kFSCatInfoContentMod, &info, &name, nullptr),
              noErr);
    EXPECT_EQ(Name(name), folder);
    EXPECT_EQ(info.nodeFlags, kFSNodeIsDirectoryMask);
    EXPECT_EQ(FSChangeCreatorType(&made, 1, 1), notAFileErr);

    const uint32_t before = info.contentModDate.lowSeconds;
    ASSERT_EQ(FSBumpDate(&made), noErr);
    ASSERT_EQ(FSBumpDate(&made), noErr);
    ASSERT_EQ(FSGetCatalogInfo(&made, kFSCatInfoContentMod, &info, nullptr, nullptr), noErr);
    EXPECT_GE(info.contentModDate.lowSeconds, before + 1);

    const std::u16string inner = u"x";
    EXPECT_EQ(FSCreateFileUnicode(&made, inner.size(), inner.data(), nullptr), noErr);
    EXPECT_EQ(FSDeleteObject(&made), fBsyErr);
    EXPECT_EQ(FSDeleteObjects(&made), noErr);

    FSRef temp;
    EXPECT_EQ(FSFindFolder(kUserDomain, kTemporaryFolderType, true, &temp), noErr);
}

// What a tree holds, by the bytes of its names: the kind of each item, a link's target, a
// file's contents.
std::vector<std::string> Describe(const std::string& root) {
    std::vector<std::string> items;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string relative = entry.path().string().substr(root.size());
        const auto status = entry.symlink_status();
        std::string what = relative + " ";
        if (std::filesystem::is_symlink(status))
            what += "link " + std::filesystem::read_symlink(entry.path()).string();
        else if (std::filesystem::is_fifo(status))
            what += "fifo";
        else if (std::filesystem::is_directory(status))
            what += "folder";
        else {
            std::ifstream in(entry.path(), std::ios::binary);
            what +=
                "file " + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        items.push_back(what);
    }
    std::sort(items.begin(), items.end());
    return items;
}

TEST_F(FilesTest, CopiedTreeMatchesAnArchiversCopy) {
    const std::string tree = m_dir + "/tree";
    std::filesystem::create_directories(tree + "/dir\xC3");
    std::ofstream(tree + "/bad\xFF", std::ios::binary) << "odd name";
    std::ofstream(tree + "/dir\xC3/inner", std::ios::binary) << "inner";
    ASSERT_EQ(mkfifo((tree + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/no/such/target", (tree + "/link").c_str()), 0);

    FSRef source;
    ASSERT_EQ(FSPathMakeRef(tree.c_str(), &source, nullptr), noErr);
    const std::u16string name = u"copy";
    ASSERT_EQ(FSCopyObject(&source, &m_ref, name.size(), name.data(), nullptr), noErr);
    ASSERT_EQ(std::system(("cp -a '" + tree + "' '" + m_dir + "/archived'").c_str()), 0);
    EXPECT_EQ(Describe(m_dir + "/copy"), Describe(m_dir + "/archived"));
    EXPECT_EQ(Describe(m_dir + "/copy").size(), 5u);
}

TEST_F(FilesTest, TreesDeeperThanAPathDeleteWhole) {
    const std::string root = m_dir + "/deep";
    ASSERT_EQ(mkdir(root.c_str(), 0700), 0);
    int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    constexpr int kDepth = 2200; // 3 bytes a level: well past the longest path
    for (int level = 0; level < kDepth && fd >= 0; ++level) {
        ASSERT_EQ(mkdirat(fd, "dd", 0700), 0);
        if (level % 500 == 0)
            close(openat(fd, "f", O_WRONLY | O_CREAT, 0600));
        const int child = openat(fd, "dd", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = child;
    }
    ASSERT_GE(fd, 0);
    close(fd);
    std::vector<std::string> reported;
    EXPECT_EQ(FSDeleteTreeAtPath(root,
                                 [&](const std::string& item, bool, OSErr err) {
                                     if (err != noErr)
                                         reported.push_back(item);
                                 }),
              noErr);
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root)));
}

TEST(PathText, Conversions) {
    std::string utf8;
    const std::u16string text = u"a\u00E9\U0001F600";
    ASSERT_TRUE(UTF16ToUTF8(text.data(), text.size(), &utf8));
    EXPECT_EQ(utf8, "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(UTF8ToUTF16(utf8), text);
    const char16_t lone[] = {u'a', 0xD800};
    EXPECT_FALSE(UTF16ToUTF8(lone, 2, &utf8));
    EXPECT_EQ(UTF8ToUTF16("\xFF"
                          "a\xC3"),
              u"\uFFFDa\uFFFD");
    EXPECT_EQ(UTF8ToUTF16("\xC0\xAF"), u"\uFFFD"); // an overlong form
}

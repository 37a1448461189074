#include "PackageTestSupport.h"
#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/BasePkgFileSystem.h"
#include "package/pkg/BasePkgHexStrings.h"
#include "package/pkg/LocalFileSys.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipRecords.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pkg;

TEST(PackageExceptionTest, CodesCarryTheirTextsAndUnknownCodesFallBack) {
    EXPECT_STREQ(PkgException(11).what(), "PKGLIB SAMPLE ERROR MESSAGE: Could not find ECD");
    EXPECT_STREQ(PkgIOException(29).what(), "PKGLIB SAMPLE ERROR MESSAGE: Error Writing File");
    const PkgException unknown(51);
    EXPECT_STREQ(unknown.what(), "PKGLIB SAMPLE ERROR MESSAGE: UNKNOWN Error Code");
    EXPECT_EQ(unknown.getErrorCode(), 51);
    const PkgIOException system(std::string("No such file or directory"));
    EXPECT_STREQ(system.what(), "No such file or directory");
    EXPECT_EQ(system.getErrorCode(), 50);
}

TEST(BasePkgHexStringsTest, EncodesDecodesAndRoundTrips) {
    const auto& hex = BasePkgHexStrings::getInstance();
    const unsigned char bytes[] = {0x00, 0xAB, 0xFF};
    EXPECT_EQ(hex.encodeHexString(bytes, 3), "00ABFF");
    unsigned char out[2] = {};
    size_t length = 2;
    EXPECT_EQ(hex.decodeHexString("00ABFF", out, length), 3u);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(out[1], 0xAB);
    EXPECT_EQ(hex.iToHexString(static_cast<short>(0x1234)), "3412");
    int partial = -1;
    hex.hexStringToI("010203", partial);
    EXPECT_EQ(partial, 0x030201);
    for (unsigned long long value : {0ull, 1ull, 0x8000000000000001ull, ~0ull}) {
        unsigned long long back = 0;
        hex.hexStringToI(hex.iToHexString(value), back);
        EXPECT_EQ(back, value);
    }
}

TEST(BasePackageFactoryTest, CanonicalNames) {
    const struct {
        const char* path;
        bool keep;
        const char* expected;
    } cases[] = {
        {"/a//b/./c/../d", false, "a/b/d"},
        {"a/b/", false, "a/b/"},
        {"../x", false, "x"},
        {"/", false, "/"},
        {"./", false, "/"},
        {"/a/b", true, "/a/b"},
        {"a/..", false, "/"},
        {"x#/../y", false, "x#/../y"},
        {"a/./#f", false, "a/#f"},
        {"..a/b", false, "..a/b"},
        {"a/.b", false, "a/.b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BasePackageFactory::canonicalize(c.path, c.keep), c.expected);
    }
    EXPECT_EQ(BasePackageFactory::canonicalize("x#/../../o.txt", false, false), "o.txt");
    EXPECT_EQ(PackageErrorOf([] { BasePackageFactory::canonicalize("", false); }), PkgErrBadArgument);
}

TEST(LocalFileSysTest, ParentAndBaseNames) {
    using namespace localfs::LocalFileSys;
    const struct {
        const char* path;
        const char* parent;
        const char* base;
    } cases[] = {{"/a", "/", "a"}, {"a", "./", "a"}, {"a/b/", "a", "b"}, {"x/y/z", "x/y", "z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string parent, base;
        EXPECT_TRUE(GetParentPath(c.path, parent));
        EXPECT_EQ(parent, c.parent);
        EXPECT_TRUE(GetBaseName(c.path, base));
        EXPECT_EQ(base, c.base);
    }
    std::string untouched = "keep";
    EXPECT_FALSE(GetBaseName("/", untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST(LocalFileSysTest, EnsurePathCreatesMissingFoldersOnly) {
    ScratchDir dir;
    std::string full;
    ASSERT_TRUE(localfs::LocalFileSys::EnsurePath(dir / "x/y/z", full));
    struct stat info;
    EXPECT_EQ(stat((dir / "x/y/z").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    std::string again;
    ASSERT_TRUE(localfs::LocalFileSys::EnsurePath(dir / "x/y/z", again));
    EXPECT_EQ(again, full);
    EXPECT_FALSE(localfs::LocalFileSys::CreateDirectory(dir.path(), "x"));
}

TEST(BasePkgFileSystemTest, ModeStrings) {
    using std::ios_base;
    EXPECT_STREQ(BasePkgFSFile::getModeString(ios_base::in | ios_base::binary), "rb");
    EXPECT_STREQ(BasePkgFSFile::getModeString(ios_base::out | ios_base::trunc), "wb");
    EXPECT_STREQ(BasePkgFSFile::getModeString(ios_base::in | ios_base::out), "r+b");
    EXPECT_STREQ(BasePkgFSFile::getModeString(ios_base::in | ios_base::out | ios_base::trunc), "w+b");
    for (auto mode : {ios_base::out | ios_base::app, ios_base::in | ios_base::app, ios_base::trunc}) {
        EXPECT_EQ(PackageErrorOf([mode] { BasePkgFSFile::getModeString(mode); }), PkgErrUnsupported);
    }
}

// Seeks land where they were asked to, however they are carried out: near or far, forward or
// back, past the end, and between reads and writes of one file.
TEST(BasePkgFileSystemTest, SeeksLandWhereAsked) {
    ScratchDir dir;
    std::string bytes(5000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    WriteAll(dir / "f", bytes);
    auto& fileSystem = *BasePkgFileSystem::getInstance();
    auto file =
        fileSystem.openFile(fileSystem.getFSFileName(dir / "f"), std::ios_base::in | std::ios_base::out);
    const struct {
        int64_t offset;
        int origin;
        uint64_t lands;
    } steps[] = {{10, 0, 10},  {20, 1, 40},    {0, 1, 50},   {300, 0, 300},   {4000, 0, 4000}, {100, 0, 100},
                 {-50, 1, 60}, {-10, 2, 4990}, {5, 1, 5005}, {6000, 0, 6000}, {0, 0, 0}};
    char got[10];
    for (const auto& step : steps) {
        SCOPED_TRACE(step.lands);
        file->seek(step.offset, step.origin);
        EXPECT_EQ(file->tell(), step.lands);
        const size_t read = file->read(got, sizeof(got));
        const size_t expected =
            step.lands >= bytes.size() ? 0 : std::min<size_t>(10, bytes.size() - step.lands);
        ASSERT_EQ(read, expected);
        EXPECT_EQ(std::string(got, read), bytes.substr(std::min<size_t>(step.lands, bytes.size()), read));
    }
    file->seek(100, 0);
    file->write("XYZ", 3);
    file->seek(150, 0);
    file->write("Q", 1);
    file->seek(99, 0);
    ASSERT_EQ(file->read(got, 5), 5u);
    EXPECT_EQ(std::string(got, 5), bytes.substr(99, 1) + "XYZ" + bytes.substr(103, 1));
    file->close();
    EXPECT_EQ(ReadAll(dir / "f").substr(150, 1), "Q");
}

TEST(BasePkgFileSystemTest, TemporaryFilesAreExclusivePrivateAndNamedByProcess) {
    BasePkgFileSystem fileSystem;
    const std::string first = fileSystem.getTempFilePath(), second = fileSystem.getTempFilePath();
    char pid[16];
    std::snprintf(pid, sizeof(pid), "ucf%05X", static_cast<unsigned>(getpid()));
    EXPECT_NE(first.find(pid), std::string::npos);
    EXPECT_EQ(first.substr(0, first.size() - 4), second.substr(0, second.size() - 4));
    EXPECT_NE(first, second);

    auto file = fileSystem.createTempFile();
    struct stat info;
    ASSERT_EQ(stat(file->getName()->getName().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    file->write("abc", 3);
    file->seek(0, 0);
    char back[3];
    EXPECT_EQ(file->read(back, 3), 3u);
    fileSystem.deleteTempFileByName(file->getName());
    EXPECT_NE(stat(file->getName()->getName().c_str(), &info), 0);

    fileSystem.setTempDir("");
    EXPECT_EQ(PackageErrorOf([&] { fileSystem.createTempFile(); }), PkgErrCreatingTemp);
}

TEST(ZipRecordsTest, DosTimeRoundsUpAndClampsBefore1980) {
    using namespace pkg::zip;
    EXPECT_EQ(getDOSTime(0), 0x0021u << 16);
    std::tm local{};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 23;
    local.tm_min = 59;
    local.tm_sec = 59;
    local.tm_isdst = -1;
    const uint32_t dos = getDOSTime(static_cast<int64_t>(mktime(&local)));
    EXPECT_EQ(dos >> 16, ((2021u - 1980) << 9) | (1 << 5) | 1);
    EXPECT_EQ(dos & 0xFFFF, 0u);
}

#include "package/pkg/ZipPackageFactory.h"
#include "MemoryFileSystem.h"
#include "PackageTestSupport.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace pkg;
using namespace pkg::zip;
using std::ios_base;

namespace {
const auto kUpdate = ios_base::in | ios_base::out | ios_base::binary;
const auto kCreate = ios_base::out | ios_base::trunc | ios_base::binary;

std::shared_ptr<IPackage> Open(const std::string& path, OpenMode mode, IPkgFileSystem* fs = nullptr) {
    return ZipPackageFactory::getInstance()->openPackage(path, mode, fs);
}

void MakePackage(const std::string& path, IPkgFileSystem* fs = nullptr) {
    auto package = Open(path, kCreate, fs);
    package->setMIMEType("application/vnd.veyra.oxl");
    package->beginUpdate();
    WriteEntry(*package, "a.txt", std::string(3000, 'a'));
    WriteEntry(*package, "b.bin", std::string(2000, 'b'), 0);
    package->endUpdate();
}
} // namespace

// A disk that fills up at any point of a save: the save reports the failure, the previous
// archive keeps every byte, no stray file is left, and the package still reads. An entry stream
// that fails to close as it goes away says so.
TEST(SaveSafetyTest, WriteFailureAnywhereLeavesThePreviousArchive) {
    MemoryFileSystem fs;
    MakePackage("p.zip", &fs);
    const std::string before = fs.storage("p.zip")->bytes();
    const size_t files = fs.fileCount();
    testing::internal::CaptureStderr();
    // The new archive is the old one plus about 100 bytes: every budget runs out somewhere.
    for (const uint64_t budget :
         {size_t{0}, size_t{29}, size_t{100}, before.size() / 2, before.size(), before.size() + 60}) {
        SCOPED_TRACE(budget);
        auto package = Open("p.zip", kUpdate, &fs);
        fs.setWriteBudget(budget);
        const int code = PackageErrorOf([&] {
            package->beginUpdate();
            WriteEntry(*package, "c.txt", std::string(500, 'c'));
            package->endUpdate();
        });
        fs.setWriteBudget(UINT64_MAX);
        EXPECT_EQ(code, PkgErrUnknown);
        EXPECT_TRUE(fs.storage("p.zip")->bytes() == before);
        EXPECT_EQ(fs.fileCount(), files);
        EXPECT_EQ(ReadEntry(*package, "a.txt"), std::string(3000, 'a'));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("orvex: closing a package entry stream stopped: No space left on device"),
              std::string::npos)
        << log;
    // With room enough the same save goes through.
    auto package = Open("p.zip", kUpdate, &fs);
    package->beginUpdate();
    WriteEntry(*package, "c.txt", "c");
    package->endUpdate();
    EXPECT_EQ(ReadEntry(*Open("p.zip", ios_base::in, &fs), "b.bin"), std::string(2000, 'b'));
}

// A process killed in the middle of a save leaves the previous archive byte for byte.
TEST(SaveSafetyTest, KilledSaveLeavesThePreviousArchive) {
    ScratchDir dir;
    MakePackage(dir / "p.zip");
    const std::string before = ReadAll(dir / "p.zip");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto package = Open(dir / "p.zip", kUpdate);
        package->beginUpdate();
        WriteEntry(*package, "c.txt", std::string(100000, 'c'));
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadAll(dir / "p.zip"), before);
    EXPECT_EQ(ReadEntry(*Open(dir / "p.zip", ios_base::in), "a.txt"), std::string(3000, 'a'));
}

// Saving through a symbolic link replaces the file it points at, keeps the link, and carries
// the file's permission bits and extended attributes into the new version.
TEST(SaveSafetyTest, PublishKeepsLinkPermissionsAndAttributes) {
    ScratchDir dir;
    MakePackage(dir / "p.zip");
    ASSERT_EQ(chmod((dir / "p.zip").c_str(), 0640), 0);
    const bool attributes = setxattr((dir / "p.zip").c_str(), "user.orvex.type", "OXLD", 4, 0) == 0;
    std::filesystem::create_symlink("p.zip", dir / "link.zip");
    {
        auto package = Open(dir / "link.zip", kUpdate);
        package->beginUpdate();
        WriteEntry(*package, "c.txt", "new");
        package->endUpdate();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.zip"));
    EXPECT_EQ(ReadEntry(*Open(dir / "p.zip", ios_base::in), "c.txt"), "new");
    struct stat info;
    ASSERT_EQ(stat((dir / "p.zip").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (attributes) {
        char value[8] = {};
        EXPECT_EQ(getxattr((dir / "p.zip").c_str(), "user.orvex.type", value, sizeof(value)), 4);
        EXPECT_STREQ(value, "OXLD");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

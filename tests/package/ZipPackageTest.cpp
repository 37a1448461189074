#include "PackageTestSupport.h"
#include "package/pkg/BasePkgFileSystem.h"
#include "package/pkg/ZipPackage.h"
#include "package/pkg/ZipPackageFactory.h"
#include "package/pkg/ZipRecords.h"

#include <gtest/gtest.h>
#include <set>
#include <zlib.h>

using namespace pkg;
using namespace pkg::zip;
using std::ios_base;

namespace {
const auto kRead = ios_base::in | ios_base::binary;
const auto kUpdate = ios_base::in | ios_base::out | ios_base::binary;
const auto kCreate = ios_base::out | ios_base::trunc | ios_base::binary;

std::shared_ptr<IPackage> Open(const std::string& path, OpenMode mode) {
    return ZipPackageFactory::getInstance()->openPackage(path, mode);
}

std::string Noise(size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (auto& c : data) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return data;
}

// A package with "mimetype" and the given entries, committed with one update.
void MakePackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries,
                 int method = 8) {
    auto package = Open(path, kCreate);
    package->setMIMEType("application/vnd.veyra.oxl");
    BasePackageUpdate update(package);
    for (const auto& [name, data] : entries) {
        WriteEntry(*package, name, data, method);
    }
}

std::set<std::string> Names(IPackage& package, const IPkgDirectory* directory = nullptr) {
    std::set<std::string> names;
    for (BasePkgEntryIterator it(package, "", directory); it.isValid(); ++it) {
        names.insert(it->getName());
    }
    return names;
}
} // namespace

TEST(ZipPackageTest, WrittenPackageReadsBackAndHasExactRecords) {
    ScratchDir dir;
    const std::string text(5000, 'x'), noise = Noise(3000, 7);
    MakePackage(dir / "p.zip", {{"/a/b.xml", text}, {"n.bin", noise}, {"empty", ""}});
    const std::string bytes = ReadAll(dir / "p.zip");
    ASSERT_GE(bytes.size(), 38u + 25u);
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_EQ(Get32(p), kLocalHeaderSignature);
    EXPECT_EQ(Get16(p + 6) & kFlagUTF8, kFlagUTF8);
    EXPECT_EQ(Get16(p + 8), 0);  // stored
    EXPECT_EQ(Get16(p + 28), 0); // no extra field
    EXPECT_EQ(bytes.substr(30, 8), "mimetype");
    EXPECT_EQ(bytes.substr(38, 25), "application/vnd.veyra.oxl");
    EXPECT_EQ(Get32(p + bytes.size() - 22), kEndRecordSignature);
    EXPECT_EQ(Get16(p + bytes.size() - 12), 4); // total entries

    auto package = Open(dir / "p.zip", kRead);
    EXPECT_EQ(package->checkConformance(), 0);
    EXPECT_EQ(package->getMIMEType(), "application/vnd.veyra.oxl");
    EXPECT_EQ(ReadEntry(*package, "a/b.xml"), text);
    EXPECT_EQ(ReadEntry(*package, "n.bin"), noise);
    EXPECT_EQ(ReadEntry(*package, "empty"), "");
    auto deflated = package->getFile("a/b.xml", true);
    EXPECT_EQ(deflated->getCompressionMethod(), 8);
    EXPECT_LT(deflated->getCompressedSize64(), deflated->getSize64());
    EXPECT_EQ(deflated->getCRC32(),
              crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
    EXPECT_EQ(package->getFile("empty", true)->getCompressionMethod(), 0);
    EXPECT_EQ(Names(*package), (std::set<std::string>{"mimetype", "a/b.xml", "n.bin", "empty"}));
}

TEST(ZipPackageTest, PythonReadsOurPackagesAndWeReadPython) {
    ScratchDir dir;
    const std::string noise = Noise(70000, 3);
    MakePackage(dir / "ours.zip", {{"d/n.bin", noise}, {"t.txt", "hello"}});
    WriteAll(dir / "n.bin", noise);
    EXPECT_EQ(RunPython("import zipfile,sys\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "ours.zip" +
                        "\")\n"
                        "sys.exit(1 if z.testzip() or z.read(\"d/n.bin\")!=open(\"" +
                        dir / "n.bin" + "\",\"rb\").read() or z.read(\"t.txt\")!=b\"hello\" else 0)"),
              0);

    ASSERT_EQ(RunPython("import zipfile\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "py.zip" +
                        "\",\"w\")\n"
                        "z.writestr(\"mimetype\",\"text/x\",zipfile.ZIP_STORED)\n"
                        "z.writestr(\"s/stored.txt\",\"plain\",zipfile.ZIP_STORED)\n"
                        "z.write(\"" +
                        dir / "n.bin" +
                        "\",\"deep/n.bin\",zipfile.ZIP_DEFLATED)\n"
                        "z.comment=b\"PK\\x05\\x06 inside the comment\"\n"
                        "z.close()"),
              0);
    auto package = Open(dir / "py.zip", kRead);
    EXPECT_EQ(ReadEntry(*package, "deep/n.bin"), noise);
    EXPECT_EQ(ReadEntry(*package, "s/stored.txt"), "plain");
    EXPECT_EQ(package->getProperty(UCFPropZipComment), "PK\x05\x06 inside the comment");
    EXPECT_EQ(package->getMIMEType(), "text/x");
}

TEST(ZipPackageTest, ReadsZip64RecordsAndFields) {
    ScratchDir dir;
    // Python writes the Zip64 end records and per-entry blocks once its limits are lowered.
    ASSERT_EQ(RunPython("import zipfile\n"
                        "zipfile.ZIP_FILECOUNT_LIMIT=1\n"
                        "zipfile.ZIP64_LIMIT=10\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "z64.zip" +
                        "\",\"w\",zipfile.ZIP_DEFLATED)\n"
                        "z.writestr(\"a.txt\",\"first entry text\")\n"
                        "z.writestr(\"b.txt\",\"second entry text\"*100)\n"
                        "z.close()"),
              0);
    const std::string bytes = ReadAll(dir / "z64.zip");
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    ASSERT_EQ(Get32(p + bytes.size() - 22 - 20), kZip64LocatorSignature);
    auto package = Open(dir / "z64.zip", kRead);
    EXPECT_EQ(ReadEntry(*package, "a.txt"), "first entry text");
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += "second entry text";
    }
    EXPECT_EQ(ReadEntry(*package, "b.txt"), expected);
    EXPECT_EQ(package->checkConformance(), PkgErrMissingMimetype);
}

TEST(ZipPackageTest, EntryCountThresholdSwitchesToZip64EndRecords) {
    ScratchDir dir;
    for (const unsigned count : {65534u, 65535u}) {
        SCOPED_TRACE(count);
        const std::string path = dir / ("c" + std::to_string(count) + ".zip");
        {
            auto package = Open(path, kCreate);
            BasePackageUpdate update(package);
            for (unsigned i = 0; i < count; ++i) {
                package->getDirectory("d" + std::to_string(i), false)->create();
            }
        }
        const std::string bytes = ReadAll(path);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        const uint8_t* end = p + bytes.size() - 22;
        EXPECT_EQ(Get16(end + 8), count == 65535 ? 0xFFFF : count);
        EXPECT_EQ(Get16(end + 10), Get16(end + 8));
        const bool zip64 = Get32(end - 20) == kZip64LocatorSignature;
        EXPECT_EQ(zip64, count == 65535);
        if (zip64) {
            const uint64_t record = Get64(end - 20 + 8);
            EXPECT_EQ(Get32(p + record), kZip64EndRecordSignature);
            EXPECT_EQ(Get64(p + record + 4), 44u);
            EXPECT_EQ(p[record + 12], 45);
            EXPECT_EQ(Get64(p + record + 32), count);
        }
        auto package = Open(path, kRead);
        EXPECT_EQ(package->entryExists("d65533/"), PkgEntryDirectory);
    }
}

TEST(ZipPackageTest, NamesLookupsAndIteration) {
    ScratchDir dir;
    MakePackage(dir / "p.zip", {{"a/x", "1"}, {"a/y", "2"}, {"dir/b.txt", "3"}});
    auto package = Open(dir / "p.zip", kRead);
    EXPECT_EQ(package->getFile("/dir/./a/../b.txt", true), package->getFile("dir/b.txt", true));
    auto folder = package->getDirectory("dir", false);
    EXPECT_EQ(folder, package->getDirectory("dir/", false));
    EXPECT_EQ(folder->getName(), "dir/");
    EXPECT_EQ(package->entryExists("nothing"), PkgEntryNone);
    EXPECT_EQ(package->entryExists("a/x"), PkgEntryFile);
    EXPECT_EQ(PackageErrorOf([&] { package->getFile("missing", true); }), PkgErrEntryNotFound);
    EXPECT_EQ(PackageErrorOf([&] { package->getFile("zzz/", false); }), PkgErrBadArgument);
    EXPECT_EQ(PackageErrorOf([&] { package->getFile("dir/", false); }), PkgErrUnsupported);
    EXPECT_EQ(PackageErrorOf([&] { package->getDirectory("a/x", true); }), PkgErrEntryNotFound);
    EXPECT_EQ(PackageErrorOf([&] { package->getFile("a/x", true)->setCompressionMethod(5); }),
              PkgErrBadArgument);
    auto other = package->getDirectory("other", false);
    EXPECT_EQ(PackageErrorOf([&] {
                  other->create();
                  other->create();
              }),
              PkgErrDirectoryExists);
    EXPECT_EQ(PackageErrorOf([&] { BasePkgEntryIterator(*package, "*.xml"); }), PkgErrNotImplemented);

    EXPECT_EQ(Names(*package), (std::set<std::string>{"mimetype", "a/x", "a/y", "dir/b.txt", "other/"}));
    auto root = package->getRootDirectory();
    EXPECT_EQ(Names(*package, root.get()), (std::set<std::string>{"mimetype", "a/", "dir/", "other/"}));
    EXPECT_EQ(Names(*package, package->getDirectory("a", false).get()),
              (std::set<std::string>{"a/x", "a/y"}));
}

TEST(ZipPackageTest, FileResolvesRelativePaths) {
    ScratchDir dir;
    MakePackage(dir / "p.zip", {{"a/b.xml", "1"}});
    auto package = Open(dir / "p.zip", kRead);
    auto file = package->getFile("a/b.xml", true);
    EXPECT_EQ(file->resolvePath("c.xml"), "/a/c.xml");
    EXPECT_EQ(file->resolvePath("#x"), "/a/b.xml#x");
    EXPECT_EQ(file->resolvePath("x:y"), "x:y");
    EXPECT_EQ(file->resolvePath("//h/x"), "//h/x");
}

TEST(ZipPackageTest, SeekingADeflatedReadStreamMovesToACopy) {
    ScratchDir dir;
    const std::string noise = Noise(20000, 11);
    MakePackage(dir / "p.zip", {{"n.bin", noise}});
    auto package = Open(dir / "p.zip", kRead);
    auto stream = package->getFile("n.bin", true)->open(kRead, false);
    char head[10];
    stream->read(head, 10);
    EXPECT_EQ(stream->tellg(), 10);
    stream->seekg(-100, ios_base::end);
    std::string tail(100, '\0');
    stream->read(tail.data(), 100);
    EXPECT_EQ(tail, noise.substr(noise.size() - 100));
    stream->seekg(5);
    stream->read(head, 10);
    EXPECT_EQ(std::string(head, 10), noise.substr(5, 10));
    EXPECT_EQ(
        PackageErrorOf([&] { package->getFile("n.bin", true)->open(ios_base::in | ios_base::out, false); }),
        PkgErrNotImplemented);
}

TEST(ZipPackageTest, WritesOutsideAnUpdateGoToAPrivateCopyUntilCommitted) {
    ScratchDir dir;
    MakePackage(dir / "p.zip", {{"keep.txt", "kept"}, {"old.txt", "old"}});
    const std::string before = ReadAll(dir / "p.zip");
    {
        auto package = Open(dir / "p.zip", kUpdate);
        WriteEntry(*package, "old.txt", "new bytes");
        EXPECT_EQ(ReadEntry(*package, "old.txt"), "new bytes");
        EXPECT_TRUE(package->isModified());
        package->close();
    }
    EXPECT_EQ(ReadAll(dir / "p.zip"), before);
    {
        auto package = Open(dir / "p.zip", kUpdate);
        WriteEntry(*package, "old.txt", "new bytes");
        package->getFile("gone.txt", false);
        package->beginUpdate();
        WriteEntry(*package, "added.txt", "added");
        package->endUpdate();
        EXPECT_EQ(ReadEntry(*package, "old.txt"), "new bytes");
    }
    auto package = Open(dir / "p.zip", kRead);
    EXPECT_EQ(package->checkConformance(), 0);
    EXPECT_EQ(ReadEntry(*package, "keep.txt"), "kept");
    EXPECT_EQ(ReadEntry(*package, "old.txt"), "new bytes");
    EXPECT_EQ(ReadEntry(*package, "added.txt"), "added");
    EXPECT_EQ(package->entryExists("gone.txt"), PkgEntryNone);
}

TEST(ZipPackageTest, SecondFileOpenedDuringAWriteIsWrittenAtCommit) {
    ScratchDir dir;
    {
        auto package = Open(dir / "p.zip", kCreate);
        package->beginUpdate();
        auto first = package->getFile("first", false)->open(kCreate, false);
        *first << "one";
        WriteEntry(*package, "second", "two");
        *first << " more";
        first->close();
        WriteEntry(*package, "first", "rewritten");
        package->endUpdate();
    }
    auto package = Open(dir / "p.zip", kRead);
    EXPECT_EQ(ReadEntry(*package, "first"), "rewritten");
    EXPECT_EQ(ReadEntry(*package, "second"), "two");
    EXPECT_EQ(Names(*package), (std::set<std::string>{"first", "second"}));
}

TEST(ZipPackageTest, SaveAsCopiesUntouchedEntriesRaw) {
    ScratchDir dir;
    MakePackage(dir / "p.zip", {{"a.txt", std::string(4000, 'a')}, {"b.bin", Noise(500, 1)}});
    auto package = Open(dir / "p.zip", kRead);
    auto before = package->getFile("a.txt", true);
    const uint32_t crc = before->getCRC32();
    const uint64_t compressed = before->getCompressedSize64();
    package->saveAs(dir / "copy.zip", kCreate);
    EXPECT_EQ(package->getName(), dir / "copy.zip");
    auto copy = Open(dir / "copy.zip", kRead);
    auto after = copy->getFile("a.txt", true);
    EXPECT_EQ(after->getCRC32(), crc);
    EXPECT_EQ(after->getCompressedSize64(), compressed);
    EXPECT_EQ(ReadEntry(*copy, "a.txt"), std::string(4000, 'a'));
    EXPECT_EQ(copy->checkConformance(), 0);

    // Saving onto the package's own file replaces it whole.
    auto self = Open(dir / "p.zip", kRead);
    self->saveAs(dir / "p.zip", kCreate);
    EXPECT_EQ(ReadEntry(*Open(dir / "p.zip", kRead), "b.bin"), Noise(500, 1));
}

TEST(ZipPackageTest, UpdateStateErrorsAndCancel) {
    ScratchDir dir;
    MakePackage(dir / "p.zip", {{"a.txt", "a"}});
    const std::string before = ReadAll(dir / "p.zip");
    auto reader = Open(dir / "p.zip", kRead);
    EXPECT_EQ(PackageErrorOf([&] { reader->endUpdate(); }), PkgErrUpdateNotInProgress);
    EXPECT_EQ(PackageErrorOf([&] { reader->beginUpdate(); }), PkgErrUpdateRequiresWrite);
    EXPECT_EQ(PackageErrorOf([&] { reader->beginUpdate(dir / "x.zip", ios_base::in); }),
              PkgErrUpdateRequiresWrite);

    auto package = Open(dir / "p.zip", kUpdate);
    package->beginUpdate();
    EXPECT_EQ(PackageErrorOf([&] { package->beginUpdate(); }), PkgErrUpdateInProgress);
    WriteEntry(*package, "new.txt", "n");
    package->cancelUpdate();
    EXPECT_EQ(package->entryExists("new.txt"), PkgEntryNone);
    EXPECT_EQ(ReadEntry(*package, "a.txt"), "a");
    EXPECT_EQ(ReadAll(dir / "p.zip"), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".ucf"), std::string::npos) << entry.path();
    }
    package->close();
    EXPECT_EQ(PackageErrorOf([&] { package->getFile("a.txt", true); }), PkgErrIllegalState);
}

TEST(ZipPackageTest, CreateModeLeavesAnExistingFileUntilCommitted) {
    ScratchDir dir;
    WriteAll(dir / "p.zip", "previous contents");
    {
        auto package = Open(dir / "p.zip", kCreate);
        package->setMIMEType("application/vnd.veyra.oxl");
        EXPECT_EQ(ReadAll(dir / "p.zip"), "previous contents");
    }
    EXPECT_EQ(ReadAll(dir / "p.zip"), "previous contents");
}

namespace {
// Publishing fails as a full disk would.
class FailingFileSystem : public BasePkgFileSystem {
public:
    void publishFile(IPkgFSFile&, const std::shared_ptr<IPkgFSFileName>&) override {
        throw PkgIOException(std::string("No space left on device"));
    }
};
} // namespace

TEST(ZipPackageTest, FailedCommitKeepsTheOriginalAndLeavesNoStrayFile) {
    ScratchDir dir;
    MakePackage(dir / "p.zip", {{"a.txt", "original"}});
    const std::string before = ReadAll(dir / "p.zip");
    FailingFileSystem failing;
    auto package = ZipPackageFactory::getInstance()->openPackage(dir / "p.zip", kUpdate, &failing);
    package->beginUpdate();
    WriteEntry(*package, "a.txt", "changed");
    EXPECT_EQ(PackageErrorOf([&] { package->endUpdate(); }), PkgErrUnknown);
    EXPECT_EQ(ReadAll(dir / "p.zip"), before);
    EXPECT_EQ(ReadEntry(*package, "a.txt"), "original");
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(ZipPackageTest, MimetypeConformance) {
    ScratchDir dir;
    ASSERT_EQ(RunPython("import zipfile\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "bad.zip" +
                        "\",\"w\",zipfile.ZIP_DEFLATED)\n"
                        "z.writestr(\"mimetype\",\"text/x\\n\")\n"
                        "z.writestr(\"a.txt\",\"a\")\n"
                        "z.close()"),
              0);
    EXPECT_EQ(Open(dir / "bad.zip", kRead)->checkConformance(), PkgErrInvalidMimetype);
    EXPECT_EQ(Open(dir / "bad.zip", kRead)->getMIMEType(), "text/x");

    struct Policy : IPkgPolicies {
        int bits;
        explicit Policy(int b) : bits(b) {}
        int getPolicy(Policies policy) const override { return policy == PolicyConformance ? bits : 0; }
    };
    Policy refuse(2), repair(1);
    auto* factory = ZipPackageFactory::getInstance();
    EXPECT_EQ(PackageErrorOf([&] { factory->openPackage(dir / "bad.zip", kRead, nullptr, &refuse); }),
              PkgErrInvalidMimetype);
    {
        auto package = factory->openPackage(dir / "bad.zip", kUpdate, nullptr, &repair);
        EXPECT_EQ(PackageErrorOf([&] { package->getFile("mimetype", true)->remove(); }), PkgErrConformance);
        package->saveAs(dir / "fixed.zip", kCreate);
    }
    auto fixed = Open(dir / "fixed.zip", kRead);
    EXPECT_EQ(fixed->checkConformance(), 0);
    EXPECT_EQ(fixed->getMIMEType(), "text/x");
    EXPECT_EQ(ReadEntry(*fixed, "a.txt"), "a");
}

TEST(ZipPackageTest, CommentAndZipPropertiesSurviveASave) {
    ScratchDir dir;
    {
        auto package = Open(dir / "p.zip", kCreate);
        EXPECT_EQ(PackageErrorOf([&] { package->setProperty(UCFPropZipComment, std::string(65535, 'c')); }),
                  PkgErrBadArgument);
        package->setProperty(UCFPropZipComment, std::string(65534, 'c'));
        auto file = package->getFile("t", false);
        file->setProperty(UCFPropZipTypeCreator, "5445585454545454");
        file->setProperty(UCFPropZipDate, "2154");
        BasePackageUpdate update(package);
        WriteEntry(*package, "t", "typed");
        EXPECT_EQ(PackageErrorOf([&] { file->setProperty(UCFPropZipTime, "0000"); }), PkgErrUnsupported);
        EXPECT_EQ(PackageErrorOf([&] { file->getProperty(UCFPropDateTime); }), PkgErrUnsupported);
    }
    auto package = Open(dir / "p.zip", kRead);
    EXPECT_EQ(package->getProperty(UCFPropZipComment), std::string(65534, 'c'));
    auto file = package->getFile("t", true);
    EXPECT_EQ(file->getProperty(UCFPropZipTypeCreator), "5445585454545454");
    EXPECT_EQ(file->getProperty(UCFPropZipDate), "2154");
    EXPECT_EQ(RunPython("import zipfile,sys\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "p.zip" +
                        "\")\n"
                        "sys.exit(0 if z.testzip() is None and len(z.comment)==65534 else 1)"),
              0);
}

// Postfix increment answers an iterator that stays on the entry it was on.
TEST(ZipPackageTest, PostfixIncrementKeepsThePreviousPlace) {
    ScratchDir dir;
    MakePackage(dir / "p.zip", {{"a", "1"}, {"b", "2"}});
    auto package = Open(dir / "p.zip", kRead);
    std::vector<std::string> seen;
    for (BasePkgEntryIterator it(*package, ""); it.isValid();) {
        BasePkgEntryIterator before = it++;
        ASSERT_TRUE(before.isValid());
        seen.push_back(before->getName());
        if (it.isValid()) {
            EXPECT_NE(before->getName(), it->getName());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"mimetype", "a", "b"}));
}

// A peek fills the stream's buffer; reads after it still go on from where the last one ended.
TEST(ZipPackageTest, ShortReadsAfterPeekAdvance) {
    ScratchDir dir;
    const std::string noise = Noise(3000, 11);
    for (const int method : {0, 8}) {
        SCOPED_TRACE(method);
        MakePackage(dir / "p.zip", {{"n.bin", noise}}, method);
        auto package = Open(dir / "p.zip", kRead);
        auto stream = package->getFile("n.bin", true)->open(kRead, false);
        EXPECT_EQ(stream->peek(), static_cast<unsigned char>(noise[0]));
        char first[10], second[10];
        stream->read(first, 10);
        stream->read(second, 10);
        EXPECT_EQ(std::string(first, 10) + std::string(second, 10), noise.substr(0, 20));
        stream->close();
    }
}

// Repairing a package that lacks "mimetype" needs one set before the update; without it the
// update is refused with the missing-mimetype error and the package on disk stays as it was.
TEST(ZipPackageTest, RepairedPackageWithoutMimetypeRefusesToUpdate) {
    class Repair : public IPkgPolicies {
    public:
        int getPolicy(Policies policy) const override { return policy == PolicyConformance ? 1 : 0; }
    } repair;
    ScratchDir dir;
    {
        auto package = Open(dir / "p.zip", kCreate);
        BasePackageUpdate update(package);
        WriteEntry(*package, "a.txt", "a");
    }
    const std::string before = ReadAll(dir / "p.zip");
    auto package = ZipPackageFactory::getInstance()->openPackage(dir / "p.zip", kUpdate, nullptr, &repair);
    EXPECT_EQ(PackageErrorOf([&] { package->beginUpdate(); }), PkgErrMissingMimetype);
    EXPECT_EQ(ReadAll(dir / "p.zip"), before);

    package->setMIMEType("application/vnd.veyra.oxl");
    package->beginUpdate();
    WriteEntry(*package, "b.txt", "b");
    package->endUpdate();
    package->close();
    auto repaired = Open(dir / "p.zip", kRead);
    EXPECT_EQ(repaired->checkConformance(), 0);
    EXPECT_EQ(ReadEntry(*repaired, "a.txt"), "a");
    EXPECT_EQ(ReadEntry(*repaired, "b.txt"), "b");
}

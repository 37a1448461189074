#include "PackageTestSupport.h"
#include "package/pkg/ZipPackageFactory.h"

#include <gtest/gtest.h>
#include <map>

using namespace pkg;
using namespace pkg::zip;
using std::ios_base;

namespace {
const auto kRead = ios_base::in | ios_base::binary;
const auto kUpdate = ios_base::in | ios_base::out | ios_base::binary;
const auto kCreate = ios_base::out | ios_base::trunc | ios_base::binary;

class DescriptorPolicy : public IPkgPolicies {
public:
    int getPolicy(Policies policy) const override { return policy == PolicyDataDescriptor ? 2 : 0; }
};

std::shared_ptr<IPackage> Open(const std::string& path, OpenMode mode, IPkgPolicies* policies = nullptr) {
    return ZipPackageFactory::getInstance()->openPackage(path, mode, nullptr, policies);
}

int Shell(const std::string& command) {
    return std::system(("(" + command + ") >/dev/null 2>&1").c_str());
}

bool OthersAccept(const std::string& zip) {
    return Shell("unzip -tq '" + zip + "'") == 0 &&
           RunPython("import zipfile,sys\nsys.exit(1 if zipfile.ZipFile(\"" + zip +
                     "\").testzip() else 0)") == 0;
}

// Every file entry of the package, by name.
std::map<std::string, std::string> Contents(const std::string& zip) {
    auto package = Open(zip, kRead);
    std::map<std::string, std::string> files;
    for (BasePkgEntryIterator it(*package, ""); it.isValid(); ++it) {
        if (it->getEntryType() == PkgEntryFile) {
            files[it->getName()] = ReadEntry(*package, it->getName());
        }
    }
    return files;
}

std::string Text(size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (auto& c : data) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>('a' + (seed >> 16) % 7);
    }
    return data;
}
} // namespace

// Every kind of package we write, first made, then updated in place, then saved elsewhere,
// passes unzip's and Python's own tests.
TEST(InteropTest, OurPackagesPassOtherToolsTests) {
    ScratchDir dir;
    DescriptorPolicy descriptors;
    for (IPkgPolicies* policies :
         {static_cast<IPkgPolicies*>(nullptr), static_cast<IPkgPolicies*>(&descriptors)}) {
        SCOPED_TRACE(policies ? "descriptors" : "plain");
        const std::string zip = dir / (policies ? "dd.zip" : "plain.zip");
        {
            auto package = Open(zip, kCreate, policies);
            package->setMIMEType("application/vnd.veyra.oxl");
            package->beginUpdate();
            WriteEntry(*package, "a/text.xml", Text(40000, 1));
            WriteEntry(*package, "a/stored.bin", Text(3000, 2), 0);
            WriteEntry(*package, "empty", "");
            package->getDirectory("folder", false)->create();
            package->endUpdate();
        }
        EXPECT_TRUE(OthersAccept(zip));
        {
            auto package = Open(zip, kUpdate, policies);
            package->beginUpdate();
            WriteEntry(*package, "b/new.txt", "added later");
            package->getFile("a/stored.bin", true)->remove();
            package->endUpdate();
            package->saveAs(dir / "copy.zip", kCreate);
        }
        EXPECT_TRUE(OthersAccept(zip));
        EXPECT_TRUE(OthersAccept(dir / "copy.zip"));
        const auto files = Contents(dir / "copy.zip");
        EXPECT_EQ(files.size(), 4u);
        EXPECT_EQ(files.at("a/text.xml"), Text(40000, 1));
        EXPECT_EQ(files.at("b/new.txt"), "added later");
    }
}

// Archives made by zip (plain, streamed with data descriptors, forced Zip64) read back exactly.
TEST(InteropTest, ArchivesMadeByZipReadBackExactly) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "src/sub");
    WriteAll(dir / "src/big.txt", Text(200000, 3));
    WriteAll(dir / "src/sub/small.txt", "small");
    WriteAll(dir / "src/empty", "");
    const std::string in = "cd '" + dir / "src" + "' && ";
    ASSERT_EQ(Shell(in + "zip -qr ../plain.zip ."), 0);
    ASSERT_EQ(Shell(in + "zip -qr - . | cat > ../streamed.zip"), 0);
    ASSERT_EQ(Shell(in + "zip -qr -fz ../zip64.zip ."), 0);
    for (const char* name : {"plain.zip", "streamed.zip", "zip64.zip"}) {
        SCOPED_TRACE(name);
        const auto files = Contents(dir / name);
        EXPECT_EQ(files.size(), 3u);
        EXPECT_EQ(files.at("big.txt"), Text(200000, 3));
        EXPECT_EQ(files.at("sub/small.txt"), "small");
        EXPECT_EQ(files.at("empty"), "");
    }
    // Standard input becomes the entry "-", Zip64 and streamed at once.
    ASSERT_EQ(Shell("cat '" + dir / "src/big.txt" + "' | zip -q '" + dir / "stdin.zip" + "' -"), 0);
    EXPECT_EQ(Contents(dir / "stdin.zip").at("-"), Text(200000, 3));
}

// Python's forced Zip64 records and an archive of 65,536 entries read back exactly.
TEST(InteropTest, ArchivesMadeByPythonReadBackExactly) {
    ScratchDir dir;
    ASSERT_EQ(
        RunPython(
            "import zipfile\n"
            "z=zipfile.ZipFile(\"" +
            dir / "f64.zip" +
            "\",\"w\",zipfile.ZIP_DEFLATED)\n"
            "for i in range(3):\n"
            "  with z.open(\"e%d.txt\" % i,\"w\",force_zip64=True) as f: f.write(b\"entry %d \" % i * 1000)\n"
            "z.close()\n"
            "z=zipfile.ZipFile(\"" +
            dir / "many.zip" +
            "\",\"w\")\n"
            "for i in range(65536): z.writestr(\"d/%05d\" % i, str(i))\n"
            "z.close()"),
        0);
    const auto forced = Contents(dir / "f64.zip");
    ASSERT_EQ(forced.size(), 3u);
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        expected += "entry 2 ";
    }
    EXPECT_EQ(forced.at("e2.txt"), expected);

    const auto many = Contents(dir / "many.zip");
    ASSERT_EQ(many.size(), 65536u);
    EXPECT_EQ(many.at("d/00000"), "0");
    EXPECT_EQ(many.at("d/65535"), "65535");
}

// Entries copied from an all-Zip64 archive (a folder among them) keep local headers that agree
// with their central records, whether the package is updated in place or saved elsewhere.
TEST(InteropTest, EntriesCopiedFromZip64ArchiveStayValid) {
    ScratchDir dir;
    std::filesystem::create_directories(dir / "src/d");
    WriteAll(dir / "src/f.txt", "hi\n");
    ASSERT_EQ(Shell("cd '" + dir / "src" + "' && zip -q -fz ../z.zip d/ f.txt"), 0);
    {
        auto package = Open(dir / "z.zip", kUpdate);
        package->beginUpdate();
        WriteEntry(*package, "new.txt", "x\n");
        package->endUpdate();
        package->saveAs(dir / "copy.zip", kCreate);
    }
    for (const char* name : {"z.zip", "copy.zip"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(OthersAccept(dir / name));
        const auto files = Contents(dir / name);
        EXPECT_EQ(files.at("f.txt"), "hi\n");
        EXPECT_EQ(files.at("new.txt"), "x\n");
    }
}

// Every deflated entry of a package holds exactly what zlib makes of its data with the package's
// settings (default level, raw deflate, memory level 9), also when it follows other entries.
TEST(InteropTest, DeflatedEntriesMatchZlibByteForByte) {
    ScratchDir dir;
    const std::vector<std::string> texts = {Text(100000, 4), Text(5, 5), Text(40000, 6), Text(70000, 7)};
    {
        auto package = Open(dir / "p.zip", kCreate);
        BasePackageUpdate update(package);
        for (size_t i = 0; i < texts.size(); ++i) {
            WriteAll(dir / std::to_string(i), texts[i]);
            WriteEntry(*package, "e" + std::to_string(i), texts[i]);
        }
    }
    ASSERT_EQ(RunPython("import zlib\n"
                        "for i in range(" +
                        std::to_string(texts.size()) +
                        "):\n"
                        "  c=zlib.compressobj(-1,zlib.DEFLATED,-15,9)\n"
                        "  d=open(\"" +
                        dir.path() +
                        "/%d\" % i,\"rb\").read()\n"
                        "  open(\"" +
                        dir.path() + "/%d.z\" % i,\"wb\").write(c.compress(d)+c.flush())"),
              0);
    auto package = Open(dir / "p.zip", kRead);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        auto stream = package->getFile("e" + std::to_string(i), true)->open(kRead, true);
        const std::string raw(std::istreambuf_iterator<char>(*stream), {});
        stream->close();
        EXPECT_EQ(raw, ReadAll(dir / (std::to_string(i) + ".z")));
    }
}

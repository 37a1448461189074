#include "PackageTestSupport.h"
#include "package/pkg/ZipPackageFactory.h"
#include "package/pkg/ZipRecords.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pkg;
using namespace pkg::zip;

namespace {
std::string Noise(size_t size) {
    std::string data(size, '\0');
    unsigned seed = 5;
    for (auto& c : data) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return data;
}

// "mimetype", a deflated text and a stored one.
std::string ValidArchive(const ScratchDir& dir) {
    const std::string path = dir / "valid.zip";
    {
        auto package =
            ZipPackageFactory::getInstance()->openPackage(path, std::ios_base::out | std::ios_base::trunc);
        package->setMIMEType("application/x-test");
        BasePackageUpdate update(package);
        WriteEntry(*package, "d.txt", std::string(3000, 'd') + Noise(500), 8);
        WriteEntry(*package, "s.txt", "stored text", 0);
    }
    return ReadAll(path);
}

struct Layout {
    size_t end;       // end record
    size_t directory; // first central header
    size_t deflated;  // central header of d.txt
    size_t stored;    // central header of s.txt
    size_t deflatedData;
};

Layout Parse(const std::string& zip) {
    const auto* p = reinterpret_cast<const uint8_t*>(zip.data());
    Layout layout{};
    layout.end = zip.size() - 22;
    layout.directory = Get32(p + layout.end + 16);
    for (size_t at = layout.directory; at < layout.end;) {
        const std::string name = zip.substr(at + 46, Get16(p + at + 28));
        if (name == "d.txt") {
            layout.deflated = at;
        } else if (name == "s.txt") {
            layout.stored = at;
        }
        at += 46 + Get16(p + at + 28) + Get16(p + at + 30) + Get16(p + at + 32);
    }
    const size_t local = Get32(p + layout.deflated + 42);
    layout.deflatedData = local + 30 + Get16(p + local + 26) + Get16(p + local + 28);
    return layout;
}

void Put(std::string& zip, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        zip[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
}

// Opens, lists and reads every entry; answers the package error code, or 0.
int ReadEverything(const std::string& path) {
    return std::max(0, PackageErrorOf([&] {
                        auto package = ZipPackageFactory::getInstance()->openPackage(path, std::ios_base::in);
                        for (BasePkgEntryIterator it(*package, ""); it.isValid(); ++it) {
                            auto entry = *it;
                            if (entry->getEntryType() == PkgEntryFile) {
                                auto stream =
                                    entry->toFile()->open(std::ios_base::in | std::ios_base::binary, false);
                                std::string data(std::istreambuf_iterator<char>(*stream), {});
                                stream->close();
                            }
                        }
                    }));
}
} // namespace

TEST(CorruptInputTest, EveryDamageGivesAClearError) {
    ScratchDir dir;
    const std::string valid = ValidArchive(dir);
    const Layout layout = Parse(valid);
    WriteAll(dir / "check.zip", valid);
    ASSERT_EQ(ReadEverything(dir / "check.zip"), 0);

    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        int code;
    } cases[] = {
        {"shorter than an end record", [](std::string& z) { z = z.substr(0, 10); }, PkgErrECDRead},
        {"no end record", [](std::string& z) { z = z.substr(0, 25); }, PkgErrECDNotFound},
        {"huge file without end record",
         [](std::string& z) { z = z.substr(0, 4) + std::string(300000, 'x'); }, PkgErrECDNotFound},
        {"directory cut short",
         [&](std::string& z) { z = z.substr(0, layout.directory + 20) + z.substr(layout.end); },
         PkgErrTooManyEntries},
        {"count larger than the directory",
         [&](std::string& z) { Put(z, layout.end + 8, 60000, 2), Put(z, layout.end + 10, 60000, 2); },
         PkgErrTooManyEntries},
        {"directory offset past the end", [&](std::string& z) { Put(z, layout.end + 16, 0x7FFFFFF0, 4); },
         PkgErrTooManyEntries},
        {"Zip64 marker without locator", [&](std::string& z) { Put(z, layout.end + 10, 0xFFFF, 2); },
         PkgErrZip64LocatorSignature},
        {"bad central signature", [&](std::string& z) { Put(z, layout.directory, 0x12345678, 4); },
         PkgErrCDHSignature},
        {"local offset past the directory",
         [&](std::string& z) { Put(z, layout.deflated + 42, 0x7FFFFFF0, 4); }, PkgErrReading},
        {"local offset into data",
         [&](std::string& z) { Put(z, layout.stored + 42, static_cast<uint32_t>(layout.deflatedData), 4); },
         PkgErrLFHSignature},
        {"stored sizes differ", [&](std::string& z) { Put(z, layout.stored + 24, 5, 4); }, PkgErrReading},
        {"deflate ceiling exceeded", [&](std::string& z) { Put(z, layout.deflated + 24, 0x7FFFFFFF, 4); },
         PkgErrReading},
        {"declared smaller than the data", [&](std::string& z) { Put(z, layout.deflated + 24, 100, 4); },
         PkgErrReading},
        {"inflated data ends before its declared size",
         [&](std::string& z) { Put(z, layout.deflated + 24, 3501, 4); }, PkgErrReading},
        {"stored data ends before its declared size",
         [&](std::string& z) {
             Put(z, layout.stored + 20, 100000, 4), Put(z, layout.stored + 24, 100000, 4);
         },
         PkgErrReading},
        {"CRC mismatch", [&](std::string& z) { z[layout.deflated + 16] ^= 1; }, PkgErrReading},
        {"corrupt deflate data",
         [&](std::string& z) {
             for (size_t i = 0; i < 40; ++i)
                 z[layout.deflatedData + i] = '\xFF';
         },
         PkgErrDecompressing},
        {"split archive", [](std::string& z) { Put(z, 0, kSplitSignature, 4); }, PkgErrSplitZip},
        {"only an end record",
         [&](std::string& z) {
             z = z.substr(layout.end);
             Put(z, 8, 0, 2), Put(z, 10, 0, 2), Put(z, 16, 0, 4);
         },
         PkgErrNotAPackage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = valid;
        c.damage(damaged);
        WriteAll(dir / "damaged.zip", damaged);
        EXPECT_EQ(ReadEverything(dir / "damaged.zip"), c.code);
    }
}

TEST(CorruptInputTest, OverrunningExtraBlocksAreIgnored) {
    ScratchDir dir;
    std::string zip = ValidArchive(dir);
    const Layout layout = Parse(zip);
    // Give s.txt an extra field whose blocks claim more than they hold.
    const auto* p = reinterpret_cast<const uint8_t*>(zip.data());
    const size_t nameEnd = layout.stored + 46 + Get16(p + layout.stored + 28);
    const std::string extra = std::string("\x05\x27\xFF\xFF"
                                          "ZPIT",
                                          8) +
                              std::string("\x01\x00\x40\x00", 4);
    zip.insert(nameEnd, extra);
    Put(zip, layout.stored + 30, static_cast<uint32_t>(extra.size()), 2);
    const size_t end = zip.size() - 22;
    Put(zip, end + 12,
        Get32(reinterpret_cast<const uint8_t*>(zip.data()) + end + 12) + static_cast<uint32_t>(extra.size()),
        4);
    WriteAll(dir / "extra.zip", zip);
    EXPECT_EQ(ReadEverything(dir / "extra.zip"), 0);
    auto package = ZipPackageFactory::getInstance()->openPackage(dir / "extra.zip", std::ios_base::in);
    EXPECT_EQ(ReadEntry(*package, "s.txt"), "stored text");
    EXPECT_EQ(package->getFile("s.txt", true)->getProperty(UCFPropZipTypeCreator), "");
}

TEST(CorruptInputTest, DuplicateNamesAreVisitedOnceFirstWins) {
    ScratchDir dir;
    ASSERT_EQ(RunPython("import zipfile,warnings\n"
                        "warnings.simplefilter(\"ignore\")\n"
                        "z=zipfile.ZipFile(\"" +
                        dir / "dup.zip" +
                        "\",\"w\")\n"
                        "z.writestr(\"x.txt\",\"first\")\n"
                        "z.writestr(\"/x.txt\",\"second\")\n"
                        "z.close()"),
              0);
    auto package = ZipPackageFactory::getInstance()->openPackage(dir / "dup.zip", std::ios_base::in);
    int count = 0;
    for (BasePkgEntryIterator it(*package, ""); it.isValid(); ++it) {
        ++count;
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ReadEntry(*package, "x.txt"), "first");
}

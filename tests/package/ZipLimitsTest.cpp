#include "package/pkg/ZipPackage.h"
#include "package/pkg/ZipPackageFactory.h"
#include "package/pkg/ZipRecords.h"
#include "package/pkg/ZpCentralDirEntry.h"
#include "package/pkg/ZpLocalFileEntry.h"
#include "MemoryFileSystem.h"
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

using namespace pkg;
using namespace pkg::zip;
using std::ios_base;

namespace {
constexpr uint64_t kBelow = 0xFFFFFFFEull, kAt = 0xFFFFFFFFull;

std::string CentralBytes(ZpCentralDirEntry& entry, PkgPropertyMgr& properties) {
    MemoryFileSystem fs;
    auto file = fs.openFile(fs.getFSFileName("cd"), ios_base::in | ios_base::out | ios_base::trunc);
    entry.writeCDH(*file, properties);
    return fs.storage("cd")->bytes();
}
} // namespace

// The central Zip64 block holds exactly the values whose 32-bit field overflows, in the order
// uncompressed, compressed, offset; and reading it back restores all three.
TEST(ZipLimitsTest, CentralZip64BlockHoldsOnlyTheOverflowingValues) {
    PkgPropertyMgr properties(nullptr, nullptr);
    for (int mask = 0; mask < 8; ++mask) {
        for (const uint64_t big : {kBelow, kAt, uint64_t{0x123456789}}) {
            SCOPED_TRACE(std::to_string(mask) + " " + std::to_string(big));
            ZpCentralDirEntry entry(0);
            entry.setFilename("f");
            entry.m_uncompressedSize = (mask & 1) ? big : 10;
            entry.m_compressedSize = (mask & 2) ? big : 9;
            entry.m_localHeaderOffset = (mask & 4) ? big : 8;
            const std::string bytes = CentralBytes(entry, properties);
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
            const size_t wide = big >= kAt ? static_cast<size_t>(__builtin_popcount(mask)) : 0;
            ASSERT_EQ(Get16(p + 30), wide ? 4 + 8 * wide : 0);
            if (wide) {
                EXPECT_EQ(Get16(p + 47), kZip64BlockId);
                EXPECT_EQ(Get16(p + 49), 8 * wide);
                for (size_t i = 0; i < wide; ++i) {
                    EXPECT_EQ(Get64(p + 51 + 8 * i), big);
                }
            }
            EXPECT_EQ(Get32(p + 24), (mask & 1) ? static_cast<uint32_t>(std::min(big, kAt)) : 10u);

            MemoryFileSystem fs;
            fs.put("cd", bytes);
            auto file = fs.openFile(fs.getFSFileName("cd"), ios_base::in);
            ZpCentralDirEntry back;
            back.readCDH(*file, properties);
            EXPECT_EQ(back.m_uncompressedSize, entry.m_uncompressedSize);
            EXPECT_EQ(back.m_compressedSize, entry.m_compressedSize);
            EXPECT_EQ(back.m_localHeaderOffset, entry.m_localHeaderOffset);
        }
    }
}

// The local header takes its 20-byte Zip64 block whenever the data may reach the limit: a size
// announced at the limit, or deflate's worst case of the size.
TEST(ZipLimitsTest, LocalZip64BlockIsChosenUpFrontAndMissingItIsError7) {
    PkgPropertyMgr properties(nullptr, nullptr);
    const uint64_t deflateEdge = kAt - 0x100000;
    struct Case {
        uint64_t size;
        int method;
        bool zip64;
    } cases[] = {{kBelow, 0, false},     {kAt, 0, true},   {deflateEdge, 0, false},
                 {deflateEdge, 8, true}, {1000, 8, false}, {0, 8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.method));
        ZpCentralDirEntry central(0);
        central.setFilename("f");
        central.m_header.method = static_cast<uint16_t>(c.method);
        central.m_uncompressedSize = central.m_compressedSize = c.size;
        ZpLocalFileEntry local(central, properties);
        EXPECT_EQ(local.m_header.extraLength, c.zip64 ? 20 : 0);
        EXPECT_EQ(local.m_zip64, c.zip64);
    }
    // Data that reaches the limit without the block cannot be described: error 7 at exactly
    // 0xFFFFFFFF, not at 2^32.
    for (const uint64_t actual : {kBelow, kAt}) {
        ZpCentralDirEntry central(0);
        central.setFilename("f");
        ZpLocalFileEntry local(central, properties);
        central.m_uncompressedSize = central.m_compressedSize = actual;
        const int code = PackageErrorOf([&] { local.updateFromCDEntry(false, central); });
        EXPECT_EQ(code, actual == kAt ? PkgErrFileTooBig : -1);
    }
}

// Lengths composed at write time never wrap their 16-bit fields.
TEST(ZipLimitsTest, ComposedExtraFieldAndCommentOverflowAreError22) {
    PkgPropertyMgr properties(nullptr, nullptr);
    for (const size_t other : {65535u - 4 - 8 - 4, 65535u - 4 - 8 - 3}) {
        ZpCentralDirEntry entry(0);
        entry.setFilename("f");
        entry.m_extra.assign(4 + other, 0);
        Put16(entry.m_extra.data(), 0x7777);
        Put16(entry.m_extra.data() + 2, static_cast<uint16_t>(other));
        entry.m_localHeaderOffset = kAt;
        const int code = PackageErrorOf([&] { CentralBytes(entry, properties); });
        EXPECT_EQ(code, 4 + other + 12 > 0xFFFF ? PkgErrBadArgument : -1);
    }

    MemoryFileSystem fs;
    for (const size_t length : {65535u, 65536u}) {
        properties.setZipProperty("/", UCFPropZipComment, std::string(length, 'c'), false);
        ZpCentralDir directory(true);
        auto file = fs.openFile(fs.getFSFileName("ecd"), ios_base::in | ios_base::out | ios_base::trunc);
        const int code = PackageErrorOf([&] { directory.writeECD(*file, properties); });
        EXPECT_EQ(code, length > 65535 ? PkgErrBadArgument : -1);
        EXPECT_EQ(fs.storage("ecd")->size, length > 65535 ? 0u : 22u + length);
    }
}

// A package whose output reaches past 4 GiB (a sparse in-memory file, never 4 GiB of data):
// the local header offsets at and past the limit go to Zip64 form, the directory gets the Zip64
// end records, and everything reads back.
TEST(ZipLimitsTest, OffsetsPastFourGigabytesRoundTrip) {
    for (const uint64_t offset : {kBelow, kAt, uint64_t{0x140000000}}) {
        SCOPED_TRACE(offset);
        MemoryFileSystem fs;
        auto package = ZipPackageFactory::getInstance()->openPackage(
            "big.zip", ios_base::out | ios_base::trunc | ios_base::binary, &fs);
        package->setMIMEType("application/vnd.veyra.oxl");
        package->beginUpdate();
        // Stretch the new archive so the next entry's local header starts exactly at `offset`.
        dynamic_cast<ZipPackage&>(*package).zipFile(true)->truncate(offset);
        WriteEntry(*package, "far.txt", "far away text far away text", 8);
        package->endUpdate();
        package->close();

        const auto storage = fs.storage("big.zip");
        ASSERT_TRUE(storage);
        uint8_t end[22], locator[20];
        storage->read(storage->size - 22, end, sizeof(end));
        EXPECT_EQ(Get32(end), kEndRecordSignature);
        storage->read(storage->size - 42, locator, sizeof(locator));
        EXPECT_EQ(Get32(locator) == kZip64LocatorSignature, true);
        EXPECT_EQ(Get32(end + 16), static_cast<uint32_t>(kAt));

        auto reread = ZipPackageFactory::getInstance()->openPackage("big.zip", ios_base::in, &fs);
        EXPECT_EQ(reread->checkConformance(), 0);
        EXPECT_EQ(ReadEntry(*reread, "far.txt"), "far away text far away text");
        auto* zip = dynamic_cast<ZipPackage*>(reread.get());
        const ZpCentralDirEntry* far = zip->centralDir()->getCDirEntry("far.txt");
        ASSERT_TRUE(far);
        EXPECT_EQ(far->m_localHeaderOffset, offset);
        EXPECT_EQ(far->m_header.localHeaderOffset, static_cast<uint32_t>(std::min(offset, kAt)));
        EXPECT_EQ(far->m_extra.size(), offset >= kAt ? 12u : 0u);
        EXPECT_EQ(far->m_header.versionNeeded, offset >= kAt ? 45 : 20);
    }
}

#include "package/pkg/ZpLocalFileEntry.h"

#include "package/pkg/BasePkgHexStrings.h"
#include "package/pkg/IPkgFileSystem.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/PkgPropertyMgr.h"
#include "package/pkg/ZipEntryIO.h"
#include "package/pkg/ZpCentralDirEntry.h"

#include <zlib.h>

namespace pkg::zip {

namespace {
constexpr size_t kZip64LocalSize = 20;
} // namespace

ZpLocalFileEntry::ZpLocalFileEntry(const ZpCentralDirEntry& central, PkgPropertyMgr& properties)
    : m_header(central.m_header.toLocalHeader()), m_name(central.m_name),
      m_propertyName(central.lookupName()) {
    // Deflate can grow incompressible data, so a deflated entry whose bound reaches the
    // limit carries the block from the start.
    m_zip64 = NeedsZip64(central.m_uncompressedSize) || NeedsZip64(central.m_compressedSize) ||
              (central.m_header.method == 8 &&
               NeedsZip64(deflateBound(nullptr, static_cast<uLong>(central.m_uncompressedSize))));
    const std::string typeCreator = m_propertyName.empty()
                                        ? std::string()
                                        : properties.getZipProperty(m_propertyName, UCFPropZipTypeCreator);
    if (m_zip64) {
        uint8_t block[kZip64LocalSize];
        Put16(block, kZip64BlockId);
        Put16(block + 2, 16);
        Put64(block + 4, central.m_uncompressedSize);
        Put64(block + 12, central.m_compressedSize);
        m_extra.insert(m_extra.end(), block, block + sizeof(block));
        m_header.compressedSize = static_cast<uint32_t>(kZip64Limit32);
        m_header.uncompressedSize = static_cast<uint32_t>(kZip64Limit32);
    } else {
        // A central record may mark small sizes as held in its Zip64 block (archivers that
        // write every entry in Zip64 form do); this header carries no such block, so it
        // states the sizes itself.
        m_header.compressedSize = static_cast<uint32_t>(central.m_compressedSize);
        m_header.uncompressedSize = static_cast<uint32_t>(central.m_uncompressedSize);
    }
    if (!typeCreator.empty()) {
        ExtraData_2705 block;
        size_t length = sizeof(block.codes);
        BasePkgHexStrings::getInstance().decodeHexString(typeCreator, block.codes, length);
        uint8_t bytes[ExtraData_2705::kSize];
        block.store(bytes);
        m_extra.insert(m_extra.end(), bytes, bytes + sizeof(bytes));
    }
    m_header.extraLength = static_cast<uint16_t>(m_extra.size());
}

long ZpLocalFileEntry::findZip64Block() const {
    long found = -1;
    ForEachExtraBlock(m_extra, [&found](uint16_t id, size_t at, const uint8_t*, size_t size) {
        if (id == kZip64BlockId && size == 16) {
            found = static_cast<long>(at);
            return false;
        }
        return true;
    });
    return found;
}

void ZpLocalFileEntry::readLFH(IPkgFSFileCommon& file) {
    ReadHeaderRecord(file, m_header, PkgErrLFHSignature, m_name, m_extra);
    m_zip64 = findZip64Block() >= 0;
}

void ZpLocalFileEntry::writeLFH(IPkgFSFileCommon& file, PkgPropertyMgr& properties) {
    if (!m_propertyName.empty()) {
        ApplyDateTimeProperties(properties, m_propertyName, m_header.date, m_header.time);
    }
    const long zip64 = findZip64Block();
    m_zip64Position = zip64 >= 0 ? static_cast<size_t>(zip64) : 0;
    std::vector<uint8_t> record(LocalFileHeader::kSize);
    m_header.store(record.data());
    record.insert(record.end(), m_name.begin(), m_name.end());
    record.insert(record.end(), m_extra.begin(), m_extra.end());
    file.write(record.data(), record.size());
}

bool ZpLocalFileEntry::updateFromCDEntry(bool checkSizes, const ZpCentralDirEntry& central) {
    if (!m_zip64 && (NeedsZip64(central.m_uncompressedSize) || NeedsZip64(central.m_compressedSize))) {
        ThrowPkg(PkgErrFileTooBig);
    }
    if (m_header.flags & kFlagDataDescriptor) {
        if (!m_dataDescriptor) {
            m_dataDescriptor = std::make_unique<DataDescriptor>();
        }
        m_dataDescriptor->crc32 = central.m_header.crc32;
        m_dataDescriptor->compressedSize =
            m_zip64 ? central.m_compressedSize : central.m_header.compressedSize;
        m_dataDescriptor->uncompressedSize =
            m_zip64 ? central.m_uncompressedSize : central.m_header.uncompressedSize;
        return true;
    }
    bool changed = false;
    const auto& c = central.m_header;
    if (m_header.crc32 != c.crc32 || m_header.compressedSize != c.compressedSize ||
        m_header.uncompressedSize != c.uncompressedSize) {
        m_header.crc32 = c.crc32;
        if (checkSizes && (m_header.compressedSize != c.compressedSize ||
                           m_header.uncompressedSize != c.uncompressedSize)) {
            ThrowPkg(PkgErrLFHSize);
        }
        m_header.compressedSize = c.compressedSize;
        m_header.uncompressedSize = c.uncompressedSize;
        changed = true;
    }
    const long zip64 = findZip64Block();
    if (m_zip64 && zip64 >= 0) {
        uint8_t* block = &m_extra[static_cast<size_t>(zip64) + 4];
        if (Get64(block) != central.m_uncompressedSize || Get64(block + 8) != central.m_compressedSize) {
            if (checkSizes) {
                ThrowPkg(PkgErrLFHSize);
            }
            Put64(block, central.m_uncompressedSize);
            Put64(block + 8, central.m_compressedSize);
            changed = true;
        }
    }
    return changed;
}

void ZpLocalFileEntry::rewriteLFH(IPkgFSFileCommon& file) {
    file.seek(14, 1);
    uint8_t bytes[16];
    Put32(bytes, m_header.crc32);
    Put32(bytes + 4, m_header.compressedSize);
    Put32(bytes + 8, m_header.uncompressedSize);
    file.write(bytes, 12);
    const long zip64 = findZip64Block();
    if (m_zip64 && zip64 >= 0) {
        file.seek(static_cast<int64_t>(m_name.size() + m_zip64Position + 8), 1);
        file.write(&m_extra[static_cast<size_t>(zip64) + 4], 16);
    }
}

void ZpLocalFileEntry::writeDD(IPkgFSFileCommon& file) {
    if (!m_dataDescriptor) {
        return;
    }
    uint8_t bytes[24];
    const size_t size = m_dataDescriptor->store(bytes, m_zip64);
    file.write(bytes, size);
}

} // namespace pkg::zip

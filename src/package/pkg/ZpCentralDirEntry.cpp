#include "package/pkg/ZpCentralDirEntry.h"

#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/BasePkgHexStrings.h"
#include "package/pkg/IPkgFileSystem.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/PkgPropertyMgr.h"
#include "package/pkg/ZpLocalFileEntry.h"
#include "package/pkg/ZipEntryIO.h"

namespace pkg::zip {

namespace {

std::string LookupNameOf(const std::string& name) {
    return name.empty() ? name : BasePackageFactory::canonicalize(name, false);
}
} // namespace

ZpCentralDirEntry::ZpCentralDirEntry(int) {
    m_header.versionMadeBy = 20;
    m_header.versionNeeded = 20;
}

ZpCentralDirEntry::~ZpCentralDirEntry() = default;

void ZpCentralDirEntry::readCDH(IPkgFSFileCommon& file, PkgPropertyMgr& properties) {
    ReadHeaderRecord(file, m_header, PkgErrCDHSignature, m_name, m_extra);
    m_comment.assign(m_header.commentLength, '\0');
    if (!ReadExact(file, m_comment.data(), m_comment.size())) {
        ThrowPkgIO(PkgErrCommentRead);
    }
    m_lookupName = LookupNameOf(m_name);
    m_uncompressedSize = m_header.uncompressedSize;
    m_compressedSize = m_header.compressedSize;
    m_localHeaderOffset = m_header.localHeaderOffset;

    ForEachExtraBlock(m_extra, [&](uint16_t id, size_t, const uint8_t* data, size_t size) {
        if (id == kZip64BlockId) {
            size_t used = 0;
            const auto take = [&](uint32_t field, uint64_t& value) {
                if (field == kZip64Limit32 && size - used >= 8) {
                    value = Get64(data + used);
                    used += 8;
                }
            };
            take(m_header.uncompressedSize, m_uncompressedSize);
            take(m_header.compressedSize, m_compressedSize);
            take(m_header.localHeaderOffset, m_localHeaderOffset);
        } else if (id == kTypeCreatorBlockId && ExtraData_2705::recognise(data, size) &&
                   !m_lookupName.empty()) {
            properties.setZipProperty(m_lookupName, UCFPropZipTypeCreator,
                                      BasePkgHexStrings::getInstance().encodeHexString(data + 4, 8), true);
        }
        return true;
    });
}

uint64_t ZpCentralDirEntry::writeCDH(IPkgFSFileCommon& file, PkgPropertyMgr& properties) {
    std::string typeCreator;
    if (!m_name.empty()) {
        ApplyDateTimeProperties(properties, m_lookupName, m_header.date, m_header.time);
        typeCreator = properties.getZipProperty(m_lookupName, UCFPropZipTypeCreator);
    }
    const auto narrow = [](uint64_t value) {
        return NeedsZip64(value) ? static_cast<uint32_t>(kZip64Limit32) : static_cast<uint32_t>(value);
    };
    m_header.uncompressedSize = narrow(m_uncompressedSize);
    m_header.compressedSize = narrow(m_compressedSize);
    m_header.localHeaderOffset = narrow(m_localHeaderOffset);

    std::vector<uint8_t> zip64;
    for (uint64_t value : {m_uncompressedSize, m_compressedSize, m_localHeaderOffset}) {
        if (NeedsZip64(value)) {
            uint8_t bytes[8];
            Put64(bytes, value);
            zip64.insert(zip64.end(), bytes, bytes + 8);
        }
    }
    const auto appendZip64 = [&zip64](std::vector<uint8_t>& extra) {
        uint8_t head[4];
        Put16(head, kZip64BlockId);
        Put16(head + 2, static_cast<uint16_t>(zip64.size()));
        extra.insert(extra.end(), head, head + 4);
        extra.insert(extra.end(), zip64.begin(), zip64.end());
    };
    const auto appendTypeCreator = [&typeCreator](std::vector<uint8_t>& extra) {
        ExtraData_2705 block;
        size_t length = sizeof(block.codes);
        BasePkgHexStrings::getInstance().decodeHexString(typeCreator, block.codes, length);
        uint8_t bytes[ExtraData_2705::kSize];
        block.store(bytes);
        extra.insert(extra.end(), bytes, bytes + sizeof(bytes));
    };

    std::vector<uint8_t> extra;
    bool wroteZip64 = false, sawTypeCreator = false;
    ForEachExtraBlock(m_extra, [&](uint16_t id, size_t at, const uint8_t*, size_t size) {
        if (id == kZip64BlockId) {
            if (!zip64.empty() && !wroteZip64) {
                appendZip64(extra);
                wroteZip64 = true;
            }
        } else if (id == kTypeCreatorBlockId) {
            sawTypeCreator = true;
            if (!typeCreator.empty()) {
                appendTypeCreator(extra);
            }
        } else {
            extra.insert(extra.end(), m_extra.begin() + static_cast<long>(at),
                         m_extra.begin() + static_cast<long>(at + 4 + size));
        }
        return true;
    });
    if (!zip64.empty() && !wroteZip64) {
        std::vector<uint8_t> first;
        appendZip64(first);
        extra.insert(extra.begin(), first.begin(), first.end());
    }
    if (!sawTypeCreator && !typeCreator.empty()) {
        appendTypeCreator(extra);
    }
    if (extra.size() > 0xFFFF) {
        ThrowPkg(PkgErrBadArgument);
    }
    m_header.extraLength = static_cast<uint16_t>(extra.size());

    std::vector<uint8_t> record(CentralDirHeader::kSize);
    m_header.store(record.data());
    record.insert(record.end(), m_name.begin(), m_name.end());
    record.insert(record.end(), extra.begin(), extra.end());
    record.insert(record.end(), m_comment.begin(), m_comment.end());
    file.write(record.data(), record.size());
    return record.size();
}

void ZpCentralDirEntry::setFilename(const std::string& name) {
    if (name.size() >= 65536) {
        ThrowPkg(PkgErrBadArgument);
    }
    m_name = name;
    m_header.nameLength = static_cast<uint16_t>(name.size());
    m_lookupName = LookupNameOf(name);
}

std::unique_ptr<ZpLocalFileEntry>
ZpCentralDirEntry::createLocalEntry(bool streamed, PkgPropertyMgr& properties, int dataDescriptorPolicy) {
    auto local = std::make_unique<ZpLocalFileEntry>(*this, properties);
    local->m_header.flags |= kFlagUTF8;
    m_header.flags |= kFlagUTF8;
    if (dataDescriptorPolicy == 2 || (dataDescriptorPolicy != 3 && streamed)) {
        local->m_header.flags |= kFlagDataDescriptor;
        m_header.flags |= kFlagDataDescriptor;
    } else if (dataDescriptorPolicy == 3 && streamed) {
        local->m_header.compressedSize = NeedsZip64(m_compressedSize)
                                             ? static_cast<uint32_t>(kZip64Limit32)
                                             : static_cast<uint32_t>(m_compressedSize);
        local->m_header.uncompressedSize = NeedsZip64(m_uncompressedSize)
                                               ? static_cast<uint32_t>(kZip64Limit32)
                                               : static_cast<uint32_t>(m_uncompressedSize);
    }
    return local;
}

std::unique_ptr<ZpLocalFileEntry> ZpCentralDirEntry::fetchLocalEntry(IPkgFSFileCommon& file) const {
    if (file.isSeekable()) {
        if (m_localHeaderOffset > static_cast<uint64_t>(INT64_MAX)) {
            ThrowPkgIO(PkgErrReading);
        }
        file.seek(static_cast<int64_t>(m_localHeaderOffset), 0);
    }
    auto local = std::make_unique<ZpLocalFileEntry>();
    local->m_propertyName = m_lookupName;
    local->readLFH(file);
    return local;
}

} // namespace pkg::zip

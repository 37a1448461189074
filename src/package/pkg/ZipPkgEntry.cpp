#include "package/pkg/ZipPkgEntry.h"

#include "package/pkg/BasePkgHexStrings.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackage.h"

namespace pkg::zip {

ZipPkgEntry::ZipPkgEntry(ZipPackage* package, std::string name, PkgEntryType type, ZpCentralDirEntry* central)
    : m_name(std::move(name)), m_type(type), m_method(8), m_package(package), m_central(central) {
    if (!package) {
        ThrowPkg(PkgErrBadArgument);
    }
    const int fallback = package->getDefaultCompressionMethod();
    m_method = fallback == CompressionDefault ? CompressionDeflated : fallback;
    if (central) {
        m_method = central->m_header.method == 0 ? CompressionStored : CompressionDeflated;
        m_expectedSize = central->m_uncompressedSize;
        m_expectedCRC = central->m_header.crc32;
    }
}

ZipPkgEntry::~ZipPkgEntry() = default;

ZipPackage& ZipPkgEntry::package() const {
    if (!m_package) {
        ThrowPkg(PkgErrIllegalState);
    }
    return *m_package;
}

IPackage* ZipPkgEntry::getPackage() const {
    return m_package;
}

void ZipPkgEntry::setCompressionMethod(int method) {
    if (method != CompressionStored && method != CompressionDeflated) {
        ThrowPkg(PkgErrBadArgument);
    }
    m_method = method;
}

void ZipPkgEntry::createZipData(bool copy) {
    ZipPackage& owner = package();
    ZpCentralDir* directory = owner.newCentralDir();
    std::shared_ptr<IPkgFSFile> output = owner.zipFile(true);
    if (!directory || !output) {
        ThrowPkg(PkgErrNotInUpdate);
    }
    copy = copy && m_central;
    if (m_newCentral) {
        directory->deleteCDirEntry(m_name);
        m_newCentral = nullptr;
    }
    std::shared_ptr<ZpCentralDirEntry> central;
    if (copy) {
        central = std::make_shared<ZpCentralDirEntry>(*m_central);
    } else {
        central = std::make_shared<ZpCentralDirEntry>(0);
        central->m_header.method = static_cast<uint16_t>(m_method);
        if (m_method == CompressionDeflated) {
            central->m_header.flags |= kFlagDeflated;
        }
        central->setFilename(m_name);
        central->m_uncompressedSize = m_expectedSize;
        central->m_compressedSize = m_expectedSize;
    }
    const bool streamed = !output->isSeekable();
    if (!streamed) {
        output->seek(0, 2);
    }
    central->m_localHeaderOffset = output->tell();
    auto local = central->createLocalEntry(streamed, owner.properties(),
                                           owner.getPolicy(IPkgPolicies::PolicyDataDescriptor));
    const int localCRC = owner.getPolicy(IPkgPolicies::PolicyLocalCRC);
    if (streamed && (localCRC == 0 || localCRC == 4)) {
        local->m_header.crc32 = m_expectedCRC;
    }
    if (!copy) {
        const auto& hex = BasePkgHexStrings::getInstance();
        const uint32_t now = getDOSTime();
        PkgPropertyMgr& properties = owner.properties();
        uint16_t date = static_cast<uint16_t>(now >> 16), time = static_cast<uint16_t>(now);
        const std::string dateText = properties.getZipProperty(m_name, UCFPropZipDate);
        const std::string timeText = properties.getZipProperty(m_name, UCFPropZipTime);
        if (dateText.empty()) {
            properties.setZipProperty(m_name, UCFPropZipDate, hex.iToHexString(date), true);
        } else {
            hex.hexStringToI(dateText, date);
        }
        if (timeText.empty()) {
            properties.setZipProperty(m_name, UCFPropZipTime, hex.iToHexString(time), true);
        } else {
            hex.hexStringToI(timeText, time);
        }
        central->m_header.date = local->m_header.date = date;
        central->m_header.time = local->m_header.time = time;
    }
    if (m_type == PkgEntryDirectory) {
        central->m_header.externalAttributes |= kDirectoryAttribute;
    }
    directory->addCDirEntry(central);
    m_newCentral = central.get();
    m_newLocal = std::move(local);
}

void ZipPkgEntry::updateSizes(uint64_t uncompressed, uint64_t compressed) {
    if (!m_newCentral || !m_newLocal) {
        ThrowPkg(PkgErrIllegalState);
    }
    if (uncompressed == 0) {
        m_newCentral->m_header.method = 0;
        m_newLocal->m_header.method = 0;
        compressed = 0;
    }
    m_newCentral->m_uncompressedSize = uncompressed;
    m_newCentral->m_compressedSize = compressed;
    const bool zip64 =
        NeedsZip64(uncompressed) || NeedsZip64(compressed) || NeedsZip64(m_newCentral->m_localHeaderOffset);
    m_newCentral->m_header.versionMadeBy = zip64 ? 45 : 20;
    m_newCentral->m_header.versionNeeded = zip64 ? 45 : 20;
    const auto narrow = [](uint64_t value) {
        return NeedsZip64(value) ? static_cast<uint32_t>(kZip64Limit32) : static_cast<uint32_t>(value);
    };
    m_newCentral->m_header.uncompressedSize = narrow(uncompressed);
    m_newCentral->m_header.compressedSize = narrow(compressed);
    m_newCentral->m_header.localHeaderOffset = narrow(m_newCentral->m_localHeaderOffset);
}

void ZipPkgEntry::writeHeader() {
    ZipPackage& owner = package();
    std::shared_ptr<IPkgFSFile> output = owner.zipFile(true);
    if (!m_newCentral || !m_newLocal || !output) {
        ThrowPkg(PkgErrIllegalState);
    }
    if (output->isSeekable()) {
        output->seek(static_cast<int64_t>(m_newCentral->m_localHeaderOffset), 0);
    }
    m_newLocal->writeLFH(*output, owner.properties());
}

uint64_t ZipPkgEntry::getZipFileStart(bool forOutput) const {
    const ZpCentralDirEntry* central = forOutput ? m_newCentral : m_central;
    const ZpLocalFileEntry* local = forOutput ? m_newLocal.get() : m_local.get();
    if (!central || !local) {
        ThrowPkg(PkgErrIllegalState);
    }
    return central->m_localHeaderOffset + LocalFileHeader::kSize + local->m_header.nameLength +
           local->m_header.extraLength;
}

void ZipPkgEntry::endUpdate() {
    if (m_newLocal) {
        m_local = std::move(m_newLocal);
    }
    if (m_newCentral) {
        m_central = m_newCentral;
        m_newCentral = nullptr;
        m_expectedSize = m_central->m_uncompressedSize;
        m_expectedCRC = m_central->m_header.crc32;
    }
    m_modified = false;
    m_inUpdateList = false;
}

void ZipPkgEntry::cancelUpdate() {
    m_newLocal.reset();
    m_newCentral = nullptr;
    m_inUpdateList = false;
}

} // namespace pkg::zip

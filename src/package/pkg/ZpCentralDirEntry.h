#pragma once

#include "package/pkg/ZipRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pkg {
class IPkgFSFileCommon;
class PkgPropertyMgr;
} // namespace pkg

namespace pkg::zip {

class ZpLocalFileEntry;

// One central directory header with its name, extra field and comment. The 64-bit sizes and
// offset are authoritative over the header's 32-bit fields.
class ZpCentralDirEntry {
public:
    ZpCentralDirEntry() = default;
    // A new entry for writing: version 20 made by and needed.
    explicit ZpCentralDirEntry(int);
    ZpCentralDirEntry(const ZpCentralDirEntry& other) = default;
    virtual ~ZpCentralDirEntry();

    void readCDH(IPkgFSFileCommon& file, PkgPropertyMgr& properties);
    // Answers the bytes written.
    uint64_t writeCDH(IPkgFSFileCommon& file, PkgPropertyMgr& properties);
    // A name of 65,536 bytes or more is error 22.
    void setFilename(const std::string& name);
    std::unique_ptr<ZpLocalFileEntry> createLocalEntry(bool streamed, PkgPropertyMgr& properties,
                                                       int dataDescriptorPolicy);
    std::unique_ptr<ZpLocalFileEntry> fetchLocalEntry(IPkgFSFileCommon& file) const;

    // The name as entries and properties know it: canonical form of the stored name.
    const std::string& lookupName() const { return m_lookupName; }

    CentralDirHeader m_header;
    std::string m_name;
    std::vector<uint8_t> m_extra;
    std::string m_comment;
    uint64_t m_uncompressedSize = 0;
    uint64_t m_compressedSize = 0;
    uint64_t m_localHeaderOffset = 0;
    std::string m_lookupName;
};

} // namespace pkg::zip

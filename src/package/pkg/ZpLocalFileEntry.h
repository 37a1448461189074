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

class ZpCentralDirEntry;

// One local file header with its name and extra field, and the data descriptor that follows
// the entry's data when flag bit 3 is set.
class ZpLocalFileEntry {
public:
    ZpLocalFileEntry() = default;
    // The local entry for writing a central entry.
    ZpLocalFileEntry(const ZpCentralDirEntry& central, PkgPropertyMgr& properties);

    void readLFH(IPkgFSFileCommon& file);
    void writeLFH(IPkgFSFileCommon& file, PkgPropertyMgr& properties);
    // Answers whether the header changed; with checkSizes a change of sizes is error 18.
    bool updateFromCDEntry(bool checkSizes, const ZpCentralDirEntry& central);
    // The file stands at the header's first byte.
    void rewriteLFH(IPkgFSFileCommon& file);
    void writeDD(IPkgFSFileCommon& file);

    // The offset of the local Zip64 block inside the extra field, or -1.
    long findZip64Block() const;

    LocalFileHeader m_header;
    std::string m_name;
    std::vector<uint8_t> m_extra;
    std::unique_ptr<DataDescriptor> m_dataDescriptor;
    bool m_zip64 = false;
    size_t m_zip64Position = 0;
    // Property key of the entry (its canonical name).
    std::string m_propertyName;
};

} // namespace pkg::zip

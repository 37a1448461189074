#pragma once

#include "package/pkg/ZipRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace pkg {
class IPkgFSFileCommon;
class PkgPropertyMgr;
} // namespace pkg

namespace pkg::zip {

class ZpCentralDirEntry;

// The central directory of an archive: its end records and its headers in archive order.
class ZpCentralDir {
public:
    explicit ZpCentralDir(bool forWriting);

    void readECD(IPkgFSFileCommon& file, PkgPropertyMgr& properties);
    void readZip64Data(IPkgFSFileCommon& file);
    void readCDEntries(IPkgFSFileCommon& file, PkgPropertyMgr& properties);
    // Sets the directory size to the bytes written.
    void writeCDEntries(IPkgFSFileCommon& file, PkgPropertyMgr& properties);
    void writeECD(IPkgFSFileCommon& file, PkgPropertyMgr& properties);

    void addCDirEntry(std::shared_ptr<ZpCentralDirEntry> entry);
    void deleteCDirEntry(const std::string& name);
    // The first entry of that (canonical) name, or null.
    ZpCentralDirEntry* getCDirEntry(const std::string& name) const;

    EndCentralDirectory m_endRecord;
    Zip64EndCentralDirectory m_zip64EndRecord;
    Zip64EndCentralDirectoryLocator m_locator;
    std::string m_comment;
    uint64_t m_totalEntries = 0;
    uint64_t m_size = 0;
    uint64_t m_offset = 0;
    std::vector<std::shared_ptr<ZpCentralDirEntry>> m_entries;

private:
    // First entry of each name, for lookups in large directories.
    std::unordered_map<std::string, ZpCentralDirEntry*> m_byName;
    // Where the headers must end: the Zip64 end record, or the end record.
    uint64_t m_directoryLimit = 0;
    uint64_t m_endRecordPosition = 0;
};

} // namespace pkg::zip

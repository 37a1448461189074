#pragma once

#include "package/pkg/IPackage.h"
#include "package/pkg/ZpCentralDirEntry.h"
#include "package/pkg/ZpLocalFileEntry.h"

#include <memory>
#include <string>

namespace pkg::zip {

class ZipPackage;

// The zip state of an entry: its records in the archive as opened and in the current update.
class ZipPkgEntry : public virtual IPkgEntry, public std::enable_shared_from_this<ZipPkgEntry> {
public:
    ZipPkgEntry(ZipPackage* package, std::string name, PkgEntryType type, ZpCentralDirEntry* central);
    ~ZipPkgEntry() override;

    bool isDeleted() const override { return m_deleted; }
    bool isModified() const override { return m_modified; }
    void setCompressionMethod(int method) override;
    int getCompressionMethod() const override { return m_method; }
    const std::string& getName() const override { return m_name; }
    IPackage* getPackage() const override;
    PkgEntryType getEntryType() const override { return m_type; }

    // Writes the entry into the update's output.
    virtual void write() = 0;
    // Adopts the records of the committed update.
    virtual void endUpdate();
    virtual void cancelUpdate();

    void createZipData(bool copy);
    void updateSizes(uint64_t uncompressed, uint64_t compressed);
    void writeHeader();
    // Where the entry's data begins in the output (forOutput) or in the archive as opened.
    uint64_t getZipFileStart(bool forOutput) const;
    // The package is going away; later calls are error 24.
    void detach() { m_package = nullptr; }
    ZipPackage& package() const;

    std::string m_name;
    PkgEntryType m_type;
    int m_method;
    ZipPackage* m_package;
    bool m_modified = false;
    bool m_inUpdateList = false;
    bool m_deleted = false;
    std::unique_ptr<ZpLocalFileEntry> m_local;
    std::unique_ptr<ZpLocalFileEntry> m_newLocal;
    ZpCentralDirEntry* m_central;
    ZpCentralDirEntry* m_newCentral = nullptr;
    uint64_t m_expectedSize = 0;
    uint32_t m_expectedCRC = 0;
};

} // namespace pkg::zip

#pragma once

#include "package/pkg/IPackage.h"
#include "package/pkg/ZipPkgStream.h"
#include "package/pkg/ZpCentralDir.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pkg::zip {

class ZipPkgEntry;
class ZipPkgFile;

// A zip archive seen as a tree of named entries. Every save builds the new archive in a file
// of its own beside the target and puts it in the target's place only when it is complete.
class ZipPackage : public IPackage {
public:
    ZipPackage(std::shared_ptr<IPkgFSFileName> name, IPkgFileSystem* fileSystem, IPkgPolicies* policies,
               IXMLParser* parser);
    ~ZipPackage() override;

    // Opens the package's file with the mode; create modes leave any file at the name alone.
    void open(OpenMode mode);

    OpenMode getOpenMode(bool current) const override;
    void setDefaultCompressionMethod(int method) override;
    int getDefaultCompressionMethod() const override;
    bool isModified() const override;
    void beginUpdate() override;
    void beginUpdate(const std::string& name, OpenMode mode) override;
    void beginUpdate(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) override;
    void doUNSAFEUpdateInPlace() override;
    void endUpdate() override;
    void cancelUpdate() override;
    void saveAs(const std::string& name, OpenMode mode) override;
    void saveAs(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) override;
    void close() override;
    void closeWithoutSave() override;
    PkgEntryType entryExists(const std::string& name) override;
    PkgEntryType entryExists(const std::string& name, const IPkgDirectory* directory) override;
    SPRefType<IPkgFile> getFile(const std::string& name, bool mustExist) override;
    SPRefType<IPkgFile> getFile(const std::string& name, const IPkgDirectory* directory,
                                bool mustExist) override;
    SPRefType<IPkgDirectory> getDirectory(const std::string& name, bool mustExist) override;
    SPRefType<IPkgDirectory> getDirectory(const std::string& name, const IPkgDirectory* directory,
                                          bool mustExist) override;
    SPRefType<IPkgDirectory> getRootDirectory() override;
    std::string getName() const override;
    std::shared_ptr<IPkgFSFile> getFSFile() const override;
    void setMIMEType(const std::string& type) override;
    std::string getMIMEType() override;
    std::string getProperty(UCFPropertyName name) override;
    void setProperty(UCFPropertyName name, const std::string& value) override;
    IPkgPolicies* getPolicies() const override { return m_policies; }
    int checkConformance() const override { return m_conformance; }
    int getPolicy(IPkgPolicies::Policies policy) const override;
    void initIterator(std::shared_ptr<IPkgEntryIteratorImpl>& holder, const IPkgDirectory* directory,
                      const std::string& pattern) override;

    // The library's own side, for entries and streams.
    void checkOpen() const;
    bool isUpdating() const { return m_updating; }
    IPkgFileSystem* fileSystem() const { return m_fileSystem; }
    PkgPropertyMgr& properties() { return *m_properties; }
    // The output during an update, else the archive as opened.
    std::shared_ptr<IPkgFSFile> zipFile(bool forOutput) const;
    ZpCentralDir* centralDir() const { return m_centralDir.get(); }
    ZpCentralDir* newCentralDir() const { return m_newCentralDir.get(); }
    ZipPkgFile* fileBeingWritten() const { return m_writing; }
    void setFileBeingWritten(ZipPkgFile* file) { m_writing = file; }
    void markDirty() { m_dirty = true; }
    void setModified(bool modified) { m_modified = modified; }
    bool mimetypeWritten() const { return m_mimetypeWritten; }
    void setMimetypeWritten() { m_mimetypeWritten = true; }
    void addNewEntry(ZipPkgEntry& entry);
    void addModifiedEntry(ZipPkgEntry& entry);
    void removeModifiedEntry(ZipPkgEntry& entry);
    // The entry object of a central entry, made on first use.
    std::shared_ptr<ZipPkgEntry> entryFromCentral(ZpCentralDirEntry& central);
    // Drops a deleted entry's record from the directory in use.
    void deleteCentralEntry(const std::string& name);
    // The deflater of the last entry written, for the next one to reuse.
    Deflater takeDeflater() { return std::move(m_spareDeflater); }
    void keepDeflater(Deflater deflater) { m_spareDeflater = std::move(deflater); }

private:
    friend class ZipPkgEntryIteratorImpl;
    void initialise();
    void startUpdate(const std::shared_ptr<IPkgFSFileName>& target, OpenMode mode);
    // Starts the new archive with every entry the package already holds.
    void fillNewArchive(const std::shared_ptr<IPkgFSFileName>& target, OpenMode mode);
    void writeUpdatedCentralDir();
    void discardOutput();
    std::shared_ptr<ZipPkgEntry> lookup(const std::string& name) const;
    std::shared_ptr<ZipPkgEntry> insertEntry(std::shared_ptr<ZipPkgEntry> entry);
    void checkFileConformance(const std::string& name, bool mustExist);
    bool hasVisibleEntries();

    OpenMode m_openMode{};
    OpenMode m_updateMode{};
    int m_defaultMethod = 8;
    std::shared_ptr<IPkgFSFile> m_file;
    std::shared_ptr<IPkgFSFileName> m_fileName;
    IPkgFileSystem* m_fileSystem;
    IXMLParser* m_parser;
    bool m_modified = false;
    bool m_open = false;
    std::unique_ptr<PkgPropertyMgr> m_properties;
    IPkgPolicies* m_policies;

    std::unique_ptr<ZpCentralDir> m_centralDir;
    SPRefType<IPkgDirectory> m_root;
    bool m_updating = false;
    bool m_separateTarget = false;
    ZipPkgFile* m_writing = nullptr;
    bool m_dirty = false;
    std::map<std::string, std::shared_ptr<ZipPkgEntry>> m_entries;
    std::vector<std::shared_ptr<ZipPkgEntry>> m_pending;
    std::vector<std::shared_ptr<ZipPkgEntry>> m_updateList;
    std::shared_ptr<IPkgFSFile> m_output;
    std::shared_ptr<IPkgFSFileName> m_target;
    std::unique_ptr<ZpCentralDir> m_newCentralDir;
    bool m_mimetypeWritten = false;
    int m_conformance = 0;
    bool m_mimetypeRepair = false;
    Deflater m_spareDeflater;
};

} // namespace pkg::zip

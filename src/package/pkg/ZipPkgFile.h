#pragma once

#include "package/pkg/ZipPkgEntry.h"

#include <memory>
#include <vector>

namespace pkg::zip {

class ZipPackage;
class ZipPkgStream;

// The temporary copy of a file entry's bytes. The copy exists while its name is held.
class MyTempFile {
public:
    explicit MyTempFile(ZipPackage* package) : m_package(package) {}
    ~MyTempFile();

    void create(bool hidden);
    // The open copy (reopened by name when closed); null while hidden unless forced.
    std::shared_ptr<IPkgFSFile> getTempFSFilePtr(bool force);
    void close();
    void remove();
    bool exists() const { return m_name != nullptr; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }

private:
    ZipPackage* m_package;
    bool m_hidden = false;
    std::shared_ptr<IPkgFSFile> m_file;
    std::shared_ptr<IPkgFSFileName> m_name;
};

class ZipPkgFile : public ZipPkgEntry, public IPkgFile {
public:
    ZipPkgFile(ZipPackage* package, const std::string& name, ZpCentralDirEntry* central);
    ~ZipPkgFile() override;

    void remove() override;
    SPRefType<IPkgFile> toFile() override;
    SPRefType<IPkgDirectory> toDirectory() override;
    SPRefType<IPkgStream> open(OpenMode mode, bool raw) override;
    int64_t getSize() const override;
    int64_t getCompressedSize() const override;
    uint64_t getSize64() const override;
    uint64_t getCompressedSize64() const override;
    void setExpectedSize(uint64_t size) override { m_expectedSize = size; }
    uint32_t getCRC32() const override;
    void setExpectedCRC32(uint32_t crc) override { m_expectedCRC = crc; }
    std::string resolvePath(const std::string& relativePath) const override;
    std::string getProperty(UCFPropertyName name) const override;
    void setProperty(UCFPropertyName name, const std::string& value) override;

    void write() override;
    void endUpdate() override;
    void cancelUpdate() override;
    // Closes every open stream and removes the temporary copy.
    void close();
    void streamClosed(ZipPkgStream* stream);
    // Makes the inflated, hidden temporary copy a seeking read stream moves onto.
    void createTempFile();
    MyTempFile& tempFile() { return m_temp; }

private:
    SPRefType<IPkgStream> openStream(OpenMode mode, bool raw, bool internal);
    // Refuses data ranges and sizes that cannot be right before any byte is read.
    void checkArchiveRecords() const;

    bool m_hasPendingData = false;
    std::vector<ZipPkgStream*> m_streams;
    MyTempFile m_temp;
};

} // namespace pkg::zip

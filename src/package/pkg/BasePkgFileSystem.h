#pragma once

#include "package/pkg/IPkgFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace pkg {

class BasePkgFileSystem;

class BasePkgFSFileName : public IPkgFSFileName {
public:
    BasePkgFSFileName(IPkgFileSystem* fileSystem, std::string path)
        : m_fileSystem(fileSystem), m_path(std::move(path)) {}
    IPkgFileSystem* getFileSystem() const override { return m_fileSystem; }
    const std::string& getName() const override { return m_path; }

private:
    IPkgFileSystem* m_fileSystem;
    std::string m_path;
};

// A package file over a C stream. Every failing call throws PackageIOException with the
// system's error text.
class BasePkgFSFile : public IPkgFSFile {
public:
    BasePkgFSFile(IPkgFileSystem* fileSystem, std::shared_ptr<IPkgFSFileName> name, OpenMode mode,
                  FILE* stream);
    ~BasePkgFSFile() override;

    OpenMode getMode() const override { return m_mode; }
    void close() override;
    size_t read(void* buffer, size_t count) override;
    void write(const void* data, size_t count) override;
    void seek(int64_t offset, int origin) override;
    uint64_t tell() override;
    void flush() override;
    void truncate(uint64_t length) override;
    unsigned getCapabilities() const override { return 31; }
    IPkgFileSystem* getFileSystem() const override { return m_fileSystem; }
    std::shared_ptr<IPkgFSFileName> getName() const override { return m_name; }

    // Flushes and forces the data to the disk.
    void sync();
    int descriptor() const;

    // "rb", "wb", "r+b" or "w+b"; append, or any other combination, is error 23.
    static const char* getModeString(OpenMode mode);

private:
    enum LastOp { OpNone, OpRead, OpWrite };
    FILE* stream() const;
    // C streams need a positioning call between a read and a write.
    void switchTo(LastOp op);
    // Moves a short way forward from position to target by reading; false when that does not
    // apply (the stream may then have moved: the caller seeks to the target).
    bool skipForward(int64_t position, int64_t target);

    IPkgFileSystem* m_fileSystem;
    std::shared_ptr<IPkgFSFileName> m_name;
    OpenMode m_mode;
    bool m_open;
    FILE* m_stream;
    LastOp m_lastOp = OpNone;
};

// The library's own file system: C standard I/O, with temporary files "ucf%05X%04X" in the
// user's temporary folder ($TMPDIR, else /tmp).
class BasePkgFileSystem : public IPkgFileSystem {
public:
    BasePkgFileSystem();
    ~BasePkgFileSystem() override;

    static BasePkgFileSystem* getInstance();

    std::shared_ptr<IPkgFSFile> openFile(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) override;
    std::shared_ptr<IPkgFSFile> createTempFile() override;
    std::shared_ptr<IPkgFSFile> reopenTempFileByName(const std::shared_ptr<IPkgFSFileName>& name,
                                                     OpenMode mode) override;
    void deleteTempFileByName(const std::shared_ptr<IPkgFSFileName>& name) override;
    std::shared_ptr<IPkgFSFileName> getFSFileName(const std::string& path) override;
    std::shared_ptr<IPkgFSFile> createSiblingFile(const std::shared_ptr<IPkgFSFileName>& target) override;
    void publishFile(IPkgFSFile& file, const std::shared_ptr<IPkgFSFileName>& target) override;

    const std::string& getTempDir() const { return m_tempDir; }
    // The next temporary path; empty when there is no temporary folder.
    std::string getTempFilePath();
    // Tests point the temporary folder elsewhere (empty: none).
    void setTempDir(const std::string& folder);
    static void ensureTrailingSeparator(std::string& path);

private:
    uint32_t m_pid;
    uint16_t m_counter;
    uint16_t m_seed;
    std::string m_tempDir;
};

} // namespace pkg

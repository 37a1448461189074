#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <memory>
#include <string>

namespace pkg {

using OpenMode = std::ios_base::openmode;

// A fresh, empty package: truncate, or no input.
inline bool openModeIsCreate(OpenMode mode) {
    return (mode & std::ios_base::trunc) || !(mode & std::ios_base::in);
}

class IPkgFileSystem;

class IPkgFSFileName {
public:
    virtual ~IPkgFSFileName() = default;
    virtual IPkgFileSystem* getFileSystem() const = 0;
    // UTF-8 path.
    virtual const std::string& getName() const = 0;
};

enum PkgFSCapabilities {
    PkgFSCanRead = 1,
    PkgFSCanWrite = 2,
    PkgFSCanSeek = 4,
    PkgFSCanTell = 8,
    PkgFSCanTruncate = 16
};

class IPkgFSFileCommon {
public:
    virtual ~IPkgFSFileCommon() = default;
    virtual OpenMode getMode() const = 0;
    virtual void close() = 0;
    // The count read; 0 at the end.
    virtual size_t read(void* buffer, size_t count) = 0;
    virtual void write(const void* data, size_t count) = 0;
    // Origins: 0 start, 1 current, 2 end.
    virtual void seek(int64_t offset, int origin) = 0;
    virtual uint64_t tell() = 0;
    virtual void flush() = 0;
    virtual void truncate(uint64_t length) = 0;
    virtual unsigned getCapabilities() const = 0;
    bool isSeekable() const { return (getCapabilities() & PkgFSCanSeek) != 0; }
};

class IPkgFSFile : public IPkgFSFileCommon {
public:
    virtual IPkgFileSystem* getFileSystem() const = 0;
    virtual std::shared_ptr<IPkgFSFileName> getName() const = 0;
};

class IPkgFileSystem {
public:
    virtual ~IPkgFileSystem() = default;
    virtual std::shared_ptr<IPkgFSFile> openFile(const std::shared_ptr<IPkgFSFileName>& name,
                                                 OpenMode mode) = 0;
    virtual std::shared_ptr<IPkgFSFile> createTempFile() = 0;
    virtual std::shared_ptr<IPkgFSFile> reopenTempFileByName(const std::shared_ptr<IPkgFSFileName>& name,
                                                             OpenMode mode) = 0;
    virtual void deleteTempFileByName(const std::shared_ptr<IPkgFSFileName>& name) = 0;
    virtual std::shared_ptr<IPkgFSFileName> getFSFileName(const std::string& path) = 0;

    // Saving never writes over a package in place: the new archive is built in a file of its
    // own beside the target, created exclusively, and publish makes it durable and puts it in
    // the target's place in one step. Until then the target is untouched.
    virtual std::shared_ptr<IPkgFSFile> createSiblingFile(const std::shared_ptr<IPkgFSFileName>& target) = 0;
    virtual void publishFile(IPkgFSFile& file, const std::shared_ptr<IPkgFSFileName>& target) = 0;
};

} // namespace pkg

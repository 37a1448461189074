#pragma once

#include "package/pkg/IPkgFileSystem.h"
#include "package/pkg/PkgPropertyMgr.h"

#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

namespace pkg {

class IPackage;
class IPkgFile;
class IPkgDirectory;

// The shared handle the library hands out for entries.
template <class T> using SPRefType = std::shared_ptr<T>;

enum PkgEntryType { PkgEntryNone = 0, PkgEntryFile = 1, PkgEntryDirectory = 2 };

// Client answers to the library's questions; 0 for anything it has no opinion on.
class IPkgPolicies {
public:
    enum Policies { PolicyDataDescriptor = 0, PolicyLocalCRC = 1, PolicyConformance = 100 };
    virtual ~IPkgPolicies() = default;
    virtual int getPolicy(Policies policy) const = 0;
};

class IPkgEntry {
public:
    virtual ~IPkgEntry() = default;
    virtual void remove() = 0;
    virtual bool isDeleted() const = 0;
    virtual bool isModified() const = 0;
    // 0 (stored) or 8 (deflated); anything else is error 22.
    virtual void setCompressionMethod(int method) = 0;
    virtual int getCompressionMethod() const = 0;
    // The canonical name: relative, directories ending with "/".
    virtual const std::string& getName() const = 0;
    virtual IPackage* getPackage() const = 0;
    virtual PkgEntryType getEntryType() const = 0;
    virtual SPRefType<IPkgFile> toFile() = 0;
    virtual SPRefType<IPkgDirectory> toDirectory() = 0;
};

class IPkgDirectory : public virtual IPkgEntry {
public:
    virtual void create() = 0;
};

// An open entry: a standard stream over the entry's bytes.
class IPkgStream : public std::iostream {
public:
    explicit IPkgStream(std::streambuf* buffer) : std::iostream(buffer) {}
    virtual void close() = 0;
    virtual IPkgFile* getFile() const = 0;
};

class IPkgFile : public virtual IPkgEntry {
public:
    virtual SPRefType<IPkgStream> open(OpenMode mode, bool raw) = 0;
    // -1 when the size does not fit in 32 bits.
    virtual int64_t getSize() const = 0;
    virtual int64_t getCompressedSize() const = 0;
    virtual uint64_t getSize64() const = 0;
    virtual uint64_t getCompressedSize64() const = 0;
    virtual void setExpectedSize(uint64_t size) = 0;
    virtual uint32_t getCRC32() const = 0;
    virtual void setExpectedCRC32(uint32_t crc) = 0;
    virtual std::string resolvePath(const std::string& relativePath) const = 0;
    virtual std::string getProperty(UCFPropertyName name) const = 0;
    virtual void setProperty(UCFPropertyName name, const std::string& value) = 0;
};

class IPkgEntryIteratorImpl {
public:
    virtual ~IPkgEntryIteratorImpl() = default;
    virtual SPRefType<IPkgEntry> dereference() const = 0;
    virtual void increment() = 0;
    virtual bool isValid() const = 0;
    // An independent iterator at the same place.
    virtual std::shared_ptr<IPkgEntryIteratorImpl> clone() const = 0;
};

class IPackage {
public:
    virtual ~IPackage() = default;
    virtual OpenMode getOpenMode(bool current) const = 0;
    virtual void setDefaultCompressionMethod(int method) = 0;
    virtual int getDefaultCompressionMethod() const = 0;
    virtual bool isModified() const = 0;
    virtual void beginUpdate() = 0;
    virtual void beginUpdate(const std::string& name, OpenMode mode) = 0;
    virtual void beginUpdate(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) = 0;
    virtual void doUNSAFEUpdateInPlace() = 0;
    virtual void endUpdate() = 0;
    virtual void cancelUpdate() = 0;
    virtual void saveAs(const std::string& name, OpenMode mode) = 0;
    virtual void saveAs(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) = 0;
    virtual void close() = 0;
    virtual void closeWithoutSave() = 0;
    virtual PkgEntryType entryExists(const std::string& name) = 0;
    virtual PkgEntryType entryExists(const std::string& name, const IPkgDirectory* directory) = 0;
    virtual SPRefType<IPkgFile> getFile(const std::string& name, bool mustExist) = 0;
    virtual SPRefType<IPkgFile> getFile(const std::string& name, const IPkgDirectory* directory,
                                        bool mustExist) = 0;
    virtual SPRefType<IPkgDirectory> getDirectory(const std::string& name, bool mustExist) = 0;
    virtual SPRefType<IPkgDirectory> getDirectory(const std::string& name, const IPkgDirectory* directory,
                                                  bool mustExist) = 0;
    virtual SPRefType<IPkgDirectory> getRootDirectory() = 0;
    virtual std::string getName() const = 0;
    virtual std::shared_ptr<IPkgFSFile> getFSFile() const = 0;
    virtual void setMIMEType(const std::string& type) = 0;
    virtual std::string getMIMEType() = 0;
    virtual std::string getProperty(UCFPropertyName name) = 0;
    virtual void setProperty(UCFPropertyName name, const std::string& value) = 0;
    virtual IPkgPolicies* getPolicies() const = 0;
    virtual int checkConformance() const = 0;
    virtual int getPolicy(IPkgPolicies::Policies policy) const = 0;
    virtual void initIterator(std::shared_ptr<IPkgEntryIteratorImpl>& holder, const IPkgDirectory* directory,
                              const std::string& pattern) = 0;
};

// Writes text into an open entry.
inline IPkgStream& operator<<(const SPRefType<IPkgStream>& stream, const std::string& text) {
    stream->write(text.data(), static_cast<std::streamsize>(text.size()));
    return *stream;
}
inline IPkgStream& operator>>(const SPRefType<IPkgStream>& stream, std::string& word) {
    *stream >> word;
    return *stream;
}

// A package transaction: begins an update now and commits it when it goes, ignoring errors.
class BasePackageUpdate {
public:
    explicit BasePackageUpdate(const std::shared_ptr<IPackage>& package) : m_package(package.get()) {
        m_package->beginUpdate();
    }
    ~BasePackageUpdate() {
        try {
            m_package->endUpdate();
        } catch (...) {
        }
    }
    BasePackageUpdate(const BasePackageUpdate&) = delete;
    BasePackageUpdate& operator=(const BasePackageUpdate&) = delete;

private:
    IPackage* m_package;
};

// The client's iterator over a package's entries; a default-made one is the end.
class BasePkgEntryIterator {
public:
    BasePkgEntryIterator() = default;
    // A non-empty pattern is error 19.
    BasePkgEntryIterator(IPackage& package, const std::string& pattern,
                         const IPkgDirectory* directory = nullptr) {
        package.initIterator(m_impl, directory, pattern);
    }
    bool isValid() const { return m_impl && m_impl->isValid(); }
    bool equal(const BasePkgEntryIterator& other) const {
        return (!isValid() && !other.isValid()) || m_impl == other.m_impl;
    }
    bool operator==(const BasePkgEntryIterator& other) const { return equal(other); }
    SPRefType<IPkgEntry> operator*() const { return m_impl->dereference(); }
    SPRefType<IPkgEntry> operator->() const { return m_impl->dereference(); }
    BasePkgEntryIterator& operator++() {
        m_impl->increment();
        return *this;
    }
    // Advances; the copy answered stays where this iterator was.
    BasePkgEntryIterator operator++(int) {
        BasePkgEntryIterator before;
        before.m_impl = m_impl->clone();
        m_impl->increment();
        return before;
    }

private:
    std::shared_ptr<IPkgEntryIteratorImpl> m_impl;
};

} // namespace pkg

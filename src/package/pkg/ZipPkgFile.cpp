#include "package/pkg/ZipPkgFile.h"

#include "framework/exceptions/AfxLogContainedException.h"
#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackage.h"
#include "package/pkg/ZipPkgStream.h"

#include <algorithm>
#include <exception>

namespace pkg::zip {

namespace {
constexpr size_t kCopyBuffer = 16384;
constexpr size_t kInflateCopyBuffer = 4096;
const char kMimetype[] = "mimetype";
} // namespace

MyTempFile::~MyTempFile() {
    try {
        remove();
    } catch (...) {
        AfxLogContainedException("removing a package entry's temporary file");
    }
}

void MyTempFile::create(bool hidden) {
    auto file = m_package->fileSystem()->createTempFile();
    m_name = file->getName();
    m_file = std::move(file);
    m_hidden = hidden;
}

std::shared_ptr<IPkgFSFile> MyTempFile::getTempFSFilePtr(bool force) {
    if (m_name && !m_file) {
        m_file =
            m_package->fileSystem()->reopenTempFileByName(m_name, std::ios_base::in | std::ios_base::out);
    }
    return (!m_hidden || force) ? m_file : nullptr;
}

void MyTempFile::close() {
    // Streams still reading the copy keep their own reference.
    m_file.reset();
}

void MyTempFile::remove() {
    if (m_name) {
        m_file.reset();
        m_package->fileSystem()->deleteTempFileByName(m_name);
        m_name.reset();
    }
}

ZipPkgFile::ZipPkgFile(ZipPackage* package, const std::string& name, ZpCentralDirEntry* central)
    : ZipPkgEntry(package, name, PkgEntryFile, central), m_temp(package) {
    if (name.empty() || name.back() == '/') {
        ThrowPkg(PkgErrBadArgument);
    }
    if (central) {
        auto archive = package->zipFile(false);
        if (!archive) {
            ThrowPkg(PkgErrIllegalState);
        }
        // The local header must lie before the directory: no bytes are read otherwise.
        const uint64_t limit = package->centralDir() ? package->centralDir()->m_offset : 0;
        if (limit < LocalFileHeader::kSize || central->m_localHeaderOffset > limit - LocalFileHeader::kSize) {
            ThrowPkgIO(PkgErrReading);
        }
        m_local = central->fetchLocalEntry(*archive);
        m_local->m_propertyName = name;
        checkArchiveRecords();
    }
}

ZipPkgFile::~ZipPkgFile() {
    try {
        close();
    } catch (...) {
    }
}

void ZipPkgFile::checkArchiveRecords() const {
    const uint64_t offset = m_central->m_localHeaderOffset;
    const uint64_t header =
        LocalFileHeader::kSize + uint64_t(m_local->m_header.nameLength) + m_local->m_header.extraLength;
    const uint64_t compressed = m_central->m_compressedSize;
    const uint64_t uncompressed = m_central->m_uncompressedSize;
    const uint64_t limit = package().centralDir() ? package().centralDir()->m_offset : 0;
    const bool rangeOk = offset <= UINT64_MAX - header && offset + header <= UINT64_MAX - compressed &&
                         offset + header + compressed <= limit;
    // A deflated stream cannot expand by more than about 1032 to 1.
    const bool sizesOk = m_method == CompressionStored ? compressed == uncompressed
                                                       : (compressed >= (UINT64_MAX - 1024) / 1032 ||
                                                          uncompressed <= compressed * 1032 + 1024);
    if (!rangeOk || !sizesOk) {
        ThrowPkgIO(PkgErrReading);
    }
}

SPRefType<IPkgStream> ZipPkgFile::open(OpenMode mode, bool raw) {
    return openStream(mode, raw, false);
}

SPRefType<IPkgStream> ZipPkgFile::openStream(OpenMode mode, bool raw, bool internal) {
    ZipPackage& owner = package();
    const bool in = (mode & std::ios_base::in) != 0, out = (mode & std::ios_base::out) != 0;
    if (!in && !out) {
        ThrowPkg(PkgErrBadArgument);
    }
    if (in && !out) {
        if (!internal && !(owner.getOpenMode(true) & std::ios_base::in) && !m_temp.exists()) {
            ThrowPkg(PkgErrWriteOnly);
        }
        if (!m_central && !m_temp.exists()) {
            ThrowPkg(PkgErrEntryNotFound);
        }
        auto stream = std::make_shared<ZipPkgStream>(this, mode, raw);
        m_streams.push_back(stream.get());
        return stream;
    }
    if (in && out) {
        ThrowPkg(PkgErrNotImplemented);
    }
    if ((owner.getPolicy(IPkgPolicies::PolicyConformance) & 1) && m_name == kMimetype &&
        (m_method != CompressionStored || owner.mimetypeWritten())) {
        ThrowPkg(PkgErrConformance);
    }
    m_deleted = false;
    std::shared_ptr<ZipPkgStream> stream;
    if (!owner.isUpdating() || owner.fileBeingWritten()) {
        if (m_modified) {
            owner.addModifiedEntry(*this);
        } else {
            owner.addNewEntry(*this);
        }
        if (m_temp.exists()) {
            m_temp.getTempFSFilePtr(true)->truncate(0);
        } else {
            m_temp.create(false);
        }
        stream = std::make_shared<ZipPkgStream>(this, mode, false);
    } else {
        owner.removeModifiedEntry(*this);
        createZipData(raw);
        stream = std::make_shared<ZipPkgStream>(this, mode, raw);
        owner.setFileBeingWritten(this);
        owner.markDirty();
    }
    m_hasPendingData = true;
    if (m_name == kMimetype) {
        owner.setMimetypeWritten();
    }
    m_streams.push_back(stream.get());
    return stream;
}

void ZipPkgFile::streamClosed(ZipPkgStream* stream) {
    struct Unlist {
        ZipPkgFile* file;
        ZipPkgStream* stream;
        ~Unlist() {
            file->m_streams.erase(std::remove(file->m_streams.begin(), file->m_streams.end(), stream),
                                  file->m_streams.end());
        }
    } unlist{this, stream};
    if (stream->isOutput() && !stream->isTemporary() && m_newCentral && m_newLocal) {
        ZipPackage& owner = package();
        if (owner.fileBeingWritten() == this) {
            owner.setFileBeingWritten(nullptr);
        }
        auto output = owner.zipFile(true);
        if (owner.getPolicy(IPkgPolicies::PolicyLocalCRC) == 5) {
            m_newCentral->m_header.crc32 = 0;
        }
        const bool seekable = output->isSeekable();
        const bool changed = m_newLocal->updateFromCDEntry(!seekable, *m_newCentral);
        if (m_newLocal->m_header.flags & kFlagDataDescriptor) {
            if (seekable) {
                output->seek(static_cast<int64_t>(getZipFileStart(true) + m_newCentral->m_compressedSize), 0);
            }
            m_newLocal->writeDD(*output);
        }
        if (changed && seekable) {
            output->seek(static_cast<int64_t>(m_newCentral->m_localHeaderOffset), 0);
            m_newLocal->rewriteLFH(*output);
        }
    }
    m_temp.close();
}

void ZipPkgFile::write() {
    const bool raw = !m_modified && !m_inUpdateList;
    auto output = openStream(std::ios_base::out | std::ios_base::binary, raw, true);
    if (m_central || m_temp.exists()) {
        auto input = openStream(std::ios_base::in | std::ios_base::binary, raw, true);
        std::vector<char> buffer(kCopyBuffer);
        while (true) {
            input->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const std::streamsize got = input->gcount();
            if (got <= 0) {
                break;
            }
            output->write(buffer.data(), got);
            if (!*output) {
                try {
                    output->close();
                } catch (...) {
                }
                ThrowPkgIO(PkgErrWriting);
            }
        }
        if (input->bad()) {
            ThrowPkgIO(PkgErrReading);
        }
        input->close();
    }
    m_inUpdateList = false;
    output->close();
}

void ZipPkgFile::endUpdate() {
    ZipPkgEntry::endUpdate();
    m_temp.remove();
}

void ZipPkgFile::cancelUpdate() {
    ZipPkgEntry::cancelUpdate();
}

void ZipPkgFile::close() {
    std::exception_ptr first;
    while (!m_streams.empty()) {
        try {
            m_streams.back()->close();
        } catch (...) {
            if (!first) {
                first = std::current_exception();
            }
        }
    }
    m_temp.remove();
    if (first) {
        std::rethrow_exception(first);
    }
}

void ZipPkgFile::createTempFile() {
    m_temp.create(true);
    auto input = openStream(std::ios_base::in | std::ios_base::binary, false, true);
    auto copy = m_temp.getTempFSFilePtr(true);
    std::vector<char> buffer(kInflateCopyBuffer);
    while (true) {
        input->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = input->gcount();
        if (got <= 0) {
            break;
        }
        copy->write(buffer.data(), static_cast<size_t>(got));
    }
    if (input->bad()) {
        m_temp.remove();
        ThrowPkgIO(PkgErrReading);
    }
    input->close();
    copy->flush();
    m_temp.setHidden(false);
}

void ZipPkgFile::remove() {
    ZipPackage& owner = package();
    if ((owner.getPolicy(IPkgPolicies::PolicyConformance) & 1) && m_name == kMimetype) {
        ThrowPkg(PkgErrConformance);
    }
    // During an update the entry has already gone into the new archive and must leave it again.
    const OpenMode both = std::ios_base::in | std::ios_base::out;
    if (owner.isUpdating() || (owner.getOpenMode(true) & both) == both) {
        owner.deleteCentralEntry(m_name);
        m_modified = false;
    } else {
        m_modified = true;
    }
    owner.setModified(true);
    m_deleted = true;
    m_expectedSize = 0;
    m_expectedCRC = 0;
}

SPRefType<IPkgFile> ZipPkgFile::toFile() {
    return std::dynamic_pointer_cast<IPkgFile>(shared_from_this());
}

SPRefType<IPkgDirectory> ZipPkgFile::toDirectory() {
    ThrowPkg(PkgErrUnsupported);
}

uint64_t ZipPkgFile::getSize64() const {
    const ZpCentralDirEntry* central = m_newCentral ? m_newCentral : m_central;
    const uint64_t size = central ? central->m_uncompressedSize : 0;
    return size ? size : m_expectedSize;
}

uint64_t ZipPkgFile::getCompressedSize64() const {
    const ZpCentralDirEntry* central = m_newCentral ? m_newCentral : m_central;
    return central ? central->m_compressedSize : 0;
}

int64_t ZipPkgFile::getSize() const {
    const uint64_t size = getSize64();
    return NeedsZip64(size) ? -1 : static_cast<int64_t>(size);
}

int64_t ZipPkgFile::getCompressedSize() const {
    const uint64_t size = getCompressedSize64();
    return NeedsZip64(size) ? -1 : static_cast<int64_t>(size);
}

uint32_t ZipPkgFile::getCRC32() const {
    const ZpCentralDirEntry* central = m_newCentral ? m_newCentral : m_central;
    const uint32_t crc = central ? central->m_header.crc32 : 0;
    return crc ? crc : m_expectedCRC;
}

std::string ZipPkgFile::resolvePath(const std::string& relativePath) const {
    const size_t colon = relativePath.find(':');
    const size_t slash = relativePath.find('/');
    if ((colon != std::string::npos && (slash == std::string::npos || colon < slash)) ||
        relativePath.rfind("//", 0) == 0) {
        return relativePath;
    }
    std::string path;
    if (relativePath.empty() || relativePath[0] != '/') {
        path = "/";
        if (!relativePath.empty() && relativePath[0] == '#') {
            path += m_name;
        } else {
            const size_t last = m_name.rfind('/');
            if (last != std::string::npos) {
                path += m_name.substr(0, last + 1);
            }
        }
    }
    path += relativePath;
    return BasePackageFactory::canonicalize(path, true);
}

std::string ZipPkgFile::getProperty(UCFPropertyName name) const {
    PkgPropertyMgr& properties = package().properties();
    if (name <= UCFPropZipTypeCreator) {
        return properties.getZipProperty(m_name, name);
    }
    return properties.getGenericProperty(m_name, name);
}

void ZipPkgFile::setProperty(UCFPropertyName name, const std::string& value) {
    PkgPropertyMgr& properties = package().properties();
    if (name <= UCFPropZipTypeCreator) {
        if (m_hasPendingData) {
            ThrowPkg(PkgErrUnsupported);
        }
        properties.setZipProperty(m_name, name, value, false);
        return;
    }
    properties.setGenericProperty(m_name, name, value, false);
}

} // namespace pkg::zip

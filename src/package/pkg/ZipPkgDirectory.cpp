#include "package/pkg/ZipPkgDirectory.h"

#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackage.h"
#include "package/pkg/ZpLocalFileEntry.h"

namespace pkg::zip {

ZipPkgDirectory::ZipPkgDirectory(ZipPackage* package, const std::string& name, ZpCentralDirEntry* central)
    : ZipPkgEntry(package, name, PkgEntryDirectory, central), m_new(central == nullptr),
      m_needsCreate(central == nullptr) {
    if (name.empty() || name.back() != '/') {
        ThrowPkg(PkgErrBadArgument);
    }
    m_method = CompressionStored;
}

void ZipPkgDirectory::remove() {
    ZipPackage& owner = package();
    const OpenMode both = std::ios_base::in | std::ios_base::out;
    if (owner.isUpdating() || (owner.getOpenMode(true) & both) == both) {
        owner.deleteCentralEntry(m_name);
        m_modified = false;
    } else {
        owner.setModified(true);
        m_modified = true;
    }
    m_deleted = true;
}

SPRefType<IPkgFile> ZipPkgDirectory::toFile() {
    ThrowPkg(PkgErrUnsupported);
}

SPRefType<IPkgDirectory> ZipPkgDirectory::toDirectory() {
    return std::dynamic_pointer_cast<IPkgDirectory>(shared_from_this());
}

void ZipPkgDirectory::create() {
    ZipPackage& owner = package();
    if (!((m_new && m_needsCreate) || m_deleted)) {
        ThrowPkg(PkgErrDirectoryExists);
    }
    m_needsCreate = false;
    m_deleted = false;
    if (!owner.isUpdating() || owner.fileBeingWritten()) {
        if (m_modified) {
            owner.addModifiedEntry(*this);
        } else {
            owner.addNewEntry(*this);
        }
    } else {
        owner.removeModifiedEntry(*this);
        write();
    }
}

void ZipPkgDirectory::write() {
    ZipPackage& owner = package();
    createZipData(m_central != nullptr);
    updateSizes(0, 0);
    writeHeader();
    // A header that announces a descriptor is followed by one, even with no data between.
    if (m_newLocal->m_header.flags & kFlagDataDescriptor) {
        m_newLocal->updateFromCDEntry(false, *m_newCentral);
        m_newLocal->writeDD(*owner.zipFile(true));
    }
    m_inUpdateList = false;
    if (owner.isUpdating()) {
        owner.markDirty();
    }
}

void ZipPkgDirectory::endUpdate() {
    ZipPkgEntry::endUpdate();
    m_needsCreate = m_new && m_central == nullptr;
}

} // namespace pkg::zip

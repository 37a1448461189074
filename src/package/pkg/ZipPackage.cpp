#include "package/pkg/ZipPackage.h"

#include "framework/exceptions/AfxLogContainedException.h"
#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackageFactory.h"
#include "package/pkg/ZipPkgDirectory.h"
#include "package/pkg/ZipPkgFile.h"
#include "package/pkg/ZpCentralDirEntry.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace pkg::zip {

namespace {
const char kMimetype[] = "mimetype";
const std::string kRoot(1, BasePackageFactory::kSeparator);
} // namespace

// Walks the archive's directory, then the entries pending since the last commit; each
// canonical name is met once.
class ZipPkgEntryIteratorImpl : public IPkgEntryIteratorImpl {
public:
    ZipPkgEntryIteratorImpl(ZipPackage& package, const IPkgDirectory* directory) : m_package(package) {
        if (directory) {
            m_scope = directory->getName();
            m_scoped = true;
        }
        if (package.m_centralDir) {
            m_central = package.m_centralDir->m_entries;
        }
        m_pending = package.m_pending;
        skipForward();
    }

    SPRefType<IPkgEntry> dereference() const override {
        if (!m_current) {
            ThrowPkg(PkgErrIllegalState);
        }
        return m_current;
    }
    void increment() override {
        if (isValid()) {
            skipForward();
        }
    }
    bool isValid() const override { return m_current != nullptr; }
    std::shared_ptr<IPkgEntryIteratorImpl> clone() const override {
        return std::make_shared<ZipPkgEntryIteratorImpl>(*this);
    }

private:
    std::shared_ptr<ZipPkgEntry> nextCandidate() {
        while (m_centralIndex < m_central.size()) {
            auto entry = m_package.entryFromCentral(*m_central[m_centralIndex++]);
            if (entry) {
                return entry;
            }
        }
        if (m_pendingIndex < m_pending.size()) {
            return m_pending[m_pendingIndex++];
        }
        return nullptr;
    }

    void skipForward() {
        m_current.reset();
        while (auto entry = nextCandidate()) {
            // One entry object stands for each name, so the objects tell what was visited; they
            // are held here so that none is freed and its address reused while iterating.
            if (entry->isDeleted() || !m_visited.insert(entry).second) {
                continue;
            }
            if (!m_scoped) {
                m_current = entry;
                return;
            }
            const std::string& name = entry->getName();
            const std::string prefix = m_scope == kRoot ? std::string() : m_scope;
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            const size_t separator = name.find(BasePackageFactory::kSeparator, prefix.size());
            if (separator == std::string::npos) {
                m_current = entry;
                return;
            }
            const std::string child = name.substr(0, separator + 1);
            if (!m_children.insert(child).second) {
                continue;
            }
            m_current = std::dynamic_pointer_cast<ZipPkgEntry>(m_package.getDirectory(child, false));
            return;
        }
    }

    ZipPackage& m_package;
    std::string m_scope;
    bool m_scoped = false;
    std::vector<std::shared_ptr<ZpCentralDirEntry>> m_central;
    std::vector<std::shared_ptr<ZipPkgEntry>> m_pending;
    size_t m_centralIndex = 0;
    size_t m_pendingIndex = 0;
    std::unordered_set<std::shared_ptr<ZipPkgEntry>> m_visited;
    std::unordered_set<std::string> m_children;
    std::shared_ptr<ZipPkgEntry> m_current;
};

ZipPackage::ZipPackage(std::shared_ptr<IPkgFSFileName> name, IPkgFileSystem* fileSystem,
                       IPkgPolicies* policies, IXMLParser* parser)
    : m_fileName(std::move(name)), m_fileSystem(fileSystem), m_parser(parser),
      m_properties(std::make_unique<PkgPropertyMgr>(this, parser)), m_policies(policies) {}

ZipPackage::~ZipPackage() {
    try {
        closeWithoutSave();
    } catch (...) {
        AfxLogContainedException("closing a package");
    }
}

void ZipPackage::checkOpen() const {
    if (!m_open) {
        ThrowPkg(PkgErrIllegalState);
    }
}

void ZipPackage::open(OpenMode mode) {
    if (m_file || m_open) {
        ThrowPkg(PkgErrAlreadyOpen);
    }
    m_openMode = mode;
    m_updateMode = mode;
    // A new package never touches a file already at its name: the first commit replaces it.
    if (!openModeIsCreate(mode)) {
        m_file = m_fileSystem->openFile(m_fileName, mode);
    }
    initialise();
}

void ZipPackage::initialise() {
    if (openModeIsCreate(m_openMode)) {
        m_centralDir = std::make_unique<ZpCentralDir>(true);
        m_open = true;
        m_root = getDirectory(kRoot, false);
        return;
    }
    if (!ZipPackageFactory::acceptPackage(*m_file)) {
        ThrowPkg(PkgErrNotAPackage);
    }
    auto directory = std::make_unique<ZpCentralDir>(false);
    directory->readECD(*m_file, *m_properties);
    directory->readZip64Data(*m_file);
    directory->readCDEntries(*m_file, *m_properties);
    m_centralDir = std::move(directory);
    const int policy = getPolicy(IPkgPolicies::PolicyConformance);
    m_open = true;
    m_root = getDirectory(kRoot, false);
    if (entryExists(kMimetype) == PkgEntryFile) {
        auto file = std::dynamic_pointer_cast<ZipPkgFile>(getFile(kMimetype, true));
        if (file->m_central->m_header.method == 0 && file->m_central->m_localHeaderOffset == 0 &&
            file->m_local->m_header.method == 0) {
            m_mimetypeWritten = true;
            return;
        }
        if (policy & 2) {
            ThrowPkg(PkgErrInvalidMimetype);
        }
        if (policy & 1) {
            const std::string type = getMIMEType();
            if (m_centralDir->getCDirEntry(kMimetype) != file->m_central) {
                ThrowPkg(PkgErrIllegalState);
            }
            file->m_central = nullptr;
            m_entries.erase(kMimetype);
            m_centralDir->deleteCDirEntry(kMimetype);
            setMIMEType(type);
            m_mimetypeRepair = true;
        } else {
            m_conformance = PkgErrInvalidMimetype;
        }
        return;
    }
    if (policy & 2) {
        ThrowPkg(PkgErrMissingMimetype);
    }
    if (policy & 1) {
        m_mimetypeRepair = true;
    }
    m_conformance = PkgErrMissingMimetype;
}

OpenMode ZipPackage::getOpenMode(bool current) const {
    checkOpen();
    return current ? m_openMode : m_updateMode;
}

void ZipPackage::setDefaultCompressionMethod(int method) {
    checkOpen();
    m_defaultMethod = method;
}

int ZipPackage::getDefaultCompressionMethod() const {
    return m_defaultMethod;
}

bool ZipPackage::isModified() const {
    checkOpen();
    return m_modified;
}

int ZipPackage::getPolicy(IPkgPolicies::Policies policy) const {
    return m_policies ? m_policies->getPolicy(policy) : 0;
}

std::shared_ptr<IPkgFSFile> ZipPackage::zipFile(bool forOutput) const {
    return forOutput ? m_output : m_file;
}

std::shared_ptr<ZipPkgEntry> ZipPackage::lookup(const std::string& name) const {
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second;
}

std::shared_ptr<ZipPkgEntry> ZipPackage::insertEntry(std::shared_ptr<ZipPkgEntry> entry) {
    m_entries[entry->getName()] = entry;
    return entry;
}

bool ZipPackage::hasVisibleEntries() {
    BasePkgEntryIterator it(*this, std::string());
    return it.isValid();
}

void ZipPackage::checkFileConformance(const std::string& name, bool mustExist) {
    if (!(getPolicy(IPkgPolicies::PolicyConformance) & 1)) {
        return;
    }
    const bool isMimetype = name == kMimetype;
    if (m_updating) {
        if (!isMimetype && m_entries.size() <= 1) {
            ThrowPkg(PkgErrConformance);
        }
        return;
    }
    if (m_conformance == PkgErrMissingMimetype) {
        if (!isMimetype || mustExist) {
            ThrowPkg(PkgErrConformance);
        }
        m_conformance = 0;
    } else if (!isMimetype && !hasVisibleEntries()) {
        ThrowPkg(PkgErrConformance);
    }
}

SPRefType<IPkgFile> ZipPackage::getFile(const std::string& name, bool mustExist) {
    checkOpen();
    const std::string canonical = BasePackageFactory::canonicalize(name, false);
    checkFileConformance(canonical, mustExist);
    if (auto entry = lookup(canonical)) {
        if (entry->getEntryType() != PkgEntryFile) {
            ThrowPkg(PkgErrUnsupported);
        }
        return std::dynamic_pointer_cast<IPkgFile>(entry);
    }
    ZpCentralDirEntry* central = m_centralDir ? m_centralDir->getCDirEntry(canonical) : nullptr;
    if (!central && mustExist) {
        ThrowPkg(PkgErrEntryNotFound);
    }
    return std::dynamic_pointer_cast<IPkgFile>(
        insertEntry(std::make_shared<ZipPkgFile>(this, canonical, central)));
}

SPRefType<IPkgFile> ZipPackage::getFile(const std::string& name, const IPkgDirectory* directory,
                                        bool mustExist) {
    return getFile(BasePackageFactory::resolvePath(name, directory ? directory->getName() : std::string()),
                   mustExist);
}

SPRefType<IPkgDirectory> ZipPackage::getDirectory(const std::string& name, bool mustExist) {
    checkOpen();
    std::string path = name;
    if (!path.empty() && path.back() != BasePackageFactory::kSeparator) {
        path += BasePackageFactory::kSeparator;
    }
    const std::string canonical = BasePackageFactory::canonicalize(path, false);
    if (auto entry = lookup(canonical)) {
        if (entry->getEntryType() != PkgEntryDirectory) {
            ThrowPkg(PkgErrUnsupported);
        }
        return std::dynamic_pointer_cast<IPkgDirectory>(entry);
    }
    ZpCentralDirEntry* central =
        (m_centralDir && canonical != kRoot) ? m_centralDir->getCDirEntry(canonical) : nullptr;
    if (!central && mustExist && canonical != kRoot) {
        ThrowPkg(PkgErrEntryNotFound);
    }
    return std::dynamic_pointer_cast<IPkgDirectory>(
        insertEntry(std::make_shared<ZipPkgDirectory>(this, canonical, central)));
}

SPRefType<IPkgDirectory> ZipPackage::getDirectory(const std::string& name, const IPkgDirectory* directory,
                                                  bool mustExist) {
    return getDirectory(
        BasePackageFactory::resolvePath(name, directory ? directory->getName() : std::string()), mustExist);
}

SPRefType<IPkgDirectory> ZipPackage::getRootDirectory() {
    checkOpen();
    return m_root;
}

PkgEntryType ZipPackage::entryExists(const std::string& name) {
    checkOpen();
    const std::string canonical = BasePackageFactory::canonicalize(name, false);
    if (auto entry = lookup(canonical)) {
        return entry->isDeleted() ? PkgEntryNone : entry->getEntryType();
    }
    if (!m_centralDir || !m_centralDir->getCDirEntry(canonical)) {
        return PkgEntryNone;
    }
    return canonical.back() == BasePackageFactory::kSeparator ? PkgEntryDirectory : PkgEntryFile;
}

PkgEntryType ZipPackage::entryExists(const std::string& name, const IPkgDirectory* directory) {
    return entryExists(
        BasePackageFactory::resolvePath(name, directory ? directory->getName() : std::string()));
}

std::shared_ptr<ZipPkgEntry> ZipPackage::entryFromCentral(ZpCentralDirEntry& central) {
    const std::string& name = central.lookupName();
    if (name.empty() || name == kRoot) {
        return nullptr;
    }
    // One search of the table finds the entry or the place for a new one.
    const auto place = m_entries.lower_bound(name);
    if (place != m_entries.end() && place->first == name) {
        return place->second;
    }
    ZpCentralDirEntry* first = m_centralDir->getCDirEntry(name);
    std::shared_ptr<ZipPkgEntry> entry;
    if (name.back() == BasePackageFactory::kSeparator) {
        entry = std::make_shared<ZipPkgDirectory>(this, name, first);
    } else {
        entry = std::make_shared<ZipPkgFile>(this, name, first);
    }
    m_entries.emplace_hint(place, name, entry);
    return entry;
}

void ZipPackage::deleteCentralEntry(const std::string& name) {
    auto entry = lookup(name);
    if (m_updating && m_newCentralDir) {
        if (entry) {
            entry->m_newCentral = nullptr;
            entry->m_newLocal.reset();
        }
        m_newCentralDir->deleteCDirEntry(name);
        return;
    }
    if (entry) {
        entry->m_central = nullptr;
        entry->m_local.reset();
    }
    while (m_centralDir && m_centralDir->getCDirEntry(name)) {
        m_centralDir->deleteCDirEntry(name);
    }
}

std::string ZipPackage::getName() const {
    checkOpen();
    return m_fileName->getName();
}

std::shared_ptr<IPkgFSFile> ZipPackage::getFSFile() const {
    checkOpen();
    return m_file;
}

void ZipPackage::setMIMEType(const std::string& type) {
    checkOpen();
    auto file = getFile(kMimetype, false);
    file->setCompressionMethod(CompressionStored);
    auto stream = file->open(std::ios_base::out | std::ios_base::trunc | std::ios_base::binary, false);
    stream->write(type.data(), static_cast<std::streamsize>(type.size()));
    stream->close();
}

std::string ZipPackage::getMIMEType() {
    checkOpen();
    if (entryExists(kMimetype) != PkgEntryFile) {
        return std::string();
    }
    auto stream = getFile(kMimetype, true)->open(std::ios_base::in | std::ios_base::binary, false);
    std::string word;
    *stream >> word;
    stream->close();
    return word;
}

std::string ZipPackage::getProperty(UCFPropertyName name) {
    checkOpen();
    if (name == UCFPropZipComment) {
        return m_properties->getZipProperty(kRoot, name);
    }
    return m_properties->getGenericProperty(kRoot, name);
}

void ZipPackage::setProperty(UCFPropertyName name, const std::string& value) {
    checkOpen();
    if (name == UCFPropZipComment) {
        if (value.size() >= 65535) {
            ThrowPkg(PkgErrBadArgument);
        }
        m_properties->setZipProperty(kRoot, name, value, false);
        return;
    }
    m_properties->setGenericProperty(kRoot, name, value, false);
}

void ZipPackage::addNewEntry(ZipPkgEntry& entry) {
    auto shared = entry.shared_from_this();
    if (!m_updating) {
        m_modified = true;
        entry.m_modified = true;
        if (std::find(m_pending.begin(), m_pending.end(), shared) == m_pending.end()) {
            m_pending.push_back(shared);
        }
        return;
    }
    entry.m_inUpdateList = true;
    if (std::find(m_updateList.begin(), m_updateList.end(), shared) == m_updateList.end()) {
        m_updateList.push_back(shared);
    }
}

void ZipPackage::addModifiedEntry(ZipPkgEntry& entry) {
    if (!m_updating) {
        m_modified = true;
        entry.m_modified = true;
        return;
    }
    if (!entry.m_inUpdateList) {
        entry.m_inUpdateList = true;
        m_updateList.push_back(entry.shared_from_this());
    }
}

void ZipPackage::removeModifiedEntry(ZipPkgEntry& entry) {
    if (entry.m_inUpdateList) {
        auto shared = entry.shared_from_this();
        m_updateList.erase(std::remove(m_updateList.begin(), m_updateList.end(), shared), m_updateList.end());
        entry.m_inUpdateList = false;
    }
}

void ZipPackage::beginUpdate() {
    checkOpen();
    if (m_updating) {
        ThrowPkg(PkgErrUpdateInProgress);
    }
    startUpdate(m_fileName, m_openMode);
}

void ZipPackage::beginUpdate(const std::string& name, OpenMode mode) {
    checkOpen();
    beginUpdate(m_fileSystem->getFSFileName(name), mode);
}

void ZipPackage::beginUpdate(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) {
    startUpdate(name, mode);
}

void ZipPackage::startUpdate(const std::shared_ptr<IPkgFSFileName>& target, OpenMode mode) {
    checkOpen();
    if (m_updating) {
        ThrowPkg(PkgErrUpdateInProgress);
    }
    if (!(mode & std::ios_base::out)) {
        ThrowPkg(PkgErrUpdateRequiresWrite);
    }
    m_output = m_fileSystem->createSiblingFile(target);
    m_target = target;
    try {
        fillNewArchive(target, mode);
    } catch (...) {
        cancelUpdate();
        throw;
    }
}

void ZipPackage::fillNewArchive(const std::shared_ptr<IPkgFSFileName>& target, OpenMode mode) {
    m_updateMode = mode;
    m_separateTarget = target->getName() != m_fileName->getName();
    m_newCentralDir = std::make_unique<ZpCentralDir>(true);
    m_updating = true;
    m_writing = nullptr;
    m_dirty = false;
    m_mimetypeWritten = false;

    std::set<ZipPkgEntry*> written;
    if (m_mimetypeRepair) {
        if (m_pending.empty() || m_pending.front()->getName() != kMimetype ||
            m_pending.front()->getEntryType() != PkgEntryFile) {
            ThrowPkg(PkgErrMissingMimetype);
        }
        m_pending.front()->write();
        written.insert(m_pending.front().get());
        m_pending.erase(m_pending.begin());
        m_mimetypeRepair = false;
    }
    // The new archive carries every entry: unchanged ones are copied as their stored bytes.
    const bool modified = m_modified;
    const auto archive = m_centralDir->m_entries;
    for (const auto& central : archive) {
        auto entry = entryFromCentral(*central);
        if (entry && !entry->isDeleted() && written.insert(entry.get()).second) {
            entry->write();
        }
    }
    m_modified = modified;
    const auto pending = m_pending;
    for (const auto& entry : pending) {
        if (!entry->isDeleted() && written.insert(entry.get()).second) {
            entry->write();
        }
    }
    m_properties->beginUpdate();
}

void ZipPackage::writeUpdatedCentralDir() {
    m_newCentralDir->writeCDEntries(*m_output, *m_properties);
    m_newCentralDir->writeECD(*m_output, *m_properties);
}

void ZipPackage::discardOutput() {
    if (!m_output) {
        return;
    }
    auto name = m_output->getName();
    m_output.reset();
    m_fileSystem->deleteTempFileByName(name);
}

void ZipPackage::endUpdate() {
    checkOpen();
    if (!m_updating) {
        ThrowPkg(PkgErrUpdateNotInProgress);
    }
    bool publish = false;
    try {
        m_properties->endUpdate();
        if (m_writing) {
            ZipPkgFile* writing = m_writing;
            m_writing = nullptr;
            writing->close();
        }
        const auto updates = m_updateList;
        for (const auto& entry : updates) {
            if (!entry->isDeleted()) {
                entry->write();
            }
        }
        // Removals alone still make a new archive.
        publish = (m_dirty || m_modified) && m_output;
        if (publish) {
            if (m_output->isSeekable()) {
                m_output->seek(0, 2);
            }
            m_newCentralDir->m_offset = m_output->tell();
            writeUpdatedCentralDir();
            m_fileSystem->publishFile(*m_output, m_target);
        }
    } catch (...) {
        // The previous archive stays as it was; the update can be tried again.
        m_updating = false;
        for (auto& [name, entry] : m_entries) {
            entry->cancelUpdate();
        }
        m_newCentralDir.reset();
        discardOutput();
        m_separateTarget = false;
        throw;
    }
    m_updating = false;
    if (publish) {
        m_modified = false;
        m_file = m_output;
        m_fileName = m_target;
        m_openMode = m_updateMode;
        m_centralDir = std::move(m_newCentralDir);
        m_pending.clear();
        m_updateList.clear();
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second->isDeleted() && it->first != kRoot) {
                it = m_entries.erase(it);
            } else {
                it->second->endUpdate();
                ++it;
            }
        }
        m_output.reset();
    } else {
        for (auto& [name, entry] : m_entries) {
            entry->cancelUpdate();
        }
        m_newCentralDir.reset();
        discardOutput();
    }
    m_separateTarget = false;
}

void ZipPackage::cancelUpdate() {
    checkOpen();
    if (!m_updating) {
        ThrowPkg(PkgErrUpdateNotInProgress);
    }
    if (m_writing) {
        try {
            m_writing->close();
        } catch (...) {
        }
        m_writing = nullptr;
    }
    m_separateTarget = false;
    m_updating = false;
    for (const auto& entry : m_updateList) {
        if (std::find(m_pending.begin(), m_pending.end(), entry) == m_pending.end()) {
            m_entries.erase(entry->getName());
        }
    }
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        auto& entry = it->second;
        const bool created = entry->m_newCentral && !entry->m_central &&
                             std::find(m_pending.begin(), m_pending.end(), entry) == m_pending.end();
        entry->cancelUpdate();
        it = created ? m_entries.erase(it) : std::next(it);
    }
    m_updateList.clear();
    m_newCentralDir.reset();
    m_properties->cancelUpdate();
    discardOutput();
}

void ZipPackage::doUNSAFEUpdateInPlace() {
    // Appending behind the old directory could lose the archive on a failure; the safe
    // update gives the same result.
    beginUpdate();
    endUpdate();
}

void ZipPackage::saveAs(const std::string& name, OpenMode mode) {
    checkOpen();
    saveAs(m_fileSystem->getFSFileName(name), mode);
}

void ZipPackage::saveAs(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode) {
    beginUpdate(name, mode);
    endUpdate();
}

void ZipPackage::close() {
    closeWithoutSave();
}

void ZipPackage::closeWithoutSave() {
    if (!m_open) {
        return;
    }
    if (m_updating) {
        try {
            cancelUpdate();
        } catch (...) {
            discardOutput();
        }
    }
    for (auto& [name, entry] : m_entries) {
        if (auto* file = dynamic_cast<ZipPkgFile*>(entry.get())) {
            try {
                file->close();
            } catch (...) {
            }
        }
        entry->m_central = nullptr;
        entry->m_newCentral = nullptr;
        entry->detach();
    }
    m_entries.clear();
    m_pending.clear();
    m_updateList.clear();
    m_root.reset();
    m_centralDir.reset();
    m_newCentralDir.reset();
    m_file.reset();
    m_open = false;
}

void ZipPackage::initIterator(std::shared_ptr<IPkgEntryIteratorImpl>& holder, const IPkgDirectory* directory,
                              const std::string& pattern) {
    if (!pattern.empty()) {
        ThrowPkg(PkgErrNotImplemented);
    }
    checkOpen();
    holder = std::make_shared<ZipPkgEntryIteratorImpl>(*this, directory);
}

} // namespace pkg::zip

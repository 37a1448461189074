#include "package/pkg/ZipPackageFactory.h"

#include "package/pkg/BasePkgFileSystem.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/ZipPackage.h"
#include "package/pkg/ZipRecords.h"

#include <atomic>
#include <mutex>

namespace pkg::zip {

namespace {
std::atomic<ZipPackageFactory*> sInstance{nullptr};
std::mutex sInstanceLock;
} // namespace

ZipPackageFactory::ZipPackageFactory() : m_fileSystem(BasePkgFileSystem::getInstance()) {}

ZipPackageFactory::~ZipPackageFactory() {
    ZipPackageFactory* self = this;
    sInstance.compare_exchange_strong(self, nullptr);
}

ZipPackageFactory* ZipPackageFactory::getInstance() {
    ZipPackageFactory* current = sInstance.load(std::memory_order_acquire);
    if (!current) {
        std::lock_guard<std::mutex> guard(sInstanceLock);
        current = sInstance.load(std::memory_order_relaxed);
        if (!current) {
            static ZipPackageFactory factory;
            current = &factory;
            sInstance.store(current, std::memory_order_release);
        }
    }
    return current;
}

std::shared_ptr<IPackage> ZipPackageFactory::openPackage(const std::string& name, OpenMode mode,
                                                         IPkgFileSystem* fileSystem, IPkgPolicies* policies,
                                                         IXMLParser* parser) {
    IPkgFileSystem* system = fileSystem ? fileSystem : m_fileSystem;
    return openPackage(system->getFSFileName(name), mode, policies, parser);
}

std::shared_ptr<IPackage> ZipPackageFactory::openPackage(const std::shared_ptr<IPkgFSFileName>& name,
                                                         OpenMode mode, IPkgPolicies* policies,
                                                         IXMLParser* parser) {
    IPkgFileSystem* system = name->getFileSystem() ? name->getFileSystem() : m_fileSystem;
    auto package = std::make_shared<ZipPackage>(name, system, policies, parser ? parser : m_parser);
    package->open(mode);
    return package;
}

std::shared_ptr<IPackage>
ZipPackageFactory::createConformingPackage(const std::string& name, const std::string& mimeType,
                                           bool beginUpdate, IPkgFileSystem* fileSystem,
                                           IPkgPolicies* policies, IXMLParser* parser) {
    auto package = openPackage(name, std::ios_base::out | std::ios_base::trunc, fileSystem, policies, parser);
    if (beginUpdate) {
        package->beginUpdate();
    }
    package->setMIMEType(mimeType);
    return package;
}

bool ZipPackageFactory::acceptPackage(const std::string& name, IPkgFileSystem* fileSystem) {
    IPkgFileSystem* system = fileSystem ? fileSystem : m_fileSystem;
    auto file = system->openFile(system->getFSFileName(name), std::ios_base::in);
    return acceptPackage(*file);
}

bool ZipPackageFactory::acceptPackage(IPkgFSFileCommon& file) {
    uint8_t bytes[4];
    if (file.read(bytes, 4) != 4) {
        return false;
    }
    const uint32_t signature = Get32(bytes);
    if (signature == kSplitSignature) {
        ThrowPkg(PkgErrSplitZip);
    }
    return signature == kLocalHeaderSignature;
}

} // namespace pkg::zip

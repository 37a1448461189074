#pragma once

#include "package/pkg/BasePackageFactory.h"
#include "package/pkg/IPackage.h"

#include <memory>
#include <string>

namespace pkg::zip {

// The process-wide maker of zip packages.
class ZipPackageFactory : public BasePackageFactory {
public:
    ZipPackageFactory();
    ~ZipPackageFactory() override;

    static ZipPackageFactory* getInstance();

    std::shared_ptr<IPackage> openPackage(const std::string& name, OpenMode mode,
                                          IPkgFileSystem* fileSystem = nullptr,
                                          IPkgPolicies* policies = nullptr, IXMLParser* parser = nullptr);
    std::shared_ptr<IPackage> openPackage(const std::shared_ptr<IPkgFSFileName>& name, OpenMode mode,
                                          IPkgPolicies* policies = nullptr, IXMLParser* parser = nullptr);
    std::shared_ptr<IPackage> createConformingPackage(const std::string& name, const std::string& mimeType,
                                                      bool beginUpdate, IPkgFileSystem* fileSystem = nullptr,
                                                      IPkgPolicies* policies = nullptr,
                                                      IXMLParser* parser = nullptr);
    bool acceptPackage(const std::string& name, IPkgFileSystem* fileSystem = nullptr);
    // True when the file starts with a local header; a split archive is error 16.
    static bool acceptPackage(IPkgFSFileCommon& file);
    void setDefaultFileSystem(IPkgFileSystem* fileSystem) { m_fileSystem = fileSystem; }
    void setPackageXMLParser(IXMLParser* parser) { m_parser = parser; }

private:
    IPkgFileSystem* m_fileSystem;
    IXMLParser* m_parser = nullptr;
};

} // namespace pkg::zip

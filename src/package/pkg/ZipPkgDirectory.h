#pragma once

#include "package/pkg/ZipPkgEntry.h"

namespace pkg::zip {

class ZipPkgDirectory : public ZipPkgEntry, public IPkgDirectory {
public:
    ZipPkgDirectory(ZipPackage* package, const std::string& name, ZpCentralDirEntry* central);

    void remove() override;
    SPRefType<IPkgFile> toFile() override;
    SPRefType<IPkgDirectory> toDirectory() override;
    void create() override;
    void write() override;
    void endUpdate() override;

    bool m_new;
    bool m_needsCreate;
};

} // namespace pkg::zip

// Feeds arbitrary bytes to the package reader as an archive in memory: opening, listing and
// reading every entry must end in a package error or success, never anything else.
#include "package/pkg/IPackage.h"
#include "package/pkg/ZipPackageFactory.h"
#include "package/MemoryFileSystem.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFileSystem fs;
    fs.put("in.zip", std::string(reinterpret_cast<const char*>(data), size));
    try {
        auto package = pkg::zip::ZipPackageFactory::getInstance()->openPackage(
            "in.zip", std::ios_base::in | std::ios_base::binary, &fs);
        package->getMIMEType();
        std::vector<char> buffer(16384);
        for (pkg::BasePkgEntryIterator it(*package, std::string()); it.isValid(); ++it) {
            auto entry = *it;
            if (entry->getEntryType() != pkg::PkgEntryFile) {
                continue;
            }
            try {
                auto stream = entry->toFile()->open(std::ios_base::in | std::ios_base::binary, false);
                while (stream->read(buffer.data(), static_cast<std::streamsize>(buffer.size())).gcount() >
                       0) {
                }
                stream->close();
            } catch (const pkg::PkgException&) {
            }
        }
        package->close();
    } catch (const pkg::PkgException&) {
    }
    return 0;
}

#include "package/pkg/ZipEntryIO.h"

#include "package/pkg/BasePkgHexStrings.h"
#include "package/pkg/IPkgFileSystem.h"
#include "package/pkg/PackageException.h"
#include "package/pkg/PkgPropertyMgr.h"

namespace pkg::zip {

bool ReadExact(IPkgFSFileCommon& file, void* buffer, size_t count) {
    return count == 0 || file.read(buffer, count) == count;
}

template <class Header>
void ReadHeaderRecord(IPkgFSFileCommon& file, Header& header, int signatureError, std::string& name,
                      std::vector<uint8_t>& extra) {
    uint8_t bytes[Header::kSize];
    if (!ReadExact(file, bytes, sizeof(bytes))) {
        ThrowPkgIO(PkgErrCDHShortRead);
    }
    const uint32_t expected = Header{}.signature;
    header.load(bytes);
    if (header.signature != expected) {
        ThrowPkgIO(signatureError);
    }
    name.assign(header.nameLength, '\0');
    if (!ReadExact(file, name.data(), name.size())) {
        ThrowPkgIO(PkgErrFileNameRead);
    }
    extra.assign(header.extraLength, 0);
    if (!ReadExact(file, extra.data(), extra.size())) {
        ThrowPkgIO(PkgErrExtraFieldRead);
    }
}

template void ReadHeaderRecord(IPkgFSFileCommon&, LocalFileHeader&, int, std::string&, std::vector<uint8_t>&);
template void ReadHeaderRecord(IPkgFSFileCommon&, CentralDirHeader&, int, std::string&,
                               std::vector<uint8_t>&);

void ApplyDateTimeProperties(const PkgPropertyMgr& properties, const std::string& entryName, uint16_t& date,
                             uint16_t& time) {
    const auto& hex = BasePkgHexStrings::getInstance();
    const std::string dateText = properties.getZipProperty(entryName, UCFPropZipDate);
    const std::string timeText = properties.getZipProperty(entryName, UCFPropZipTime);
    if (!dateText.empty()) {
        hex.hexStringToI(dateText, date);
    }
    if (!timeText.empty()) {
        hex.hexStringToI(timeText, time);
    }
}

} // namespace pkg::zip

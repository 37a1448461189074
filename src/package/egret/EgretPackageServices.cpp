#include "package/egret/EgretPackageServices.h"

#include "package/containers/ExplodedOXLContainerFactory.h"
#include "package/containers/Sample_QRNFileSystem.h"
#include "package/egret/CEgret.h"
#include "utility/files/OXLPackageServices.h"

namespace {

void LogError(const xqrn::QRNError* error) {
    LogOXLErrorToStdOutFunction(2, " in OXL writer", error, __FILE__, __LINE__, "GetFileOxlVersion", nullptr);
}

class EgretPackageServices : public OXLPackageServices {
public:
    bool PreParseDocument(const char* utf8Path, const char* utf8Folder, std::string* formatVersion,
                          std::string* creator) override {
        egrt::COXLFile* package = nullptr;
        xqrn::QRNError* error =
            egrt::CEgret::OpenOXL(utf8Path, egrt::kOpenRead, package, Sample_QRNFileSystem::getInstance());
        if (error != nullptr) {
            if (utf8Folder == nullptr)
                return false;
            error = egrt::CEgret::OpenOXLCustom(utf8Folder, egrt::kOpenRead, package,
                                                getExplodedOXLContainerFactory());
            if (error != nullptr) {
                LogError(error);
                return false;
            }
        }
        egrt::COQCoreDocAttributes attributes("0.0");
        LogError(package->preParseOXLFileVersion(attributes, nullptr));
        *formatVersion = attributes.m_formatVersion;
        *creator = attributes.m_creator;
        egrt::CEgret::CloseOXL(package);
        return true;
    }
};

} // namespace

void RegisterEgretPackageServices() {
    static EgretPackageServices services;
    OXLPackageServices::Register(&services);
}

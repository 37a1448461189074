#include "utility/files/OXLPackageServices.h"

namespace {

OXLPackageServices*& Registered() {
    static OXLPackageServices* services = nullptr;
    return services;
}

} // namespace

void OXLPackageServices::Register(OXLPackageServices* services) {
    Registered() = services;
}

OXLPackageServices* OXLPackageServices::Get() {
    return Registered();
}

#include "utility/appservices/ZadozuAppServices.h"

namespace {

ZadozuAppServices* gServices = nullptr;

} // namespace

ZadozuAppServices* ZadozuAppServices::Get() {
    return gServices;
}

void ZadozuAppServices::Set(ZadozuAppServices* services) {
    gServices = services;
}

#include "platform/toolbox/scrap/Scrap.h"

#include <map>

namespace {

std::map<OSType, std::vector<uint8_t>>& Flavors() {
    static std::map<OSType, std::vector<uint8_t>> flavors;
    return flavors;
}

} // namespace

OSStatus ClearCurrentScrap() {
    Flavors().clear();
    return noErr;
}

OSStatus PutScrap(int32_t byteCount, OSType flavorType, const void* source) {
    if (byteCount < 0 || (byteCount > 0 && source == nullptr))
        return paramErr;
    const auto* bytes = static_cast<const uint8_t*>(source);
    Flavors()[flavorType].assign(bytes, bytes + byteCount);
    return noErr;
}

bool GetScrapFlavorBytes(OSType flavorType, std::vector<uint8_t>* bytes) {
    const auto found = Flavors().find(flavorType);
    if (found == Flavors().end())
        return false;
    *bytes = found->second;
    return true;
}

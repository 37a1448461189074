#include "platform/toolbox/qd/Icons.h"

#include "platform/toolbox/resources/Resources.h"

#include <memory>

void DisposeCIcon(CIconHandle icon) {
    DisposeHandle(icon);
}

OSErr GetIconSuite(IconSuiteRef* suite, int16_t resID, uint32_t) {
    if (suite == nullptr)
        return paramErr;
    *suite = nullptr;
    constexpr uint32_t kMemberTypes[] = {0x49434E23, 0x69636C34, 0x69636C38, 0x69637323,
                                         0x69637334, 0x69637338, 0x696C3332, 0x69733332};
    auto found = std::make_unique<IconSuite>();
    for (uint32_t type : kMemberTypes) {
        std::vector<uint8_t> data;
        if (GetResourceData(type, resID, data))
            found->members.push_back({type, std::move(data)});
    }
    if (found->members.empty())
        return resNotFound;
    *suite = found.release();
    return noErr;
}

OSErr DisposeIconSuite(IconSuiteRef suite, bool) {
    delete suite;
    return noErr;
}

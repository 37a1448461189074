#include "framework/application/UDOD2AZKeyboard.h"

namespace {

struct SKeyMapping {
    uint8_t keyCode; // toolbox virtual key code
    uint8_t winKey;  // Windows virtual key
};

// Keys whose meaning does not come from their character.
constexpr SKeyMapping kKeyMap[] = {
    {36, 0x0D},  {76, 0x0D},  {48, 0x09},  {49, 0x20},  {51, 0x08},  {53, 0x1B},  {117, 0x2E},
    {115, 0x24}, {119, 0x23}, {116, 0x21}, {121, 0x22}, {123, 0x25}, {126, 0x26}, {124, 0x27},
    {125, 0x28}, {122, 0x70}, {120, 0x71}, {99, 0x72},  {118, 0x73}, {96, 0x74},  {97, 0x75},
    {98, 0x76},  {100, 0x77}, {101, 0x78}, {109, 0x79}, {103, 0x7A}, {111, 0x7B}, {114, 0x2D},
};

} // namespace

UDOD2AZKeyboard* UDOD2AZKeyboard::GetInstance() {
    if (sInstance == nullptr)
        sInstance = new UDOD2AZKeyboard;
    return sInstance;
}

void UDOD2AZKeyboard::DestroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

uint32_t UDOD2AZKeyboard::MacToWinKeyCode(uint32_t keyCode, uint8_t charCode) {
    for (const SKeyMapping& mapping : kKeyMap)
        if (mapping.keyCode == keyCode)
            return mapping.winKey;
    if (charCode >= 'a' && charCode <= 'z')
        return uint32_t(charCode - 'a' + 'A');
    if ((charCode >= 'A' && charCode <= 'Z') || (charCode >= '0' && charCode <= '9'))
        return charCode;
    return 0;
}

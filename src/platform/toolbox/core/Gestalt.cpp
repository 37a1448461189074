#include "platform/toolbox/core/Gestalt.h"

OSErr Gestalt(OSType selector, int32_t* response) {
    switch (selector) {
    case gestaltSystemVersion:
        *response = 0x1050;
        return noErr;
    default:
        return gestaltUndefSelectorErr;
    }
}

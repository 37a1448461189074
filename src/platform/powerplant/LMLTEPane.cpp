#include "platform/powerplant/LMLTEPane.h"

void LMLTEPane::Initialize(uint32_t, int16_t, const void*, int32_t, uint32_t) {
    sInitialized = true;
}

void LMLTEPane::Terminate() {
    sInitialized = false;
}

#pragma once

#include "platform/toolbox/core/MacMemory.h"

#include <cstdint>

using OSType = uint32_t;

constexpr OSErr gestaltUndefSelectorErr = -5551;

// The system version, as 0xMMmb (10.5.0 is 0x1050).
constexpr OSType gestaltSystemVersion = 0x73797376; // 'sysv'

// Answers a fact about the host; unknown selectors fail with gestaltUndefSelectorErr.
OSErr Gestalt(OSType selector, int32_t* response);

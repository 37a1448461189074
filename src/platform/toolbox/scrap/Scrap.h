#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include "platform/toolbox/files/Files.h"

#include <cstdint>
#include <vector>

// The Scrap Manager over an in-memory clipboard: one store of bytes per flavour.
constexpr OSType kScrapFlavorTypeUnicode = 0x75747874; // 'utxt'

OSStatus ClearCurrentScrap();
OSStatus PutScrap(int32_t byteCount, OSType flavorType, const void* source);
// False when the clipboard holds no such flavour.
bool GetScrapFlavorBytes(OSType flavorType, std::vector<uint8_t>* bytes);

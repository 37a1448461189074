#pragma once

#include <cstdint>

struct SBitmapCore;

// Bitmaps the application holds in memory and lets its own movies show by key (the program's
// own bitmap-by-pointer tag). A movie names a key, never an address; keys unknown here define
// nothing. The producer keeps the bitmap alive until it unregisters it.
uint32_t RegisterBitsPtr(SBitmapCore* bitmap);
void UnregisterBitsPtr(uint32_t key);
// The bitmap registered under the key, or null.
SBitmapCore* FindBitsPtr(uint32_t key);

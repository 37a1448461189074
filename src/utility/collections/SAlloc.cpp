#include "utility/collections/SAlloc.h"

#include <cstdlib>

int SAlloc(unsigned long size, void** out) {
    if (size == 0) {
        *out = nullptr;
        return 0;
    }
    void* block = std::malloc(size);
    if (!block)
        return -1;
    *out = block;
    return 0;
}

int SFree(void* block) {
    std::free(block);
    return 0;
}

int SResize(unsigned long size, void** block) {
    if (size == 0) {
        std::free(*block);
        *block = nullptr;
        return 0;
    }
    void* grown = std::realloc(*block, size);
    if (!grown)
        return -1;
    *block = grown;
    return 0;
}

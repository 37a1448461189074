#include "imported/coretypes/CPlex.h"

#include <cstdint>
#include <cstdlib>

CPlex* CPlex::Create(CPlex*& head, UINT count, UINT elementSize) {
    const uint64_t bytes = uint64_t(count) * elementSize;
    if (bytes > SIZE_MAX - sizeof(CPlex)) {
        return nullptr;
    }
    auto* block = static_cast<CPlex*>(std::malloc(sizeof(CPlex) + size_t(bytes)));
    if (block == nullptr) {
        return nullptr;
    }
    block->pNext = head;
    head = block;
    return block;
}

void CPlex::FreeDataChain() {
    CPlex* block = this;
    while (block != nullptr) {
        CPlex* next = block->pNext;
        std::free(block);
        block = next;
    }
}

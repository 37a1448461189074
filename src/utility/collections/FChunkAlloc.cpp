#include "utility/collections/FChunkAlloc.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

FChunkAlloc::FChunkAlloc(int blockSize, int blocksPerChunk, bool keepEmpty, uint32_t tag)
    : m_slotSize(int((size_t(std::clamp(blockSize, 1, 0x3FFFFFF0)) - 1) / 4 * 4 + 8)),
      m_pool(size_t(std::max(blockSize, 0)), blocksPerChunk, alignof(std::max_align_t),
             keepEmpty ? ChunkPool::EmptyChunks::Keep : ChunkPool::EmptyChunks::ReleaseUnlessOnlyRoom, tag,
             {std::malloc, std::free}) {}

FPlex* FPlex::Create(FPlex*& head, uint32_t count, uint32_t elementSize) {
    size_t bytes = sizeof(FPlex) + size_t(count) * size_t(elementSize);
    auto* block = static_cast<FPlex*>(::operator new(bytes));
    block->next = head;
    head = block;
    return block;
}

void FPlex::FreeDataChain() {
    FPlex* block = this;
    while (block != nullptr) {
        FPlex* next = block->next;
        ::operator delete(block);
        block = next;
    }
}

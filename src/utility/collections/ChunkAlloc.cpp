#include "utility/collections/ChunkAlloc.h"

#include "platform/toolbox/core/MacMemory.h"

#include <algorithm>
#include <climits>

namespace {

void* NewChunk(size_t bytes) {
    return bytes > size_t(LONG_MAX) ? nullptr : NewPtr(Size(bytes));
}

void DisposeChunk(void* chunk) {
    DisposePtr(static_cast<Ptr>(chunk));
}

} // namespace

ChunkAlloc::ChunkAlloc(int blockSize, int blocksPerChunk, int keepEmpty, long tag)
    : m_pool(size_t(std::max(blockSize, 0)), blocksPerChunk, alignof(void*),
             keepEmpty != 0 ? ChunkPool::EmptyChunks::Keep : ChunkPool::EmptyChunks::Release, uint32_t(tag),
             {NewChunk, DisposeChunk}) {}

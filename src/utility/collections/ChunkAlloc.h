#pragma once

#include "utility/collections/ChunkPool.h"

#include <cstdint>

// Hands out blocks of one fixed size from larger chunks taken from the memory manager; blocks
// keep pointer alignment.
class ChunkAlloc {
public:
    // keepEmpty: chunks whose blocks are all free stay until FreeEmpties; tag marks every chunk.
    ChunkAlloc(int blockSize, int blocksPerChunk, int keepEmpty, long tag);

    // An uninitialised block, or null when a new chunk is needed and memory is exhausted.
    void* Alloc() { return m_pool.Alloc(); }
    // Returns a block obtained from Alloc to its chunk; null is ignored.
    void Free(void* block) { m_pool.Free(block); }
    // Releases every chunk with no block in use.
    void FreeEmpties() { m_pool.FreeEmpties(); }

private:
    ChunkPool m_pool;
};

#pragma once

#include "utility/collections/ChunkPool.h"

#include <cstdint>

// Hands out blocks of one fixed size from larger chunks, for the many small equal-sized records
// of the utility library. Blocks keep the alignment of any fundamental type; allocation keeps
// filling the oldest chunks so that newer ones can drain.
class FChunkAlloc {
public:
    // keepEmpty: chunks whose blocks are all free stay; otherwise one goes when it empties,
    // unless it is the current chunk and the only one with room. tag is copied into every chunk.
    FChunkAlloc(int blockSize, int blocksPerChunk, bool keepEmpty, uint32_t tag);

    // An uninitialised block, or null when a new chunk is needed and memory is exhausted.
    void* Alloc() { return m_pool.Alloc(); }
    // Returns a block obtained from Alloc; null is ignored.
    void Free(void* block) { m_pool.Free(block); }

    // [bytes] the block size rounded up to 4, plus the 4-byte slot header of the stored layout.
    int GetSlotSize() const { return m_slotSize; }
    int GetChunkCount() const { return m_pool.GetChunkCount(); }

private:
    int m_slotSize;
    ChunkPool m_pool;
};

// A chain of raw blocks linked through their first word.
struct FPlex {
    FPlex* next;

    // A block of count * elementSize bytes behind the link, put in front of the chain at head.
    static FPlex* Create(FPlex*& head, uint32_t count, uint32_t elementSize);
    void* data() { return this + 1; }
    // Frees this block and every block after it.
    void FreeDataChain();
};

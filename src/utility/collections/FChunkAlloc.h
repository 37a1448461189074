#pragma once

#include <cstdint>

// Hands out blocks of one fixed size from larger chunks, for the many small equal-sized records
// of the utility library. Every slot starts with its chunk's address, so Free finds the chunk in
// constant time; allocation keeps filling the oldest chunks so that newer ones can drain.
class FChunkAlloc {
public:
    // keepEmpty: chunks whose blocks are all free stay; tag is copied into every chunk.
    FChunkAlloc(int blockSize, int blocksPerChunk, bool keepEmpty, uint32_t tag);
    // Releases every chunk, whatever is still in use.
    ~FChunkAlloc();
    FChunkAlloc(const FChunkAlloc&) = delete;
    FChunkAlloc& operator=(const FChunkAlloc&) = delete;

    // An uninitialised block, or null when a new chunk is needed and memory is exhausted.
    void* Alloc();
    // Returns a block obtained from Alloc; null is ignored.
    void Free(void* block);

    // [bytes] the block size rounded up to 4, plus the 4-byte slot header of the stored layout.
    int GetSlotSize() const { return m_slotSize; }
    int GetChunkCount() const;

    struct Chunk;

private:
    Chunk* CreateChunk();
    void Release(Chunk* chunk);

    int m_slotSize;
    int m_stride; // [bytes] the slot as laid out here: pointer header and pointer alignment
    int m_blocksPerChunk;
    uint32_t m_tag;
    uint16_t m_nextChunkNumber = 0;
    bool m_keepEmpty;
    Chunk* m_first = nullptr;
    Chunk* m_last = nullptr;
    Chunk* m_current = nullptr;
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

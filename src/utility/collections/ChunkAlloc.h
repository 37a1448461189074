#pragma once

#include <cstdint>

// Hands out blocks of one fixed size from larger chunks. Every block is preceded by a header
// naming its chunk, so Free finds the chunk in constant time. Allocation prefers older chunks
// so that newer ones drain and can be released.
class ChunkAlloc {
public:
    // keepEmpty: chunks whose blocks are all free stay until FreeEmpties; tag marks every chunk.
    ChunkAlloc(int blockSize, int blocksPerChunk, int keepEmpty, long tag);
    // Releases every chunk, whatever is still in use.
    ~ChunkAlloc();
    ChunkAlloc(const ChunkAlloc&) = delete;
    ChunkAlloc& operator=(const ChunkAlloc&) = delete;

    // An uninitialised block, or null when a new chunk is needed and memory is exhausted.
    void* Alloc();
    // Returns a block obtained from Alloc to its chunk; null is ignored.
    void Free(void* block);
    // Releases every chunk with no block in use.
    void FreeEmpties();

    struct Chunk;

private:
    Chunk* CreateChunk();
    void Unlink(Chunk* chunk);

    int m_stride; // [bytes] block size + the block header
    int m_blocksPerChunk;
    uint32_t m_tag;
    uint16_t m_nextChunkNumber;
    int m_keepEmpty;
    Chunk* m_first;   // oldest
    Chunk* m_last;    // newest
    Chunk* m_current; // where the next allocation looks first
};

#pragma once

#include <cstddef>
#include <cstdint>

// The chunk list behind ChunkAlloc and FChunkAlloc: blocks of one size carved from larger
// chunks. Every block is preceded by its chunk's address, so Free finds the chunk in constant
// time; allocation prefers the oldest chunk with room so that newer ones drain.
class ChunkPool {
public:
    enum class EmptyChunks {
        Keep,                  // until FreeEmpties
        Release,               // as soon as their last block is freed
        ReleaseUnlessOnlyRoom, // unless the chunk is current and no other chunk has room
    };
    // Where chunks come from; allocate answers null when memory is exhausted.
    struct Memory {
        void* (*allocate)(size_t bytes);
        void (*release)(void* chunk);
    };

    // Blocks are at least a pointer long and aligned to `alignment` (a power of two).
    ChunkPool(size_t blockSize, int blocksPerChunk, size_t alignment, EmptyChunks emptyChunks, uint32_t tag,
              Memory memory);
    // Releases every chunk, whatever is still in use.
    ~ChunkPool();
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    // An uninitialised block, or null when a new chunk is needed and memory is exhausted.
    void* Alloc();
    // Returns a block obtained from Alloc to its chunk; null is ignored.
    void Free(void* block);
    // Releases every chunk with no block in use.
    void FreeEmpties();
    int GetChunkCount() const;

    struct Chunk;

private:
    Chunk* CreateChunk();
    void Release(Chunk* chunk);
    bool OtherChunkHasRoom(const Chunk* chunk) const;

    size_t m_alignment;
    size_t m_stride; // [bytes] the block and the header before it, keeping the next block aligned
    int m_blocksPerChunk;
    EmptyChunks m_emptyChunks;
    uint32_t m_tag;
    Memory m_memory;
    uint16_t m_nextChunkNumber = 0;
    Chunk* m_first = nullptr;   // oldest
    Chunk* m_last = nullptr;    // newest
    Chunk* m_current = nullptr; // where the next allocation looks first
};

#include "utility/collections/ChunkPool.h"

#include <algorithm>

// The chunk header; the blocks follow it, each behind a header of two pointers' room: the
// chunk's address, then (while the block is free) the next free block's header, which
// overlaps the block's first bytes.
struct ChunkPool::Chunk {
    uint32_t tag;
    ChunkPool* owner;
    Chunk* next;      // newer
    Chunk* prev;      // older
    void** firstFree; // a free block's header, null when the chunk is full
    uint16_t inUse;
    uint16_t number;
};

namespace {

constexpr size_t kMaxBlockSize = 0x3FFFFFF0;

size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

} // namespace

ChunkPool::ChunkPool(size_t blockSize, int blocksPerChunk, size_t alignment, EmptyChunks emptyChunks,
                     uint32_t tag, Memory memory)
    : m_alignment(std::max(alignment, alignof(void*))),
      m_stride(RoundUp(std::clamp(blockSize, sizeof(void*), kMaxBlockSize) + sizeof(void*), m_alignment)),
      m_blocksPerChunk(std::clamp(blocksPerChunk, 1, 0xFFFF)), m_emptyChunks(emptyChunks), m_tag(tag),
      m_memory(memory) {}

ChunkPool::~ChunkPool() {
    while (m_first != nullptr) {
        Chunk* chunk = m_first;
        m_first = chunk->next;
        m_memory.release(chunk);
    }
}

int ChunkPool::GetChunkCount() const {
    int n = 0;
    for (const Chunk* c = m_first; c != nullptr; c = c->next) {
        ++n;
    }
    return n;
}

ChunkPool::Chunk* ChunkPool::CreateChunk() {
    // Room to move the first block up to the alignment, wherever the chunk lands.
    const size_t bytes =
        sizeof(Chunk) + sizeof(void*) + m_alignment - 1 + size_t(m_blocksPerChunk) * m_stride;
    auto* chunk = static_cast<Chunk*>(m_memory.allocate(bytes));
    if (chunk == nullptr) {
        return nullptr;
    }
    chunk->tag = m_tag;
    chunk->owner = this;
    chunk->next = nullptr;
    chunk->prev = m_last;
    chunk->inUse = 0;
    chunk->number = m_nextChunkNumber++;
    (m_last != nullptr ? m_last->next : m_first) = chunk;
    m_last = chunk;

    const auto start = reinterpret_cast<uintptr_t>(chunk + 1) + sizeof(void*);
    auto* firstBlock = reinterpret_cast<uint8_t*>(chunk + 1) + (RoundUp(start, m_alignment) - start);
    auto headerAt = [&](int i) { return reinterpret_cast<void**>(firstBlock + size_t(i) * m_stride); };
    for (int i = 0; i < m_blocksPerChunk; ++i) {
        void** header = headerAt(i);
        header[0] = chunk;
        header[1] = i + 1 < m_blocksPerChunk ? headerAt(i + 1) : nullptr;
    }
    chunk->firstFree = headerAt(0);
    m_current = chunk;
    return chunk;
}

void* ChunkPool::Alloc() {
    if (m_current == nullptr || m_current->firstFree == nullptr) {
        Chunk* chunk = m_first;
        while (chunk != nullptr && chunk->firstFree == nullptr) {
            chunk = chunk->next;
        }
        m_current = chunk != nullptr ? chunk : CreateChunk();
        if (m_current == nullptr) {
            return nullptr;
        }
    }
    void** header = m_current->firstFree;
    m_current->firstFree = static_cast<void**>(header[1]);
    ++m_current->inUse;
    return header + 1;
}

void ChunkPool::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    void** header = static_cast<void**>(block) - 1;
    auto* chunk = static_cast<Chunk*>(header[0]);
    // The block goes back to the pool it came from, whichever pool is asked.
    ChunkPool& pool = *chunk->owner;
    header[1] = chunk->firstFree;
    chunk->firstFree = header;
    --chunk->inUse;
    if (chunk->inUse == 0 && pool.m_emptyChunks != EmptyChunks::Keep) {
        // Releasing the only room would make the next allocation create a chunk again.
        if (pool.m_emptyChunks == EmptyChunks::Release || chunk != pool.m_current ||
            pool.OtherChunkHasRoom(chunk)) {
            pool.Release(chunk);
        }
        return;
    }
    if (pool.m_current == nullptr || chunk->number < pool.m_current->number) {
        pool.m_current = chunk;
    }
}

void ChunkPool::FreeEmpties() {
    Chunk* chunk = m_first;
    while (chunk != nullptr) {
        Chunk* next = chunk->next;
        if (chunk->inUse == 0) {
            Release(chunk);
        }
        chunk = next;
    }
}

bool ChunkPool::OtherChunkHasRoom(const Chunk* chunk) const {
    for (const Chunk* c = m_first; c != nullptr; c = c->next) {
        if (c != chunk && c->firstFree != nullptr) {
            return true;
        }
    }
    return false;
}

// Unlinks and frees the chunk; a current chunk falls back to the oldest one left.
void ChunkPool::Release(Chunk* chunk) {
    (chunk->prev != nullptr ? chunk->prev->next : m_first) = chunk->next;
    (chunk->next != nullptr ? chunk->next->prev : m_last) = chunk->prev;
    if (m_current == chunk) {
        m_current = m_first;
    }
    m_memory.release(chunk);
}

#include "utility/collections/ChunkAlloc.h"

#include "platform/toolbox/core/MacMemory.h"

#include <algorithm>
#include <cstddef>

// The chunk header; blocks of m_stride bytes follow it.
struct ChunkAlloc::Chunk {
    uint32_t tag;
    ChunkAlloc* owner;
    Chunk* next;      // newer
    Chunk* prev;      // older
    void** firstFree; // a free block's header, null when the chunk is full
    uint16_t inUse;
    uint16_t number;

    // A block is its header (the chunk's address) followed by the caller's bytes; while the block
    // is free, the first pointer of those bytes holds the next free block's header.
    uint8_t* Blocks() { return reinterpret_cast<uint8_t*>(this + 1); }
};

namespace {

constexpr size_t kAlign = alignof(void*);
static_assert(sizeof(ChunkAlloc::Chunk) % kAlign == 0);

void** NextFree(void** header) {
    return static_cast<void**>(header[1]);
}

} // namespace

ChunkAlloc::ChunkAlloc(int blockSize, int blocksPerChunk, int keepEmpty, long tag)
    // Blocks keep pointer alignment, and a free block must hold the free-list link.
    : m_stride(
          int((size_t(std::clamp(blockSize, int(sizeof(void*)), 0x3FFFFFFF)) + sizeof(void*) + kAlign - 1) /
              kAlign * kAlign)),
      m_blocksPerChunk(std::clamp(blocksPerChunk, 1, 0xFFFF)), m_tag(uint32_t(tag)), m_nextChunkNumber(0),
      m_keepEmpty(keepEmpty), m_first(nullptr), m_last(nullptr), m_current(nullptr) {}

ChunkAlloc::~ChunkAlloc() {
    while (m_first != nullptr) {
        Chunk* chunk = m_first;
        m_first = chunk->next;
        DisposePtr(reinterpret_cast<Ptr>(chunk));
    }
}

ChunkAlloc::Chunk* ChunkAlloc::CreateChunk() {
    const size_t bytes = sizeof(Chunk) + size_t(m_blocksPerChunk) * size_t(m_stride);
    auto* chunk = reinterpret_cast<Chunk*>(NewPtr(Size(bytes)));
    if (chunk == nullptr) {
        return nullptr;
    }
    chunk->tag = m_tag;
    chunk->owner = this;
    chunk->next = nullptr;
    chunk->prev = m_last;
    chunk->inUse = 0;
    chunk->number = m_nextChunkNumber++;
    if (m_last != nullptr) {
        m_last->next = chunk;
    } else {
        m_first = chunk;
    }
    m_last = chunk;

    uint8_t* blocks = chunk->Blocks();
    for (int i = 0; i < m_blocksPerChunk; ++i) {
        auto** header = reinterpret_cast<void**>(blocks + size_t(i) * size_t(m_stride));
        header[0] = chunk;
        header[1] = i + 1 < m_blocksPerChunk ? blocks + size_t(i + 1) * size_t(m_stride) : nullptr;
    }
    chunk->firstFree = reinterpret_cast<void**>(blocks);
    m_current = chunk;
    return chunk;
}

void* ChunkAlloc::Alloc() {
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
    m_current->firstFree = NextFree(header);
    ++m_current->inUse;
    return header + 1;
}

void ChunkAlloc::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    void** header = static_cast<void**>(block) - 1;
    auto* chunk = static_cast<Chunk*>(header[0]);
    ChunkAlloc* owner = chunk->owner;
    header[1] = chunk->firstFree;
    chunk->firstFree = header;
    --chunk->inUse;
    if (chunk->inUse == 0 && !owner->m_keepEmpty) {
        owner->Unlink(chunk);
        DisposePtr(reinterpret_cast<Ptr>(chunk));
    } else if (owner->m_current == nullptr || chunk->number < owner->m_current->number) {
        owner->m_current = chunk;
    }
}

void ChunkAlloc::FreeEmpties() {
    Chunk* chunk = m_first;
    while (chunk != nullptr) {
        Chunk* next = chunk->next;
        if (chunk->inUse == 0) {
            Unlink(chunk);
            DisposePtr(reinterpret_cast<Ptr>(chunk));
        }
        chunk = next;
    }
}

// Takes the chunk out of the list; a current chunk falls back to the oldest one left.
void ChunkAlloc::Unlink(Chunk* chunk) {
    (chunk->prev != nullptr ? chunk->prev->next : m_first) = chunk->next;
    (chunk->next != nullptr ? chunk->next->prev : m_last) = chunk->prev;
    if (m_current == chunk) {
        m_current = m_first;
    }
}

#include "utility/collections/FChunkAlloc.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>

struct FChunkAlloc::Chunk {
    uint32_t tag;
    FChunkAlloc* owner;
    Chunk* next;
    Chunk* prev;
    void** firstFree; // a free slot, null when the chunk is full
    uint16_t inUse;
    uint16_t number;

    // A slot is its chunk's address followed by the block; a free block's first pointer links
    // the next free slot.
    uint8_t* Slots() { return reinterpret_cast<uint8_t*>(this + 1); }
};

namespace {
constexpr size_t kAlign = alignof(std::max_align_t);
static_assert(sizeof(FChunkAlloc::Chunk) % alignof(void*) == 0);

size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}
} // namespace

FChunkAlloc::FChunkAlloc(int blockSize, int blocksPerChunk, bool keepEmpty, uint32_t tag)
    : m_slotSize(int((size_t(std::clamp(blockSize, 1, 0x3FFFFFF0)) - 1) / 4 * 4 + 8)),
      m_stride(int(RoundUp(size_t(std::clamp(blockSize, int(sizeof(void*)), 0x3FFFFFF0)), kAlign) + kAlign)),
      m_blocksPerChunk(std::clamp(blocksPerChunk, 1, 0xFFFF)), m_tag(tag), m_keepEmpty(keepEmpty) {}

FChunkAlloc::~FChunkAlloc() {
    while (m_first != nullptr) {
        Chunk* chunk = m_first;
        m_first = chunk->next;
        std::free(chunk);
    }
}

int FChunkAlloc::GetChunkCount() const {
    int n = 0;
    for (Chunk* c = m_first; c != nullptr; c = c->next) {
        ++n;
    }
    return n;
}

FChunkAlloc::Chunk* FChunkAlloc::CreateChunk() {
    const size_t header = RoundUp(sizeof(Chunk), kAlign);
    const size_t bytes = header + size_t(m_blocksPerChunk) * size_t(m_stride);
    void* memory = std::aligned_alloc(kAlign, RoundUp(bytes, kAlign));
    if (memory == nullptr) {
        return nullptr;
    }
    auto* chunk = static_cast<Chunk*>(memory);
    chunk->tag = m_tag;
    chunk->owner = this;
    chunk->next = nullptr;
    chunk->prev = m_last;
    chunk->inUse = 0;
    chunk->number = m_nextChunkNumber++;
    (m_last != nullptr ? m_last->next : m_first) = chunk;
    m_last = chunk;

    // The slot header sits just before the block, which keeps the block aligned.
    uint8_t* slots = static_cast<uint8_t*>(memory) + header;
    auto slotAt = [&](int i) {
        return reinterpret_cast<void**>(slots + size_t(i) * size_t(m_stride) + kAlign - sizeof(void*));
    };
    for (int i = 0; i < m_blocksPerChunk; ++i) {
        void** slot = slotAt(i);
        slot[0] = chunk;
        slot[1] = i + 1 < m_blocksPerChunk ? slotAt(i + 1) : nullptr;
    }
    chunk->firstFree = slotAt(0);
    m_current = chunk;
    return chunk;
}

void* FChunkAlloc::Alloc() {
    if (m_current == nullptr || m_current->firstFree == nullptr) {
        m_current = nullptr;
        for (Chunk* c = m_first; c != nullptr; c = c->next) {
            if (c->firstFree != nullptr) {
                m_current = c;
                break;
            }
        }
        if (m_current == nullptr && CreateChunk() == nullptr) {
            return nullptr;
        }
    }
    void** slot = m_current->firstFree;
    m_current->firstFree = static_cast<void**>(slot[1]);
    ++m_current->inUse;
    return slot + 1;
}

void FChunkAlloc::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    void** slot = static_cast<void**>(block) - 1;
    auto* chunk = static_cast<Chunk*>(slot[0]);
    slot[1] = chunk->firstFree;
    chunk->firstFree = slot;
    --chunk->inUse;
    if (chunk->inUse == 0 && !m_keepEmpty) {
        bool otherHasRoom = false;
        for (Chunk* c = m_first; c != nullptr && !otherHasRoom; c = c->next) {
            otherHasRoom = c != chunk && c->firstFree != nullptr;
        }
        if (chunk != m_current || otherHasRoom) {
            Release(chunk);
        }
        return;
    }
    if (m_current == nullptr || chunk->number < m_current->number) {
        m_current = chunk;
    }
}

void FChunkAlloc::Release(Chunk* chunk) {
    (chunk->prev != nullptr ? chunk->prev->next : m_first) = chunk->next;
    (chunk->next != nullptr ? chunk->next->prev : m_last) = chunk->prev;
    if (chunk == m_current) {
        m_current = m_first;
    }
    std::free(chunk);
}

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

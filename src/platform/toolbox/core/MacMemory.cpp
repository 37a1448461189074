#include "platform/toolbox/core/MacMemory.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace {

// A relocatable block's record; the master pointer comes first so that a Handle is the
// record's address.
struct HandleRecord {
    char* data; // the master pointer: null while purged
    std::size_t size;
    int lockCount;
    bool purgeable;
};

// Header of a nonrelocatable block, kept in front of the caller's bytes.
struct alignas(std::max_align_t) PtrHeader {
    std::size_t size;
};

struct MemoryState {
    OSErr lastError = noErr;
    std::size_t inUse = 0;
    std::size_t budget = SIZE_MAX;
    long allocationsLeft = -1; // -1: no fault injection
    GrowZoneProcPtr growZone = nullptr;
    std::unordered_set<HandleRecord*> handles;
};

MemoryState& State() {
    static MemoryState* state = new MemoryState; // outlives every static that disposes blocks
    return *state;
}

HandleRecord* RecordOf(Handle h) {
    if (h == nullptr) {
        State().lastError = nilHandleErr;
        return nullptr;
    }
    auto* record = reinterpret_cast<HandleRecord*>(h);
    if (State().handles.count(record) == 0) {
        State().lastError = memWZErr;
        return nullptr;
    }
    return record;
}

bool FitsBudget(std::size_t bytes) {
    const MemoryState& s = State();
    return bytes <= s.budget && s.inUse <= s.budget - bytes;
}

// Empties unlocked purgeable blocks until `bytes` more fit the budget.
void PurgeFor(std::size_t bytes) {
    MemoryState& s = State();
    for (HandleRecord* record : s.handles) {
        if (FitsBudget(bytes)) {
            return;
        }
        if (record->purgeable && record->lockCount == 0 && record->data != nullptr) {
            std::free(record->data);
            record->data = nullptr;
            s.inUse -= record->size;
        }
    }
}

// Room for `bytes` more, after purging and asking the grow-zone procedure, or false.
bool MakeRoom(std::size_t bytes) {
    MemoryState& s = State();
    if (s.allocationsLeft == 0) {
        return false;
    }
    PurgeFor(bytes);
    while (!FitsBudget(bytes) && s.growZone != nullptr) {
        const std::size_t lacking = bytes - std::min(bytes, s.budget - std::min(s.budget, s.inUse));
        const std::size_t before = s.inUse;
        // A procedure that frees nothing it claims would otherwise be asked forever.
        if (s.growZone(Size(std::min<std::size_t>(lacking, LONG_MAX))) <= 0 || s.inUse >= before) {
            break;
        }
    }
    return FitsBudget(bytes);
}

void CountAllocation() {
    MemoryState& s = State();
    if (s.allocationsLeft > 0) {
        --s.allocationsLeft;
    }
}

// A heap block of `bytes` under the budget and fault injection, or null with memFullErr.
void* AllocateBytes(std::size_t bytes, bool clear) {
    MemoryState& s = State();
    if (!MakeRoom(bytes)) {
        s.lastError = memFullErr;
        return nullptr;
    }
    void* p = clear ? std::calloc(std::max<std::size_t>(bytes, 1), 1)
                    : std::malloc(std::max<std::size_t>(bytes, 1));
    if (p == nullptr && s.growZone != nullptr &&
        s.growZone(Size(std::min<std::size_t>(bytes, LONG_MAX))) > 0) {
        p = clear ? std::calloc(std::max<std::size_t>(bytes, 1), 1)
                  : std::malloc(std::max<std::size_t>(bytes, 1));
    }
    if (p == nullptr) {
        s.lastError = memFullErr;
        return nullptr;
    }
    CountAllocation();
    s.inUse += bytes;
    s.lastError = noErr;
    return p;
}

Handle NewHandleImpl(Size byteCount, bool clear) {
    MemoryState& s = State();
    if (byteCount < 0) {
        s.lastError = memFullErr;
        return nullptr;
    }
    auto* record = new (std::nothrow) HandleRecord{nullptr, std::size_t(byteCount), 0, false};
    if (record == nullptr) {
        s.lastError = memFullErr;
        return nullptr;
    }
    record->data = static_cast<char*>(AllocateBytes(record->size, clear));
    if (record->data == nullptr) {
        delete record;
        return nullptr;
    }
    s.handles.insert(record);
    return &record->data;
}

Ptr NewPtrImpl(Size byteCount, bool clear) {
    if (byteCount < 0 || std::size_t(byteCount) > SIZE_MAX - sizeof(PtrHeader)) {
        State().lastError = memFullErr;
        return nullptr;
    }
    auto* header = static_cast<PtrHeader*>(AllocateBytes(sizeof(PtrHeader) + std::size_t(byteCount), clear));
    if (header == nullptr) {
        return nullptr;
    }
    header->size = std::size_t(byteCount);
    return reinterpret_cast<Ptr>(header + 1);
}

} // namespace

OSErr MemError() {
    return State().lastError;
}

Handle NewHandle(Size byteCount) {
    return NewHandleImpl(byteCount, false);
}

Handle NewHandleClear(Size byteCount) {
    return NewHandleImpl(byteCount, true);
}

void DisposeHandle(Handle h) {
    MemoryState& s = State();
    if (h == nullptr) {
        s.lastError = noErr;
        return;
    }
    HandleRecord* record = RecordOf(h);
    if (record == nullptr) {
        return;
    }
    if (record->data != nullptr) {
        std::free(record->data);
        s.inUse -= record->size;
    }
    s.handles.erase(record);
    delete record;
    s.lastError = noErr;
}

Size GetHandleSize(Handle h) {
    HandleRecord* record = RecordOf(h);
    if (record == nullptr) {
        return 0;
    }
    if (record->data == nullptr) {
        State().lastError = nilHandleErr;
        return 0;
    }
    State().lastError = noErr;
    return Size(record->size);
}

void SetHandleSize(Handle h, Size newSize) {
    MemoryState& s = State();
    HandleRecord* record = RecordOf(h);
    if (record == nullptr) {
        return;
    }
    if (record->data == nullptr) {
        s.lastError = nilHandleErr;
        return;
    }
    if (newSize < 0) {
        s.lastError = memFullErr;
        return;
    }
    const std::size_t size = std::size_t(newSize);
    if (size <= record->size) {
        // Shrinking in place keeps the address, locked or not.
        s.inUse -= record->size - size;
        record->size = size;
        s.lastError = noErr;
        return;
    }
    if (record->lockCount > 0) {
        s.lastError = memLockedErr;
        return;
    }
    const std::size_t growth = size - record->size;
    record->lockCount = 1; // purging to make room must not take this block
    const bool room = MakeRoom(growth);
    record->lockCount = 0;
    char* grown = room ? static_cast<char*>(std::realloc(record->data, size)) : nullptr;
    if (grown == nullptr) {
        s.lastError = memFullErr;
        return;
    }
    CountAllocation();
    record->data = grown;
    record->size = size;
    s.inUse += growth;
    s.lastError = noErr;
}

void HLock(Handle h) {
    if (HandleRecord* record = RecordOf(h)) {
        ++record->lockCount;
        State().lastError = noErr;
    }
}

void HUnlock(Handle h) {
    if (HandleRecord* record = RecordOf(h)) {
        record->lockCount = std::max(0, record->lockCount - 1);
        State().lastError = noErr;
    }
}

void HPurge(Handle h) {
    if (HandleRecord* record = RecordOf(h)) {
        record->purgeable = true;
        State().lastError = noErr;
    }
}

void HNoPurge(Handle h) {
    if (HandleRecord* record = RecordOf(h)) {
        record->purgeable = false;
        State().lastError = noErr;
    }
}

void EmptyHandle(Handle h) {
    MemoryState& s = State();
    HandleRecord* record = RecordOf(h);
    if (record == nullptr) {
        return;
    }
    if (record->lockCount > 0) {
        s.lastError = memPurErr;
        return;
    }
    if (record->data != nullptr) {
        std::free(record->data);
        record->data = nullptr;
        s.inUse -= record->size;
    }
    s.lastError = noErr;
}

void ReallocateHandle(Handle h, Size byteCount) {
    MemoryState& s = State();
    HandleRecord* record = RecordOf(h);
    if (record == nullptr) {
        return;
    }
    EmptyHandle(h);
    if (s.lastError != noErr) {
        return;
    }
    if (byteCount < 0) {
        s.lastError = memFullErr;
        return;
    }
    record->size = std::size_t(byteCount);
    record->data = static_cast<char*>(AllocateBytes(record->size, false));
    if (record->data == nullptr) {
        record->size = 0;
    }
}

Ptr NewPtr(Size byteCount) {
    return NewPtrImpl(byteCount, false);
}

Ptr NewPtrClear(Size byteCount) {
    return NewPtrImpl(byteCount, true);
}

void DisposePtr(Ptr p) {
    MemoryState& s = State();
    s.lastError = noErr;
    if (p == nullptr) {
        return;
    }
    PtrHeader* header = reinterpret_cast<PtrHeader*>(p) - 1;
    s.inUse -= sizeof(PtrHeader) + header->size;
    std::free(header);
}

long FreeMem() {
    const MemoryState& s = State();
    if (s.budget != SIZE_MAX) {
        return long(std::min<std::size_t>(s.budget - std::min(s.budget, s.inUse), LONG_MAX));
    }
    // Asking the system is a system call, and readers check memory after every object they read.
    // An answer a millisecond old serves as well as a fresh one: the figure moves with every
    // other process anyway.
    static std::atomic<long> lastAnswer{-1}; // -1: never asked
    static std::atomic<int64_t> askedAt{0};  // [ns] steady clock
    const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (now - askedAt.load(std::memory_order_acquire) < 1'000'000) {
        if (const long answer = lastAnswer.load(std::memory_order_relaxed); answer >= 0) {
            return answer;
        }
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    long answer = LONG_MAX;
    if (pages > 0 && pageSize > 0 && pages <= LONG_MAX / pageSize) {
        answer = pages * pageSize;
    }
    lastAnswer.store(answer, std::memory_order_relaxed);
    askedAt.store(now, std::memory_order_release);
    return answer;
}

void SetGrowZone(GrowZoneProcPtr growZone) {
    State().growZone = growZone;
}

namespace plat::mem {

void SetBudget(std::size_t bytes) {
    State().budget = bytes;
}

void FailAllocationsAfter(long count) {
    State().allocationsLeft = std::max(0L, count);
}

void ResetTestHooks() {
    State().budget = SIZE_MAX;
    State().allocationsLeft = -1;
}

std::size_t BytesInUse() {
    return State().inUse;
}

} // namespace plat::mem

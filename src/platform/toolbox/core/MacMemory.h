#pragma once

#include "platform/toolbox/core/MacErrors.h"

#include <cstddef>
#include <cstdint>

// The toolbox Memory Manager over the C heap: relocatable blocks reached through a master
// pointer (a Handle), with a lock count and a purgeable flag, and nonrelocatable blocks (Ptr).
// Failures set MemError() and answer null, as the toolbox does; nothing here throws.

using Ptr = char*;
using Handle = char**;
using Size = long; // [bytes]

// The grow-zone procedure: called with the number of bytes an allocation lacks, before the
// allocation fails; answers the number of bytes it released.
using GrowZoneProcPtr = long (*)(Size cbNeeded);

// The result of the last Memory Manager call.
OSErr MemError();

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
// Also accepts null (no effect). The master pointer is released with the block.
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
// Grows or shrinks the block, keeping its contents. A locked block that cannot grow in place
// fails with memLockedErr, because its address is promised to stay put while it is locked.
void SetHandleSize(Handle h, Size newSize);
// Locks nest: the block may move again once every HLock has had its HUnlock.
void HLock(Handle h);
void HUnlock(Handle h);
// Purgeable unlocked blocks are emptied (their master pointer becomes null) before an
// allocation fails for lack of room.
void HPurge(Handle h);
void HNoPurge(Handle h);
// Frees the block's data but keeps the handle; *h becomes null.
void EmptyHandle(Handle h);
// Gives an emptied handle a new block of the given size.
void ReallocateHandle(Handle h, Size byteCount);

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);

// The number of bytes still available to allocations [bytes].
long FreeMem();

void SetGrowZone(GrowZoneProcPtr growZone);

// Test hooks: a budget on the bytes the Memory Manager may hold at once, and fault injection,
// so that tests can make allocations fail at a chosen point. Both apply to handles and pointers.
namespace plat::mem {
// The bytes live blocks may hold in total; SIZE_MAX removes the limit.
void SetBudget(std::size_t bytes);
// The first `count` allocations succeed; every later one fails, until ResetTestHooks.
void FailAllocationsAfter(long count);
// Removes the budget and the fault injection.
void ResetTestHooks();
// The bytes live blocks hold now.
std::size_t BytesInUse();
} // namespace plat::mem

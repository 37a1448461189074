#pragma once

#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/core/MacMemory.h"

#include <cstdint>

// A reserve block kept from start-up, given back when an allocation would otherwise fail so that
// the operation can finish and the user be warned; rebuilt afterwards. Allocations that may
// fail (bitmaps, buffers) are bracketed by PreMemAllowFail/PostMemAllowFail so that they fail
// instead of eating the reserve.

extern Handle theMemReserve;
extern BOOL allowMemFailure;
// While set (an aborted transaction reverting its partial edit), requests are served from the
// reserve: failure is never allowed and the grow-zone procedure gives the reserve up.
extern BOOL forceMemSuccess;
extern uint32_t lastMemWarnTime;  // [ticks] 0: never warned
extern uint32_t lastMemErrorTime; // [ticks] the last time the reserve was needed

// [bytes] 128 KiB on 10.0 and later, 576 KiB before.
long MemReserveSize();

// Installs the grow-zone procedure and builds the reserve; true.
BOOL MemCopInit(int, int);
// Clears the failure-allowed flag, allocates the reserve when missing; whether memory is not low.
BOOL MemRebuildReserve();
// False while the reserve exists; otherwise whether free memory is below the reserve size.
BOOL MemIsLow();
// The grow-zone procedure: releases the reserve unless failure is allowed; the bytes freed.
long MyGrowZone(Size cbNeeded);
// Throws the memory exception when memory is low; otherwise allows failure (neither while
// forceMemSuccess is set).
void PreMemAllowFail();
// Stops allowing failure; throws the memory exception when failed.
void PostMemAllowFail(BOOL failed);
void SetMemWarned();
void ClearMemWarned();

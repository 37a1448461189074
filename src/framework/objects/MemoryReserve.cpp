#include "framework/objects/MemoryReserve.h"

#include "framework/exceptions/CMemoryException.h"
#include "platform/toolbox/core/DateTime.h"
#include "platform/toolbox/core/Gestalt.h"

Handle theMemReserve = nullptr;
BOOL allowMemFailure = FALSE;
BOOL forceMemSuccess = FALSE;
uint32_t lastMemWarnTime = 0;
uint32_t lastMemErrorTime = 0;

long MemReserveSize() {
    int32_t version = 0;
    return Gestalt(gestaltSystemVersion, &version) == noErr && version >= 0x1000 ? 0x20000 : 0x90000;
}

BOOL MemCopInit(int, int) {
    SetGrowZone(MyGrowZone);
    MemRebuildReserve();
    return TRUE;
}

BOOL MemRebuildReserve() {
    allowMemFailure = FALSE;
    if (theMemReserve == nullptr) {
        // Failure allowed, so that the grow-zone procedure stays out of the way.
        allowMemFailure = TRUE;
        theMemReserve = NewHandle(MemReserveSize());
        allowMemFailure = FALSE;
    }
    return !MemIsLow();
}

BOOL MemIsLow() {
    return theMemReserve == nullptr && FreeMem() < MemReserveSize();
}

long MyGrowZone(Size) {
    lastMemErrorTime = TickCount();
    if ((allowMemFailure && !forceMemSuccess) || theMemReserve == nullptr) {
        return 0;
    }
    DisposeHandle(theMemReserve);
    theMemReserve = nullptr;
    return MemReserveSize();
}

void PreMemAllowFail() {
    if (forceMemSuccess) {
        return;
    }
    if (MemIsLow()) {
        AfxThrowMemoryException();
    }
    allowMemFailure = TRUE;
}

void PostMemAllowFail(BOOL failed) {
    allowMemFailure = FALSE;
    if (failed) {
        AfxThrowMemoryException();
    }
}

void SetMemWarned() {
    lastMemWarnTime = TickCount();
}

void ClearMemWarned() {
    lastMemWarnTime = 0;
}

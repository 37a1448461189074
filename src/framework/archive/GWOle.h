#pragma once

#include "framework/archive/OleInterfaces.h"

#include <type_traits>
#include <utility>

// The storage component's function table. Unbound entries (before GWOleInitialize or after
// GWOleUninitialize) are never called: the callers answer STG_E_NOTINITIALIZED instead.
#define OXA_FUNCTION_LIST(X)                                                                                 \
    X(CoInitialize)                                                                                          \
    X(CoUninitialize)                                                                                        \
    X(StgOpenStorageFSRef) X(StgCreateDocfileFSRef) X(StgCreateDocfile) X(IStorage_QueryInterface)           \
        X(IStorage_AddRef) X(IStorage_Release) X(IStorage_CreateStream) X(IStorage_OpenStream)               \
            X(IStorage_CreateStorage) X(IStorage_OpenStorage) X(IStorage_CopyTo) X(IStorage_MoveElementTo)   \
                X(IStorage_Commit) X(IStorage_Revert) X(IStorage_EnumElements) X(IStorage_DestroyElement)    \
                    X(IStorage_RenameElement) X(IStorage_SetElementTimes) X(IStorage_SetClass)               \
                        X(IStorage_SetStateBits) X(IStorage_Stat) X(IStream_QueryInterface)                  \
                            X(IStream_AddRef) X(IStream_Release) X(IStream_Read) X(IStream_Write)            \
                                X(IStream_Seek) X(IStream_SetSize) X(IStream_CopyTo) X(IStream_Commit)       \
                                    X(IStream_Revert) X(IStream_LockRegion) X(IStream_UnlockRegion)          \
                                        X(IStream_Stat) X(IStream_Clone)

struct OXAFunctionTable {
#define OXA_TABLE_ENTRY(name) decltype(&OXA_##name) name = nullptr;
    OXA_FUNCTION_LIST(OXA_TABLE_ENTRY)
#undef OXA_TABLE_ENTRY
};

// The bound table; all null while the component is not loaded.
const OXAFunctionTable& OXAFunctions();

// Calls a bound entry, or answers STG_E_NOTINITIALIZED (0 for counts) when it is unbound.
template <typename Fn, typename... Args> auto OXACall(Fn function, Args&&... args) {
    using Result = decltype(function(std::forward<Args>(args)...));
    if (!function)
        return std::is_same_v<Result, HRESULT> ? Result(STG_E_NOTINITIALIZED) : Result(0);
    return function(std::forward<Args>(args)...);
}

// Binds the component (linked into the program) and initialises it; true when it is available.
bool GWOleInitialize();
void GWOleUninitialize();

// Open or create a compound file; on success the out storage is a new wrapper with one reference.
HRESULT GWStgOpenStorageFSRef(const FSRef* file, IStorage* priority, DWORD mode, char** exclude,
                              DWORD reserved, IStorage** storage);
HRESULT GWStgCreateDocfileFSRef(const FSRef* file, OSType creator, OSType fileType, short flags, DWORD mode,
                                DWORD reserved, IStorage** storage);
HRESULT GWStgCreateDocfile(DWORD mode, DWORD reserved, IStorage** storage);

#pragma once

#include "imported/storage/OXAStorageLib.h"

// The structured-storage interfaces the documents use; element names are 8-bit text in the
// system encoding and results HRESULT codes (negative: failure).

class IUnknown {
public:
    virtual ~IUnknown() = default;
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
};

class IStream;

class IStorage : public IUnknown {
public:
    virtual HRESULT CreateStream(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                 IStream** stream) = 0;
    virtual HRESULT OpenStream(const char* name, void* reserved1, DWORD mode, DWORD reserved2,
                               IStream** stream) = 0;
    virtual HRESULT CreateStorage(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                  IStorage** storage) = 0;
    virtual HRESULT OpenStorage(const char* name, IStorage* priority, DWORD mode, char** exclude,
                                DWORD reserved, IStorage** storage) = 0;
    virtual HRESULT CopyTo(DWORD excludedCount, const IID* excluded, char** exclude,
                           IStorage* destination) = 0;
    virtual HRESULT MoveElementTo(const char* name, IStorage* destination, const char* newName,
                                  DWORD flags) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, void** enumerator) = 0;
    virtual HRESULT DestroyElement(const char* name) = 0;
    virtual HRESULT RenameElement(const char* oldName, const char* newName) = 0;
    virtual HRESULT SetElementTimes(const char* name, const FILETIME* creation, const FILETIME* access,
                                    const FILETIME* modification) = 0;
    virtual HRESULT SetClass(const CLSID& clsid) = 0;
    virtual HRESULT SetStateBits(DWORD bits, DWORD mask) = 0;
    virtual HRESULT Stat(tagSTATSTG* stat, DWORD flags) = 0;
};

class IStream : public IUnknown {
public:
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* read) = 0;
    virtual HRESULT Write(const void* data, uint32_t count, uint32_t* written) = 0;
    virtual HRESULT Seek(int64_t offset, DWORD origin, uint64_t* position) = 0;
    virtual HRESULT SetSize(uint64_t size) = 0;
    virtual HRESULT CopyTo(IStream* destination, uint64_t count, uint64_t* read, uint64_t* written) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(uint64_t offset, uint64_t count, DWORD lockType) = 0;
    virtual HRESULT UnlockRegion(uint64_t offset, uint64_t count, DWORD lockType) = 0;
    virtual HRESULT Stat(tagSTATSTG* stat, DWORD flags) = 0;
    virtual HRESULT Clone(IStream** clone) = 0;
};

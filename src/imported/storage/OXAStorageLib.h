#pragma once

#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/files/Files.h"

#include <cstdint>

// The structured-storage component: MS compound files (CFB) behind a flat function table. Every
// IStorage and IStream function takes the component's handle first, then the interface method's
// own arguments. Files are read whole into memory on open; a commit of the root writes a new file
// beside the old one and renames it over it, so a failed commit leaves the file as it was.

typedef int32_t HRESULT;

struct OXAStorageObject;
struct OXAStreamObject;
typedef OXAStorageObject* OXAStorageHandle;
typedef OXAStreamObject* OXAStreamHandle;

struct GUID128 {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
typedef GUID128 CLSID;
typedef GUID128 IID;

// The framework's file-time record; the component takes it by pointer only.
struct FILETIME;

struct OXAFileTime {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};

// Element kinds of tagSTATSTG::type.
enum { STGTY_STORAGE = 1, STGTY_STREAM = 2 };

struct tagSTATSTG {
    char* pwcsName; // allocated with malloc, the caller frees it; null with STATFLAG_NONAME
    DWORD type;
    uint64_t cbSize;
    OXAFileTime mtime;
    OXAFileTime ctime;
    OXAFileTime atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

constexpr DWORD STGM_READ = 0x0;
constexpr DWORD STGM_WRITE = 0x1;
constexpr DWORD STGM_READWRITE = 0x2;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x10;
constexpr DWORD STGM_CREATE = 0x1000;
constexpr DWORD STGM_TRANSACTED = 0x10000;
constexpr DWORD STGM_DELETEONRELEASE = 0x4000000;
constexpr DWORD STATFLAG_NONAME = 1;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001);
constexpr HRESULT STG_E_INVALIDFUNCTION = HRESULT(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = HRESULT(0x80030002);
constexpr HRESULT STG_E_ACCESSDENIED = HRESULT(0x80030005);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = HRESULT(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = HRESULT(0x80030009);
constexpr HRESULT STG_E_WRITEFAULT = HRESULT(0x8003001D);
constexpr HRESULT STG_E_READFAULT = HRESULT(0x8003001E);
constexpr HRESULT STG_E_FILEALREADYEXISTS = HRESULT(0x80030050);
constexpr HRESULT STG_E_INVALIDPARAMETER = HRESULT(0x80030057);
constexpr HRESULT STG_E_INVALIDHEADER = HRESULT(0x800300FB);
constexpr HRESULT STG_E_INVALIDNAME = HRESULT(0x800300FC);
constexpr HRESULT STG_E_NOTINITIALIZED = HRESULT(0x800401F0);

// What EnumElements hands out: the elements of a storage as they were when it was asked, in name
// order. An interface object the caller releases; names are malloc'ed as in Stat.
class IEnumSTATSTG {
public:
    // Up to count elements; S_FALSE when fewer were left.
    virtual HRESULT Next(uint32_t count, tagSTATSTG* elements, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATSTG** clone) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    virtual ~IEnumSTATSTG() = default;
};

HRESULT OXA_CoInitialize(void* reserved);
void OXA_CoUninitialize();

HRESULT OXA_StgOpenStorageFSRef(const FSRef* file, OXAStorageHandle priority, DWORD mode, char** exclude,
                                DWORD reserved, OXAStorageHandle* storage);
HRESULT OXA_StgCreateDocfileFSRef(const FSRef* file, OSType creator, OSType fileType, long flags, DWORD mode,
                                  DWORD reserved, OXAStorageHandle* storage);
HRESULT OXA_StgCreateDocfile(DWORD mode, DWORD reserved, OXAStorageHandle* storage);

HRESULT OXA_IStorage_QueryInterface(OXAStorageHandle self, const IID& iid, void** object);
uint32_t OXA_IStorage_AddRef(OXAStorageHandle self);
uint32_t OXA_IStorage_Release(OXAStorageHandle self);
HRESULT OXA_IStorage_CreateStream(OXAStorageHandle self, const char* name, DWORD mode, DWORD reserved1,
                                  DWORD reserved2, OXAStreamHandle* stream);
HRESULT OXA_IStorage_OpenStream(OXAStorageHandle self, const char* name, void* reserved1, DWORD mode,
                                DWORD reserved2, OXAStreamHandle* stream);
HRESULT OXA_IStorage_CreateStorage(OXAStorageHandle self, const char* name, DWORD mode, DWORD reserved1,
                                   DWORD reserved2, OXAStorageHandle* storage);
HRESULT OXA_IStorage_OpenStorage(OXAStorageHandle self, const char* name, OXAStorageHandle priority,
                                 DWORD mode, char** exclude, DWORD reserved, OXAStorageHandle* storage);
HRESULT OXA_IStorage_CopyTo(OXAStorageHandle self, DWORD excludedCount, const IID* excluded, char** exclude,
                            OXAStorageHandle destination);
HRESULT OXA_IStorage_MoveElementTo(OXAStorageHandle self, const char* name, OXAStorageHandle destination,
                                   const char* newName, DWORD flags);
HRESULT OXA_IStorage_Commit(OXAStorageHandle self, DWORD flags);
HRESULT OXA_IStorage_Revert(OXAStorageHandle self);
// enumerator receives an IEnumSTATSTG*.
HRESULT OXA_IStorage_EnumElements(OXAStorageHandle self, DWORD reserved1, void* reserved2, DWORD reserved3,
                                  void** enumerator);
HRESULT OXA_IStorage_DestroyElement(OXAStorageHandle self, const char* name);
HRESULT OXA_IStorage_RenameElement(OXAStorageHandle self, const char* oldName, const char* newName);
HRESULT OXA_IStorage_SetElementTimes(OXAStorageHandle self, const char* name, const FILETIME* creation,
                                     const FILETIME* access, const FILETIME* modification);
HRESULT OXA_IStorage_SetClass(OXAStorageHandle self, const CLSID& clsid);
HRESULT OXA_IStorage_SetStateBits(OXAStorageHandle self, DWORD bits, DWORD mask);
HRESULT OXA_IStorage_Stat(OXAStorageHandle self, tagSTATSTG* stat, DWORD flags);

HRESULT OXA_IStream_QueryInterface(OXAStreamHandle self, const IID& iid, void** object);
uint32_t OXA_IStream_AddRef(OXAStreamHandle self);
uint32_t OXA_IStream_Release(OXAStreamHandle self);
HRESULT OXA_IStream_Read(OXAStreamHandle self, void* buffer, uint32_t count, uint32_t* read);
HRESULT OXA_IStream_Write(OXAStreamHandle self, const void* data, uint32_t count, uint32_t* written);
HRESULT OXA_IStream_Seek(OXAStreamHandle self, int64_t offset, DWORD origin, uint64_t* position);
HRESULT OXA_IStream_SetSize(OXAStreamHandle self, uint64_t size);
HRESULT OXA_IStream_CopyTo(OXAStreamHandle self, OXAStreamHandle destination, uint64_t count, uint64_t* read,
                           uint64_t* written);
HRESULT OXA_IStream_Commit(OXAStreamHandle self, DWORD flags);
HRESULT OXA_IStream_Revert(OXAStreamHandle self);
HRESULT OXA_IStream_LockRegion(OXAStreamHandle self, uint64_t offset, uint64_t count, DWORD lockType);
HRESULT OXA_IStream_UnlockRegion(OXAStreamHandle self, uint64_t offset, uint64_t count, DWORD lockType);
HRESULT OXA_IStream_Stat(OXAStreamHandle self, tagSTATSTG* stat, DWORD flags);
HRESULT OXA_IStream_Clone(OXAStreamHandle self, OXAStreamHandle* clone);

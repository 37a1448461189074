#include "framework/archive/OleStorageMachO.h"

#include "framework/archive/GWOle.h"
#include "framework/archive/OleStreamMachO.h"

namespace {

OXAStorageHandle HandleOf(IStorage* storage) {
    return storage ? static_cast<OleStorageMachO*>(storage)->GetHandle() : nullptr;
}

} // namespace

HRESULT OleStorageMachO::QueryInterface(const IID& iid, void** object) {
    return OXACall(OXAFunctions().IStorage_QueryInterface, m_handle, iid, object);
}

uint32_t OleStorageMachO::AddRef() {
    ++m_refs;
    return OXACall(OXAFunctions().IStorage_AddRef, m_handle);
}

uint32_t OleStorageMachO::Release() {
    const uint32_t refs = --m_refs;
    const uint32_t result = OXACall(OXAFunctions().IStorage_Release, m_handle);
    if (refs == 0)
        delete this;
    return result;
}

HRESULT OleStorageMachO::CreateStream(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                      IStream** stream) {
    OXAStreamHandle handle = nullptr;
    const HRESULT result =
        OXACall(OXAFunctions().IStorage_CreateStream, m_handle, name, mode, reserved1, reserved2, &handle);
    if (result == S_OK && stream)
        *stream = new OleStreamMachO(handle, this);
    return result;
}

HRESULT OleStorageMachO::OpenStream(const char* name, void* reserved1, DWORD mode, DWORD reserved2,
                                    IStream** stream) {
    OXAStreamHandle handle = nullptr;
    const HRESULT result =
        OXACall(OXAFunctions().IStorage_OpenStream, m_handle, name, reserved1, mode, reserved2, &handle);
    if (result == S_OK && stream)
        *stream = new OleStreamMachO(handle, this);
    return result;
}

HRESULT OleStorageMachO::CreateStorage(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                                       IStorage** storage) {
    OXAStorageHandle handle = nullptr;
    const HRESULT result =
        OXACall(OXAFunctions().IStorage_CreateStorage, m_handle, name, mode, reserved1, reserved2, &handle);
    if (result == S_OK && storage)
        *storage = new OleStorageMachO(handle);
    return result;
}

HRESULT OleStorageMachO::OpenStorage(const char* name, IStorage* priority, DWORD mode, char** exclude,
                                     DWORD reserved, IStorage** storage) {
    OXAStorageHandle handle = nullptr;
    const HRESULT result = OXACall(OXAFunctions().IStorage_OpenStorage, m_handle, name, HandleOf(priority),
                                   mode, exclude, reserved, &handle);
    if (result == S_OK && storage)
        *storage = new OleStorageMachO(handle);
    return result;
}

HRESULT OleStorageMachO::CopyTo(DWORD excludedCount, const IID* excluded, char** exclude,
                                IStorage* destination) {
    return OXACall(OXAFunctions().IStorage_CopyTo, m_handle, excludedCount, excluded, exclude,
                   HandleOf(destination));
}

HRESULT OleStorageMachO::MoveElementTo(const char* name, IStorage* destination, const char* newName,
                                       DWORD flags) {
    return OXACall(OXAFunctions().IStorage_MoveElementTo, m_handle, name, HandleOf(destination), newName,
                   flags);
}

HRESULT OleStorageMachO::Commit(DWORD flags) {
    return OXACall(OXAFunctions().IStorage_Commit, m_handle, flags);
}

HRESULT OleStorageMachO::Revert() {
    return OXACall(OXAFunctions().IStorage_Revert, m_handle);
}

HRESULT OleStorageMachO::EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, void** enumerator) {
    return OXACall(OXAFunctions().IStorage_EnumElements, m_handle, reserved1, reserved2, reserved3,
                   enumerator);
}

HRESULT OleStorageMachO::DestroyElement(const char* name) {
    return OXACall(OXAFunctions().IStorage_DestroyElement, m_handle, name);
}

HRESULT OleStorageMachO::RenameElement(const char* oldName, const char* newName) {
    return OXACall(OXAFunctions().IStorage_RenameElement, m_handle, oldName, newName);
}

HRESULT OleStorageMachO::SetElementTimes(const char* name, const FILETIME* creation, const FILETIME* access,
                                         const FILETIME* modification) {
    return OXACall(OXAFunctions().IStorage_SetElementTimes, m_handle, name, creation, access, modification);
}

HRESULT OleStorageMachO::SetClass(const CLSID& clsid) {
    return OXACall(OXAFunctions().IStorage_SetClass, m_handle, clsid);
}

HRESULT OleStorageMachO::SetStateBits(DWORD bits, DWORD mask) {
    return OXACall(OXAFunctions().IStorage_SetStateBits, m_handle, bits, mask);
}

HRESULT OleStorageMachO::Stat(tagSTATSTG* stat, DWORD flags) {
    return OXACall(OXAFunctions().IStorage_Stat, m_handle, stat, flags);
}

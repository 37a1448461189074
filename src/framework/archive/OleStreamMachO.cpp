#include "framework/archive/OleStreamMachO.h"

#include "framework/archive/GWOle.h"

HRESULT OleStreamMachO::QueryInterface(const IID& iid, void** object) {
    return OXACall(OXAFunctions().IStream_QueryInterface, m_handle, iid, object);
}

uint32_t OleStreamMachO::AddRef() {
    ++m_refs;
    return OXACall(OXAFunctions().IStream_AddRef, m_handle);
}

uint32_t OleStreamMachO::Release() {
    const uint32_t refs = --m_refs;
    const uint32_t result = OXACall(OXAFunctions().IStream_Release, m_handle);
    if (refs == 0)
        delete this;
    return result;
}

HRESULT OleStreamMachO::Read(void* buffer, uint32_t count, uint32_t* read) {
    return OXACall(OXAFunctions().IStream_Read, m_handle, buffer, count, read);
}

HRESULT OleStreamMachO::Write(const void* data, uint32_t count, uint32_t* written) {
    return OXACall(OXAFunctions().IStream_Write, m_handle, data, count, written);
}

HRESULT OleStreamMachO::Seek(int64_t offset, DWORD origin, uint64_t* position) {
    return OXACall(OXAFunctions().IStream_Seek, m_handle, offset, origin, position);
}

HRESULT OleStreamMachO::SetSize(uint64_t size) {
    return OXACall(OXAFunctions().IStream_SetSize, m_handle, size);
}

HRESULT OleStreamMachO::CopyTo(IStream* destination, uint64_t count, uint64_t* read, uint64_t* written) {
    OXAStreamHandle target = destination ? static_cast<OleStreamMachO*>(destination)->GetHandle() : nullptr;
    return OXACall(OXAFunctions().IStream_CopyTo, m_handle, target, count, read, written);
}

HRESULT OleStreamMachO::Commit(DWORD flags) {
    return OXACall(OXAFunctions().IStream_Commit, m_handle, flags);
}

HRESULT OleStreamMachO::Revert() {
    return OXACall(OXAFunctions().IStream_Revert, m_handle);
}

HRESULT OleStreamMachO::LockRegion(uint64_t offset, uint64_t count, DWORD lockType) {
    return OXACall(OXAFunctions().IStream_LockRegion, m_handle, offset, count, lockType);
}

HRESULT OleStreamMachO::UnlockRegion(uint64_t offset, uint64_t count, DWORD lockType) {
    return OXACall(OXAFunctions().IStream_UnlockRegion, m_handle, offset, count, lockType);
}

HRESULT OleStreamMachO::Stat(tagSTATSTG* stat, DWORD flags) {
    return OXACall(OXAFunctions().IStream_Stat, m_handle, stat, flags);
}

HRESULT OleStreamMachO::Clone(IStream** clone) {
    OXAStreamHandle handle = nullptr;
    const HRESULT result = OXACall(OXAFunctions().IStream_Clone, m_handle, &handle);
    if (result == S_OK && clone)
        *clone = new OleStreamMachO(handle, m_storage);
    return result;
}

#pragma once

#include "framework/archive/OleInterfaces.h"

class OleStorageMachO;

// An IStream over one component stream handle, remembering (not owning) the storage it came
// from; destroyed by its last Release.
class OleStreamMachO : public IStream {
public:
    OleStreamMachO(OXAStreamHandle handle, OleStorageMachO* storage) : m_handle(handle), m_storage(storage) {
        ++s_live;
    }
    OXAStreamHandle GetHandle() const { return m_handle; }
    OleStorageMachO* GetStorage() const { return m_storage; }

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;
    HRESULT Write(const void* data, uint32_t count, uint32_t* written) override;
    HRESULT Seek(int64_t offset, DWORD origin, uint64_t* position) override;
    HRESULT SetSize(uint64_t size) override;
    HRESULT CopyTo(IStream* destination, uint64_t count, uint64_t* read, uint64_t* written) override;
    HRESULT Commit(DWORD flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(uint64_t offset, uint64_t count, DWORD lockType) override;
    HRESULT UnlockRegion(uint64_t offset, uint64_t count, DWORD lockType) override;
    HRESULT Stat(tagSTATSTG* stat, DWORD flags) override;
    HRESULT Clone(IStream** clone) override;

    static int LiveCount() { return s_live; }

private:
    ~OleStreamMachO() override { --s_live; }

    OXAStreamHandle m_handle;
    OleStorageMachO* m_storage;
    uint32_t m_refs = 1;
    static inline int s_live = 0;
};

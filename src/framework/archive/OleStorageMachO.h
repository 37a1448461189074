#pragma once

#include "framework/archive/OleInterfaces.h"

// An IStorage over one component storage handle; destroyed by its last Release.
class OleStorageMachO : public IStorage {
public:
    explicit OleStorageMachO(OXAStorageHandle handle) : m_handle(handle) { ++s_live; }
    OXAStorageHandle GetHandle() const { return m_handle; }

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT CreateStream(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                         IStream** stream) override;
    HRESULT OpenStream(const char* name, void* reserved1, DWORD mode, DWORD reserved2,
                       IStream** stream) override;
    HRESULT CreateStorage(const char* name, DWORD mode, DWORD reserved1, DWORD reserved2,
                          IStorage** storage) override;
    HRESULT OpenStorage(const char* name, IStorage* priority, DWORD mode, char** exclude, DWORD reserved,
                        IStorage** storage) override;
    HRESULT CopyTo(DWORD excludedCount, const IID* excluded, char** exclude, IStorage* destination) override;
    HRESULT MoveElementTo(const char* name, IStorage* destination, const char* newName, DWORD flags) override;
    HRESULT Commit(DWORD flags) override;
    HRESULT Revert() override;
    HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3, void** enumerator) override;
    HRESULT DestroyElement(const char* name) override;
    HRESULT RenameElement(const char* oldName, const char* newName) override;
    HRESULT SetElementTimes(const char* name, const FILETIME* creation, const FILETIME* access,
                            const FILETIME* modification) override;
    HRESULT SetClass(const CLSID& clsid) override;
    HRESULT SetStateBits(DWORD bits, DWORD mask) override;
    HRESULT Stat(tagSTATSTG* stat, DWORD flags) override;

    // Wrappers alive in the process, for leak checks.
    static int LiveCount() { return s_live; }

private:
    ~OleStorageMachO() override { --s_live; }

    OXAStorageHandle m_handle;
    uint32_t m_refs = 1;
    static inline int s_live = 0;
};

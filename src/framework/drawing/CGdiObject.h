#pragma once

#include "framework/objects/CObject.h"
#include "framework/objects/WinDef.h"

#include <cstdint>

// The base of the Windows-style drawing objects. The object is its own handle once created;
// the reference count counts its holders (the creator and each context that selects it).
// Stock objects are never released or deleted.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)

public:
    CGdiObject() = default;
    ~CGdiObject() override;

    virtual void* Detach();
    virtual BOOL DeleteObject();
    virtual void CopyAttributes(const CGdiObject& other);
    virtual void DeleteInternalData() {}

    CGdiObject* AddRef() {
        ++m_nRefCount;
        return this;
    }
    // The count left; the holder deletes the object when it reaches 0.
    int32_t Release();
    BOOL Attach(void* handle);
    void* GetSafeHandle() const { return m_hObject; }
    // A null object's safe handle is null.
    static void* GetSafeHandle(const CGdiObject* object) {
        return object == nullptr ? nullptr : object->m_hObject;
    }

    void* m_hObject = nullptr;
    int32_t m_bStock = 0;
    int32_t m_nRefCount = 1;
};

#include "framework/drawing/CGdiObject.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

CGdiObject::~CGdiObject() {
    CGdiObject::DeleteObject();
}

int32_t CGdiObject::Release() {
    if (m_bStock == 0) {
        --m_nRefCount;
        if (m_nRefCount < 0) {
            m_nRefCount = 0;
        }
    }
    return m_nRefCount;
}

BOOL CGdiObject::DeleteObject() {
    if (m_bStock != 0) {
        return FALSE;
    }
    if (m_nRefCount == 1) {
        m_nRefCount = 0;
    }
    Detach();
    return TRUE;
}

void* CGdiObject::Detach() {
    void* handle = m_hObject;
    // An object still selected somewhere keeps its resource.
    if (m_bStock == 0 && m_nRefCount == 0) {
        m_hObject = nullptr;
        DeleteInternalData();
    }
    return handle;
}

void CGdiObject::CopyAttributes(const CGdiObject&) {}

BOOL CGdiObject::Attach(void* handle) {
    if (handle == nullptr) {
        return FALSE;
    }
    CopyAttributes(*static_cast<const CGdiObject*>(handle));
    return m_hObject != nullptr;
}

#include "framework/drawing/CBitmapObject.h"
#include "framework/drawing/CBitmapObjectStore.h"
#include "platform/toolbox/core/DateTime.h"

namespace {
CString KeyFor(long resID) {
    CString key;
    key.Format(u"oxres:%ld", resID);
    return key;
}
} // namespace

CBitmapObjectStore::CBitmapObjectStore() : m_objects(20) {}

CBitmapObjectStore::~CBitmapObjectStore() {
    StopIdling();
    POSITION pos = m_objects.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        m_objects.GetNextAssoc(pos, key, value);
        delete static_cast<CBitmapObject*>(value);
    }
    m_objects.RemoveAll();
}

CBitmapObject* CBitmapObjectStore::GetResourceObject(long resID, long) {
    const CString key = KeyFor(resID);
    void* value = nullptr;
    if (m_objects.Lookup(key, value)) {
        auto* object = static_cast<CBitmapObject*>(value);
        object->AddRef();
        return object;
    }
    auto* object = new CBitmapObject;
    object->LoadBitmap(resID);
    m_objects.SetAt(key, object);
    object->AddRef();
    return object;
}

uint32_t CBitmapObjectStore::GarbageCollect(uint32_t flags) {
    uint32_t freed = 0;
    POSITION pos = m_objects.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        m_objects.GetNextAssoc(pos, key, value);
        auto* object = static_cast<CBitmapObject*>(value);
        if (object->GetUseCount() != 0)
            continue;
        // Sizes come from image files; wrap rather than overflow on absurd ones.
        freed += object->GetFlags() == 0 ? 1u
                                         : static_cast<uint32_t>(object->GetWidth()) *
                                                   static_cast<uint32_t>(object->GetHeight()) +
                                               51u;
        m_objects.RemoveKey(key);
        delete object;
        if (flags & kStopAfterFirst)
            break;
    }
    return freed;
}

uint32_t CBitmapObjectStore::RequestGarbageCollection(uint32_t flags) {
    if (flags & kCollectNow)
        return GarbageCollect(flags);
    if ((flags & kCollectLater) && m_requestTime == 0) {
        m_pendingFlags = flags;
        GetDateTime(&m_requestTime);
        if (m_requestTime == 0)
            m_requestTime = 1;
        StartIdling();
    }
    return 0;
}

void CBitmapObjectStore::SpendTimeSelf() {
    uint32_t now = 0;
    GetDateTime(&now);
    if (now < m_requestTime)
        return;
    if (GarbageCollect(m_pendingFlags) == 0) {
        StopIdling();
        m_requestTime = 0;
        m_pendingFlags = 0;
    }
}

#pragma once

#include "framework/application/CIdler.h"
#include "framework/objects/MapClasses.h"

#include <cstdint>

class CBitmapObject;

// One shared CBitmapObject per resource ID; unused objects are freed on request, at once or
// during idle time.
class CBitmapObjectStore : public CIdler {
public:
    enum : uint32_t {
        kCollectLater = 0x1,
        kCollectNow = 0x2,
        kStopAfterFirst = 0x4,
    };

    CBitmapObjectStore();
    ~CBitmapObjectStore() override;

    // A referenced object for the ID (the caller releases it); loaded on first use.
    CBitmapObject* GetResourceObject(long resID, long unused = 0);
    // Frees the objects nobody uses; only whether the result is 0 is meaningful.
    uint32_t GarbageCollect(uint32_t flags);
    uint32_t RequestGarbageCollection(uint32_t flags);
    void SpendTimeSelf() override;

    int GetCount() const { return static_cast<int>(m_objects.GetCount()); }
    bool IsRequestPending() const { return m_requestTime != 0; }

private:
    CMapStringToPtr m_objects;
    uint32_t m_pendingFlags = 0;
    uint32_t m_requestTime = 0; // [s] calendar time of the pending request; 0 = none
};

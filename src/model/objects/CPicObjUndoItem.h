#pragma once

#include "model/objects/CUndoItem.h"
#include "raster/Geometry.h"

#include <cstdint>

class CPicObj;
class CZadozuDoc;

// An object's place in the tree and its base flags. An item of a deletion owns the deleted
// object for as long as the deletion can be undone.
class CPicObjUndoItem : public CUndoItem {
public:
    explicit CPicObjUndoItem(CZadozuDoc* doc) : m_pDoc(doc) {}
    ~CPicObjUndoItem() override;

    void Apply() override;

    CPicObj* m_pObj = nullptr;
    CPicObj* m_pParent = nullptr;
    CPicObj* m_pPrev = nullptr;
    CPicObj* m_pNext = nullptr;
    CPicObj* m_pFirstChild = nullptr;
    CPicObj* m_pLastChild = nullptr;
    // Selected, locked, background and floating.
    uint8_t m_flags = 0;
    uint8_t m_kind = 0;
    SPOINT m_center{0, 0};
    CZadozuDoc* m_pDoc;
};

#include "model/objects/CPicObjUndoItem.h"

#include "app/stage/CStagePlayerManager.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CPicObj.h"

namespace {

constexpr uint32_t kBaseFlags =
    CPicObj::kSelected | CPicObj::kLocked | CPicObj::kBackground | CPicObj::kFloating;

} // namespace

CPicObjUndoItem::~CPicObjUndoItem() {
    if (m_kind != CPicObj::kUndoDeleted || m_pObj == nullptr)
        return;
    if (m_pObj->OwnerDoc() == nullptr && m_pDoc != nullptr)
        m_pDoc->m_deletedObjects.Remove(m_pObj);
    m_pObj->OnDelete();
}

void CPicObjUndoItem::Apply() {
    CPicObj* obj = m_pObj;
    int inverse = CPicObj::kUndoChanged;
    if (m_kind == CPicObj::kUndoDeleted) {
        inverse = CPicObj::kUndoAdded;
    } else if (m_kind == CPicObj::kUndoAdded) {
        obj->NotifyClear();
        inverse = CPicObj::kUndoDeleted;
    }
    // FIXME: the guard that detaches an instance rather than nesting a symbol in itself joins
    // with symbol instances.
    obj->SaveUndo(inverse);
    CPicObj* currentParent = obj->m_pParent;
    const bool parentChanged = currentParent != m_pParent;
    if (parentChanged && currentParent != nullptr)
        currentParent->ChildRemoved(obj);
    const uint32_t oldFlags = obj->m_flags;
    if ((oldFlags & CPicObj::kSelected) != (m_flags & CPicObj::kSelected))
        obj->SetSelected((m_flags & CPicObj::kSelected) != 0);
    obj->m_flags = (obj->m_flags & ~kBaseFlags) | (m_flags & kBaseFlags);
    obj->SetParent(m_pParent);
    obj->m_pPrev = m_pPrev;
    obj->m_pNext = m_pNext;
    obj->m_pFirstChild = m_pFirstChild;
    obj->m_pLastChild = m_pLastChild;
    obj->m_center = m_center;
    if (parentChanged && m_pParent != nullptr) {
        m_pParent->ChildAdded(obj);
    } else if (CZadozuDoc* doc = obj->OwnerDoc()) {
        CStagePlayerManager* manager = doc->GetStagePlayerManager();
        if (((oldFlags ^ m_flags) & CPicObj::kSelected) || (m_flags & CPicObj::kSelected))
            manager->SelectObject(obj, (m_flags & CPicObj::kSelected) != 0);
        if ((oldFlags ^ m_flags) & CPicObj::kFloating)
            manager->SetFloater(obj);
    }
    m_kind = CPicObj::kUndoChanged;
}

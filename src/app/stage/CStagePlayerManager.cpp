#include "app/stage/CStagePlayerManager.h"

#include "app/stage/CStagePlayer.h"
#include "model/objects/CPicObj.h"

CStagePlayer* CStagePlayerManager::GetPlayer(bool) {
    return m_pPlayer;
}

void CStagePlayerManager::DeleteObject(CPicObj* obj) {
    if (m_pPlayer)
        m_pPlayer->DeleteObject(obj);
}

int CStagePlayerManager::CacheChangedObjects(CPicObj* obj, bool) {
    if (!m_pPlayer)
        return 0;
    m_pPlayer->CacheChangedObjects(obj);
    return 1;
}

void CStagePlayerManager::CacheObjectAdded(CPicObj* obj) {
    if (m_pPlayer)
        m_pPlayer->CacheObjectAdded(obj);
}

void CStagePlayerManager::CacheUpdateTransform(CPicObj* obj) {
    if (!m_pPlayer || !obj)
        return;
    MATRIX m;
    obj->GetMatrix(&m);
    m_pPlayer->UpdateTransform(obj, &m);
}

void CStagePlayerManager::RemoveChild(CPicObj* parent, CPicObj* child) {
    if (m_pPlayer)
        m_pPlayer->RemoveChild(parent, child);
}

void CStagePlayerManager::SelectObject(CPicObj* obj, bool selected) {
    if (m_pPlayer)
        m_pPlayer->SelectObject(obj, selected);
}

void CStagePlayerManager::SetFloater(CPicObj* obj) {
    if (m_pPlayer)
        m_pPlayer->SetFloater(obj);
}

void CStagePlayerManager::HideObject(CPicObj* obj, bool hidden) {
    if (m_pPlayer)
        m_pPlayer->HideObject(obj, hidden);
}

void CStagePlayerManager::MaskObject(CPicObj* mask, CPicObj* obj) {
    if (m_pPlayer)
        m_pPlayer->MaskObject(mask, obj);
}

void CStagePlayerManager::AllowRefresh(bool allow, bool, bool) {
    if (!m_pPlayer)
        return;
    if (!allow)
        ++m_refreshHold;
    else if (m_refreshHold > 0)
        --m_refreshHold;
}

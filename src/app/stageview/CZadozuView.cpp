#include "app/stageview/CZadozuView.h"

#include "model/objects/CPicUpdate.h"

void CZadozuView::ObjectCleared(CPicObj* obj) {
    m_clearedObjects.push_back(obj);
}

void CZadozuView::Invalidate(CPicUpdate* update, CPicObj* obj) {
    m_invalidatedObjects.push_back(obj);
    if (!update || update->IsEmpty())
        return;
    SRECT r;
    RectToSRect(&update->rect, &r);
    RectUnion(&m_invalidatedArea, &r, &m_invalidatedArea);
}

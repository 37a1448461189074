#include "app/stageview/CZadozuView.h"

#include "model/objects/CDocumentPage.h"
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

void CZadozuView::SetPage(CDocumentPage* page, int, int, int) {
    m_pPage = page != nullptr ? page->GetTimeline() : nullptr;
    m_editPath.clear();
    m_inSymbolInPlace = false;
}

bool CZadozuView::InternalExitSymbolInPlace() {
    if (!m_inSymbolInPlace)
        return false;
    m_inSymbolInPlace = false;
    m_pEditedSymbol = nullptr;
    return true;
}

void CZadozuView::InternalEditSymbolInPlace(CPicSymbol* symbol) {
    m_pEditedSymbol = symbol;
    m_inSymbolInPlace = true;
}

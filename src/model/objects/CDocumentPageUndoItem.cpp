#include "model/objects/CDocumentPageUndoItem.h"

#include "app/application/CZadozuApp.h"
#include "app/stage/CStagePlayer.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stageview/CZadozuView.h"
#include "model/document/CZadozuDoc.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CUndoTransaction.h"

#include <algorithm>

namespace {

constexpr int kMsgPagePropertiesRestored = 65;

} // namespace

int CDocumentPageUndoItem::InverseCallback(int callback) {
    switch (callback) {
    case CDocumentPage::kUndoShowPage:
        return CDocumentPage::kUndoShowPage;
    case CDocumentPage::kUndoEditButton:
        return CDocumentPage::kUndoEditBar;
    case CDocumentPage::kUndoEnterInPlace:
        return CDocumentPage::kUndoExitInPlace;
    case CDocumentPage::kUndoEditBar:
        return CDocumentPage::kUndoEditButton;
    case CDocumentPage::kUndoExitInPlace:
        return CDocumentPage::kUndoEnterInPlace;
    case CDocumentPage::kUndoSymbolCreated:
        return CDocumentPage::kUndoSymbolCreatedInverse;
    case CDocumentPage::kUndoSymbolCreatedInverse:
        return CDocumentPage::kUndoSymbolCreated;
    case CDocumentPage::kUndoEditInNewWindow:
        return CDocumentPage::kUndoEditInNewWindowInverse;
    case CDocumentPage::kUndoEditInNewWindowInverse:
        return CDocumentPage::kUndoEditInNewWindow;
    case CDocumentPage::kUndoLibItemEdit:
        return CDocumentPage::kUndoLibItemEditInverse;
    case CDocumentPage::kUndoLibItemEditInverse:
        return CDocumentPage::kUndoLibItemEdit;
    default:
        return CDocumentPage::kUndoPageProperties;
    }
}

void CDocumentPageUndoItem::Apply() {
    CZadozuDoc* doc = m_pPage != nullptr ? m_pPage->GetZadozuDoc() : nullptr;
    if (doc == nullptr || !doc->UndoModeIsDocLevel())
        return;
    const int inverse = InverseCallback(m_callback);
    if (m_callback == CDocumentPage::kUndoLibItemEdit || m_callback == CDocumentPage::kUndoLibItemEditInverse)
        m_pPage->SaveLibItemUndoContext(m_pContextPage, m_name, inverse);
    else
        m_pPage->SaveUndoContext(m_pContextPage, m_pSymbol, inverse);
    if (m_callback == CDocumentPage::kUndoPageProperties)
        RestoreProperties();
    if (m_pContextPage != nullptr && doc->FindEditWindowZadozuView(0) != nullptr)
        ActOnView();
    RestorePageOrder();
}

void CDocumentPageUndoItem::RestoreProperties() {
    CDocumentPage* page = m_pPage;
    page->SetSymbolType(m_symbolType);
    page->m_hasTransformationPoint = m_hasTransformationPoint;
    page->m_transformationPoint = m_transformationPoint;
    page->SetIsVentrixComponent(m_ventrixComponent);
    page->SetIsSpriteSubclass(m_spriteSubclass);
    SRECT current = page->GetScale9Rect();
    const bool guidesDiffer = (m_scale9 != 0) != (page->GetScale9() != 0) ||
                              (m_scale9 && page->GetScale9() && !RectEqual(&current, &m_scale9Rect, 0));
    if (!guidesDiffer)
        return;
    if (m_scale9)
        page->SetScale9Rect(m_scale9Rect);
    else
        m_scale9Rect = current;
    page->SetScale9(m_scale9);
    // FIXME: the instances on the stage are refreshed, and the timeline's cached stage movie
    // data dropped, once timelines keep that cache.
    if (CZadozuApp* app = GetZadozuApp())
        app->BroadcastMessage(kMsgPagePropertiesRestored, page);
}

void CDocumentPageUndoItem::ActOnView() {
    CZadozuDoc* doc = m_pPage->GetZadozuDoc();
    CZadozuView* view = doc->FindEditWindowZadozuView(0);
    if (m_callback != CDocumentPage::kUndoPageProperties)
        if (CStagePlayer* player = doc->GetStagePlayerManager()->GetPlayer(false))
            player->ForceRefresh(true);
    auto showing = [view](CDocumentPage* page) {
        return page != nullptr && view->PageObj() != nullptr && view->PageObj() == page->GetTimeline();
    };
    switch (m_callback) {
    case CDocumentPage::kUndoShowPage:
        view->SetPage(showing(m_pContextPage) ? m_pPage : m_pContextPage, 0, 0, -1);
        break;
    case CDocumentPage::kUndoEditButton:
        // FIXME: the bitmap of the page the view shows is reset once symbols keep one.
        view->SetPage(m_pPage, 0, 0, -1);
        break;
    case CDocumentPage::kUndoEnterInPlace:
        if (!view->InternalExitSymbolInPlace() && m_pPage != nullptr)
            view->SetPage(m_pPage, 0, 0, -1);
        break;
    case CDocumentPage::kUndoEditBar:
        view->InternalEditSymbol(m_pSymbol);
        break;
    case CDocumentPage::kUndoExitInPlace:
        view->InternalEditSymbolInPlace(m_pSymbol);
        break;
    case CDocumentPage::kUndoSymbolCreated:
        view->EditSymbols(!view->IsEditingSymbols());
        break;
    case CDocumentPage::kUndoSymbolCreatedInverse:
        if (!m_pPage->Trashed() && view->IsEditingSymbols())
            view->EditSymbols(0);
        else
            view->SetPage(m_pPage, 0, 0, -1);
        break;
    case CDocumentPage::kUndoEditInNewWindow:
        if (CZadozuApp* app = GetZadozuApp())
            if (CZadozuView* active = app->GetActiveZadozuView())
                active->EditSymbols(0);
        break;
    case CDocumentPage::kUndoEditInNewWindowInverse:
        view->EditSymbol(m_pPage, 1, 1, 0, 0);
        break;
    case CDocumentPage::kUndoLibItemEdit:
        view->EditSymbols(0);
        break;
    case CDocumentPage::kUndoLibItemEditInverse:
        view->EditSymbol(m_pContextPage, 0, 0, 0, 0);
        break;
    default:
        break;
    }
}

void CDocumentPageUndoItem::RestorePageOrder() {
    CZadozuDoc* doc = m_pPage->GetZadozuDoc();
    if (doc->FindEditWindowZadozuView(0) == nullptr || m_pPage->IsSymbol())
        return;
    const std::vector<CDocumentPage*>& scenes = doc->GetScenes();
    if (std::find(scenes.begin(), scenes.end(), m_pPage) == scenes.end())
        return;
    if (m_pPage->GetPreviousPage() == m_pPreviousPage)
        return;
    doc->RemovePage(m_pPage);
    doc->AddPage(m_pPage, m_pPreviousPage);
}

#include "TimelineFixture.h"
#include "app/stageview/CZadozuView.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"

namespace {

class DocumentPageUndoTest : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        m_doc->m_kind = 1; // document-level history
        m_page = NewScene();
        m_page->AddRef();
    }
    void TearDown() override {
        m_app->SetActiveZadozuView(nullptr);
        m_page->Release();
        TimelineFixture::TearDown();
    }
    template <class Fn> void Edit(Fn fn, CDocumentPage* page = nullptr) {
        TransactionBlock block(page != nullptr ? page : m_page);
        block.BeginTransaction(0x100, TransactionDescriptor(211));
        fn();
        block.EndTransaction();
    }

    CDocumentPage* m_page = nullptr;
};

TEST_F(DocumentPageUndoTest, PagePropertiesUndoAndRedoEachWay) {
    const SRECT guides{100, 400, 200, 600};
    Edit([&] {
        m_page->SaveUndo();
        m_page->SetSymbolType(CDocumentPage::kMovieClip);
        m_page->SetScale9(1);
        m_page->SetScale9Rect(guides);
        m_page->m_hasTransformationPoint = 1;
        m_page->m_transformationPoint = SPOINT{20, 40};
        m_page->SetIsVentrixComponent(1);
        m_page->SetIsSpriteSubclass(1);
    });
    m_page->Undo();
    EXPECT_EQ(m_page->GetSymbolType(), CDocumentPage::kGraphic);
    EXPECT_EQ(m_page->GetScale9(), 0);
    EXPECT_EQ(m_page->m_hasTransformationPoint, 0);
    EXPECT_EQ(m_page->IsVentrixComponent(), 0);
    EXPECT_EQ(m_page->IsSpriteSubclass(), 0);
    m_page->Redo();
    EXPECT_EQ(m_page->GetSymbolType(), CDocumentPage::kMovieClip);
    EXPECT_EQ(m_page->GetScale9(), 1);
    SRECT now = m_page->GetScale9Rect();
    EXPECT_TRUE(RectEqual(&now, &guides, 0));
    EXPECT_EQ(m_page->m_transformationPoint.y, 40);
    EXPECT_EQ(m_page->IsSpriteSubclass(), 1);
}

TEST_F(DocumentPageUndoTest, ObjectLevelHistoryRecordsNoPageRecords) {
    m_doc->m_kind = 0;
    CUndoTransaction step;
    CUndoTransaction::theUndo = &step;
    m_page->SaveUndo();
    m_page->SaveUndoContext(m_page, nullptr, CDocumentPage::kUndoShowPage);
    m_page->SaveLibItemUndoContext(m_page, CString(u"Symbol 1"), CDocumentPage::kUndoLibItemEdit);
    CUndoTransaction::theUndo = nullptr;
    EXPECT_EQ(step.m_pItems, nullptr);
}

TEST_F(DocumentPageUndoTest, ContextRecordsActOnTheEditingView) {
    CZadozuView view(m_doc.get());
    m_app->SetActiveZadozuView(&view);
    CDocumentPage* symbol = new CDocumentPage;
    symbol->Create(m_doc.get(), 1);
    m_doc->AddSymbol(symbol, nullptr, 0);
    symbol->AddRef();
    view.SetPage(m_page, 0, 0, -1);

    // Showing another page: undo shows the page again, redo the other one.
    Edit([&] {
        m_page->SaveUndoContext(symbol, nullptr, CDocumentPage::kUndoShowPage);
        view.SetPage(symbol, 0, 0, -1);
    });
    m_page->Undo();
    EXPECT_EQ(view.PageObj(), m_page->GetTimeline());
    m_page->Redo();
    EXPECT_EQ(view.PageObj(), symbol->GetTimeline());

    // Creating a symbol toggles symbol editing each way.
    view.SetPage(m_page, 0, 0, -1);
    Edit([&] {
        symbol->SaveUndoContext(symbol, nullptr, CDocumentPage::kUndoSymbolCreated);
        view.EditSymbols(1);
    });
    m_page->Undo();
    EXPECT_EQ(view.IsEditingSymbols(), 0);
    m_page->Redo();
    EXPECT_EQ(view.PageObj(), symbol->GetTimeline()) << "redo returns to the created symbol";

    // A value out of range does nothing to the view, and its inverse is a property record.
    view.SetPage(m_page, 0, 0, -1);
    Edit([&] { m_page->SaveUndoContext(symbol, nullptr, 42); });
    m_page->Undo();
    EXPECT_EQ(view.PageObj(), m_page->GetTimeline());
    symbol->Release();
}

TEST_F(DocumentPageUndoTest, UndoingASceneMovePutsItBackInOrder) {
    CZadozuView view(m_doc.get());
    m_app->SetActiveZadozuView(&view);
    CDocumentPage* second = NewScene();
    CDocumentPage* third = NewScene();
    // NewScene links at the head: third, second, first.
    ASSERT_EQ(m_doc->GetScenes().front(), third);
    Edit([&] {
        m_page->SaveUndo();
        m_doc->RemovePage(m_page);
        m_doc->AddPage(m_page, nullptr);
    });
    ASSERT_EQ(m_doc->GetScenes().front(), m_page);
    m_page->Undo();
    EXPECT_EQ(m_doc->GetScenes(), (std::vector<CDocumentPage*>{third, second, m_page}));
    m_page->Redo();
    EXPECT_EQ(m_doc->GetScenes().front(), m_page);
}

} // namespace

#include "TimelineFixture.h"
#include "app/history/TransactionDescriptorArray.h"
#include "app/javascript/JSInterp.h"
#include "app/screens/CScreenTemplateVetoException.h"
#include "app/stageview/CZadozuView.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/exceptions/CNotSupportedException.h"
#include "framework/objects/MemoryReserve.h"
#include "model/objects/CUndoItem.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"

#include <functional>
#include <set>
#include <sstream>

namespace {

constexpr int kMove = 171;        // merges by adding the moves
constexpr int kDelete = 30;       // an ordinary edit
constexpr int kPhantom = 13;      // never offered as a step of its own
constexpr int kLibraryEdit = 194; // unrecorded in page-level history

// A record of one object's place that only counts how often it is applied.
class CountingItem : public CUndoItem {
public:
    explicit CountingItem(int* applied) : m_pApplied(applied) {}
    void Apply() override {
        ++*m_pApplied;
        CUndoTransaction::theUndo->AddItem(new CountingItem(m_pApplied));
    }

private:
    int* m_pApplied;
};

// A box made the way editors make objects: its creation is part of the step.
class RecordedBox : public TestBox {
public:
    explicit RecordedBox(SRECT r) : TestBox(r) { SaveUndo(kUndoAdded); }
};

class TransactionTest : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        m_page = NewScene();
        m_page->AddRef();
        m_frame = m_page->DefaultLayer();
        CUndoTransaction::maxUndoDepth = 100;
    }
    void TearDown() override {
        m_page->Release();
        CUndoTransaction::m_undoDisabled = 0;
        TimelineFixture::TearDown();
    }

    static RecordedBox* AddBox(CPicFrame* frame, SRECT rect) {
        auto* box = new RecordedBox(rect);
        frame->AddChild(box, CPicObj::kAddTop);
        return box;
    }
    // One edit in its own outermost transaction, the way every editor runs one.
    int Edit(int mode, int type, const std::function<void()>& body = {}, CDocumentPage* page = nullptr) {
        TransactionBlock block(page != nullptr ? page : m_page);
        int id = -1;
        try {
            id = block.BeginTransaction(mode, TransactionDescriptor(type));
            if (body)
                body();
        } catch (CException* e) {
            TransactionBlock::GetCurrentTransBlock()->AbortTransaction(e);
            e->Delete();
        }
        TransactionBlock::GetCurrentTransBlock()->EndTransaction();
        return id;
    }
    TestBox* AddBoxEdit(int x, int mode = 0x100, int type = kDelete) {
        TestBox* box = nullptr;
        Edit(mode, type, [&] { box = AddBox(m_frame, SRECT{x, x + 10, 0, 10}); });
        return box;
    }

    static int Count(CUndoTransaction* list) {
        int n = 0;
        for (; list != nullptr; list = list->m_pOlder)
            ++n;
        return n;
    }
    // Every object under the keyframe with its box, flags and children.
    std::string Dump() const {
        std::ostringstream out;
        std::function<void(CPicObj*, int)> dump = [&](CPicObj* obj, int depth) {
            for (CPicObj* child = obj->GetFirstChild(); child != nullptr; child = child->GetNext()) {
                out << std::string(depth, ' ');
                if (auto* box = dynamic_cast<TestBox*>(child))
                    out << "box " << box->rect.xmin;
                out << " flags " << (child->GetFlags() & 0xF) << "\n";
                dump(child, depth + 1);
            }
        };
        dump(m_frame, 0);
        return out.str();
    }

    CDocumentPage* m_page = nullptr;
    CPicFrame* m_frame = nullptr;
};

TEST_F(TransactionTest, NestedEditsJoinTheOuterStep) {
    std::string before = Dump();
    int outer = -1;
    int inner = 0;
    Edit(0x100, kDelete, [&] {
        outer = int(CUndoTransaction::theUndo->m_id);
        AddBox(m_frame, SRECT{0, 10, 0, 10});
        inner = Edit(0x100, kMove, [&] { AddBox(m_frame, SRECT{20, 30, 0, 10}); });
        EXPECT_EQ(m_page->GetNestingDepth(), 1);
    });
    EXPECT_EQ(inner, -1);
    EXPECT_GT(outer, 0);
    ASSERT_EQ(Count(m_page->GetUndoList()), 1);
    EXPECT_EQ(m_page->GetUndoList()->m_descriptor.GetEditType(), kDelete);
    EXPECT_EQ(m_page->GetNestingDepth(), 0);
    EXPECT_EQ(CUndoTransaction::theUndo, nullptr);
    EXPECT_EQ(CUndoTransaction::theCurrentPage, nullptr);

    std::string after = Dump();
    m_page->Undo();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Count(m_page->GetRedoList()), 1);
    m_page->Redo();
    EXPECT_EQ(Dump(), after);
    EXPECT_EQ(Count(m_page->GetUndoList()), 1);
    EXPECT_EQ(Count(m_page->GetRedoList()), 0);
}

TEST_F(TransactionTest, AnEmptyStepIsDroppedUnlessItsKindCountsWithoutItems) {
    Edit(0x100, kDelete);
    EXPECT_EQ(m_page->GetUndoList(), nullptr);
    for (int type : {23, 37, 38, 269}) {
        SCOPED_TRACE(type);
        // Edit modes are refused by the page-level history; the document level keeps them.
        m_doc->m_kind = type == 37 || type == 38 ? 1 : 0;
        Edit(0x100, type);
        CUndoTransaction* newest = m_doc->m_kind ? m_doc->GetCurrentUndo() : m_page->GetUndoList();
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->m_descriptor.GetEditType(), type);
    }
}

TEST_F(TransactionTest, MergingModesFoldIntoTheNewestStepOfTheirKind) {
    TestBox* box = AddBoxEdit(0);
    auto nudge = [&] {
        Edit(0x104, kMove, [&] {
            box->SaveUndo(0);
            box->SetSelected(!box->IsSelected());
        });
    };
    nudge();
    nudge();
    nudge();
    EXPECT_EQ(Count(m_page->GetUndoList()), 2) << "three nudges, one step";
    int items = 0;
    for (CUndoItem* item = m_page->GetUndoList()->m_pItems; item != nullptr; item = item->m_pNext)
        ++items;
    EXPECT_EQ(items, 1) << "the object saved its state once for the whole run";
    std::string nudged = Dump();
    m_page->Undo();
    EXPECT_EQ(box->IsSelected(), false) << "undo goes back to before the first nudge";
    m_page->Redo();
    EXPECT_EQ(Dump(), nudged);

    // Another mode, another kind or a merge exception starts a new step.
    Edit(0x100, kMove, [&] { box->SaveUndo(0); });
    EXPECT_EQ(Count(m_page->GetUndoList()), 3);
    nudge();
    EXPECT_EQ(Count(m_page->GetUndoList()), 4);
    Edit(0x104, 11, [&] { box->SaveUndo(0); });
    Edit(0x104, 11, [&] { box->SaveUndo(0); });
    EXPECT_EQ(Count(m_page->GetUndoList()), 6) << "select-none steps stay apart";

    // Nothing merges into a step once something waits on the redo list.
    m_page->Undo();
    nudge();
    EXPECT_EQ(Count(m_page->GetRedoList()), 0) << "a new step empties the redo list";
    EXPECT_EQ(Count(m_page->GetUndoList()), 6);
}

TEST_F(TransactionTest, HistoryKeepsTheSetNumberOfStepsNotCountingPhantoms) {
    m_app->WriteProfileIntImpl(reinterpret_cast<const unsigned short*>(u"Settings"),
                               reinterpret_cast<const unsigned short*>(u"Undo Items"), 3);
    EXPECT_EQ(CUndoTransaction::maxUndoDepth, 3);
    auto nonPhantom = [&] {
        int n = 0;
        for (CUndoTransaction* step = m_page->GetUndoList(); step != nullptr; step = step->m_pOlder)
            n += step->IsPhantom() ? 0 : 1;
        return n;
    };
    TestBox* first = AddBoxEdit(0);
    AddBoxEdit(20);
    AddBoxEdit(40);
    EXPECT_EQ(Count(m_page->GetUndoList()), 3);
    Edit(0x100, kPhantom, [&] { first->SaveUndo(0); });
    EXPECT_EQ(nonPhantom(), 2) << "the fourth step deleted the oldest";
    AddBoxEdit(60);
    AddBoxEdit(80);
    EXPECT_EQ(nonPhantom(), 3);
    EXPECT_EQ(Count(m_page->GetUndoList()), 4) << "the phantom step is kept without counting";
    ASSERT_NE(m_page->GetLastTransaction(), nullptr);
    EXPECT_FALSE(m_page->GetLastTransaction()->IsPhantom());

    m_page->Undo();
    EXPECT_EQ(Count(m_page->GetRedoList()), 1);
    m_page->FreeTransactions(0);
    EXPECT_EQ(m_page->GetUndoList(), nullptr);
    EXPECT_EQ(m_page->GetRedoList(), nullptr);
}

TEST_F(TransactionTest, PageUndoPassesOverPhantomSteps) {
    TestBox* box = AddBoxEdit(0);
    Edit(0x100, kPhantom, [&] {
        box->SetSelected(true);
        box->SaveUndo(0);
    });
    AddBoxEdit(50);
    TransactionDescriptor next;
    ASSERT_TRUE(m_page->GetNextUndoDescriptor(next));
    m_page->Undo();
    EXPECT_EQ(Count(m_page->GetUndoList()), 1) << "the phantom step went with the undo";
    ASSERT_TRUE(m_page->GetNextUndoDescriptor(next));
    EXPECT_FALSE(next.IsPhantomEdit());
    m_page->Undo();
    EXPECT_FALSE(m_page->GetNextUndoDescriptor(next));
    EXPECT_EQ(Dump(), "");
}

TEST_F(TransactionTest, DisabledRecordingNeitherBeginsNorCounts) {
    CUndoTransaction::m_undoDisabled = 1;
    TransactionBlock block(m_page);
    EXPECT_EQ(block.BeginTransaction(0x100, TransactionDescriptor(kDelete)), -1);
    EXPECT_EQ(m_page->GetNestingDepth(), 0);
    AddBox(m_frame, SRECT{0, 10, 0, 10});
    block.EndTransaction();
    EXPECT_EQ(m_page->GetNestingDepth(), 0);
    CUndoTransaction::m_undoDisabled = 0;
    EXPECT_EQ(m_page->GetUndoList(), nullptr);
}

TEST_F(TransactionTest, PageLevelHistoryRunsLibraryEditsUnrecorded) {
    EXPECT_EQ(Edit(0x100, kLibraryEdit, [&] { AddBox(m_frame, SRECT{0, 10, 0, 10}); }), -1);
    EXPECT_EQ(m_page->GetUndoList(), nullptr);
    EXPECT_NE(Dump(), "") << "the edit itself ran";
    EXPECT_EQ(m_page->GetNestingDepth(), 0);
}

TEST_F(TransactionTest, EachObjectSavesItsStateOncePerTransaction) {
    TestBox* box = AddBoxEdit(0);
    Edit(0x100, kMove, [&] {
        for (int i = 0; i < 5; ++i)
            box->SaveUndo(0);
    });
    int items = 0;
    for (CUndoItem* item = m_page->GetUndoList()->m_pItems; item != nullptr; item = item->m_pNext)
        ++items;
    EXPECT_EQ(items, 1);
}

TEST_F(TransactionTest, UndoingADeletionPutsTheObjectBackInItsPlace) {
    AddBoxEdit(0);
    TestBox* middle = AddBoxEdit(20);
    AddBoxEdit(40);
    std::string before = Dump();
    Edit(0x100, kDelete, [&] { middle->Clear(); });
    std::string after = Dump();
    EXPECT_EQ(after.find("box 20"), std::string::npos);
    m_page->Undo();
    EXPECT_EQ(Dump(), before);
    m_page->Redo();
    EXPECT_EQ(Dump(), after);
    // Dropping the step frees the object (the sanitizers watch).
    m_page->FreeTransactions(0);
}

TEST_F(TransactionTest, UndoThenRedoKeepsTheModificationDate) {
    CTime start = CTime::FromMacSeconds(1000);
    m_page->SetModDateForLibrary(start);
    AddBoxEdit(0);
    CTime edited = m_page->GetModDateForLibrary();
    m_page->Undo();
    EXPECT_EQ(m_page->GetModDateForLibrary(), start);
    m_page->Redo();
    EXPECT_EQ(m_page->GetModDateForLibrary(), edited);
}

TEST_F(TransactionTest, AnAbortRevertsOnceAtTheOutermostLevelAndReports) {
    struct Case {
        const char* name;
        std::function<CException*()> make;
        std::u16string text; // empty: nothing shown
    };
    const Case cases[] = {
        {"memory", [] { return static_cast<CException*>(&_simpleMemoryException); },
         u"There is not enough memory to complete the operation."},
        {"unknown", [] { return new CException(TRUE); },
         u"Could not complete operation because of an unknown error."},
        {"null", [] { return static_cast<CException*>(nullptr); }, u""},
    };
    TestBox* kept = AddBoxEdit(0);
    std::string before = Dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::ui::ClearAlerts();
        int rethrown = 0;
        bool forcedDuringRevert = false;
        TransactionBlock outer(m_page);
        try {
            outer.BeginTransaction(0x100, TransactionDescriptor(kDelete));
            kept->SaveUndo(0);
            kept->SetSelected(true);
            AddBox(m_frame, SRECT{100, 110, 0, 10});
            TransactionBlock middle(m_page);
            try {
                middle.BeginTransaction(0x100, TransactionDescriptor(kDelete));
                TransactionBlock inner(m_page);
                try {
                    inner.BeginTransaction(0x100, TransactionDescriptor(kDelete));
                    throw c.make();
                } catch (CException* e) {
                    ++rethrown;
                    TransactionBlock::GetCurrentTransBlock()->AbortTransaction(e);
                }
                inner.EndTransaction();
            } catch (CException* e) {
                ++rethrown;
                TransactionBlock::GetCurrentTransBlock()->AbortTransaction(e);
            }
            middle.EndTransaction();
        } catch (CException* e) {
            forcedDuringRevert = forceMemSuccess != 0;
            ++rethrown;
            TransactionBlock::GetCurrentTransBlock()->AbortTransaction(e);
            if (e != nullptr)
                e->Delete();
        }
        outer.EndTransaction();
        EXPECT_EQ(rethrown, 3);
        EXPECT_FALSE(forcedDuringRevert);
        EXPECT_FALSE(forceMemSuccess);
        EXPECT_EQ(m_page->GetNestingDepth(), 0);
        EXPECT_EQ(Dump(), before) << "the partial edit is gone";
        EXPECT_EQ(Count(m_page->GetUndoList()), 1);
        if (c.text.empty()) {
            EXPECT_TRUE(plat::ui::Alerts().empty());
        } else {
            ASSERT_EQ(plat::ui::Alerts().size(), 1u);
            EXPECT_EQ(plat::ui::Alerts()[0].text.substr(0, c.text.size()), c.text);
        }
    }
}

TEST_F(TransactionTest, DocumentLevelVetoesShowTheirTextUnlessFalse) {
    m_doc->m_kind = 1;
    for (const char16_t* text : {u"Screens cannot do that.", u"false"}) {
        plat::ui::ClearAlerts();
        Edit(0x100, kDelete, [&] {
            AddBox(m_frame, SRECT{0, 10, 0, 10});
            throw new CScreenTemplateVetoException(CString(text));
        });
        EXPECT_EQ(Dump(), "");
        if (std::u16string(text) == u"false") {
            EXPECT_TRUE(plat::ui::Alerts().empty());
        } else {
            ASSERT_EQ(plat::ui::Alerts().size(), 1u);
            EXPECT_EQ(plat::ui::Alerts()[0].text, text);
        }
    }
    EXPECT_EQ(m_doc->GetCurrentUndo(), nullptr);
}

TEST_F(TransactionTest, DocumentLevelKeepsOneHistoryForAllPages) {
    m_doc->m_kind = 1;
    CDocumentPage* second = NewScene();
    second->AddRef();
    CPicFrame* secondFrame = second->DefaultLayer();
    AddBoxEdit(0);
    int nestedId = 0;
    int outerId = Edit(0x100, kDelete, [&] {
        AddBox(m_frame, SRECT{20, 30, 0, 10});
        nestedId = Edit(0x100, kMove);
    });
    EXPECT_EQ(nestedId, outerId) << "a nested begin answers the step being recorded";
    Edit(
        0x100, kDelete,
        [&] {
            AddBox(secondFrame, SRECT{0, 10, 0, 10});
        },
        second);
    EXPECT_EQ(Count(m_doc->GetCurrentUndo()), 3);
    EXPECT_EQ(m_page->GetUndoList(), nullptr);
    EXPECT_EQ(second->GetUndoList(), nullptr);

    // Undo on any page takes the document's newest step, whichever page it changed.
    m_page->Undo();
    EXPECT_EQ(secondFrame->GetFirstChild(), nullptr);
    m_page->Undo();
    EXPECT_EQ(Count(m_doc->GetCurrentRedo()), 2);
    m_page->Redo();
    m_page->Redo();
    EXPECT_NE(secondFrame->GetFirstChild(), nullptr);
    EXPECT_EQ(Count(m_doc->GetCurrentUndo()), 3);
    second->Release();
}

TEST_F(TransactionTest, ABeginOnAnotherPageSuspendsTheOpenOneAndResumesIt) {
    m_doc->m_kind = 1;
    CDocumentPage* second = NewScene();
    second->AddRef();
    TransactionBlock outer(m_page);
    outer.BeginTransaction(0x100, TransactionDescriptor(kDelete));
    AddBox(m_frame, SRECT{0, 10, 0, 10});
    Edit(
        0x100, kMove,
        [&] {
            AddBox(second->DefaultLayer(), SRECT{0, 10, 0, 10});
        },
        second);
    EXPECT_EQ(second->GetSuspendedPage(), nullptr) << "resumed by the end";
    ASSERT_NE(CUndoTransaction::theUndo, nullptr);
    EXPECT_EQ(CUndoTransaction::theUndo->m_pPage, m_page) << "the first page records again";
    outer.EndTransaction();
    CUndoTransaction* newest = m_doc->GetCurrentUndo();
    ASSERT_EQ(Count(newest), 3);
    EXPECT_EQ(newest->m_pOlder->m_descriptor.GetEditType(), 267);
    EXPECT_EQ(newest->m_pOlder->m_pOlder->m_descriptor.GetEditType(), 267);
    second->Release();
}

TEST_F(TransactionTest, UndoRestoresTheViewsTimelineState) {
    CZadozuView view(m_doc.get());
    view.m_pPage = m_page->GetTimeline();
    m_app->SetActiveZadozuView(&view);
    view.SetActiveFrame(0, 0, true);
    view.SetTimelineHasFocus(1, 1);
    CPicLayer* layer = m_page->GetTimeline()->GetCurrentLayer();
    CFrameSelection selection(layer, 0, 1);
    view.SetSelection(selection);
    AddBoxEdit(0);
    view.SetActiveFrame(7, 0, true);
    view.SetTimelineHasFocus(0, 1);
    view.ResetSelectionList();
    m_page->Undo();
    EXPECT_EQ(view.ActiveFrame(), 0);
    EXPECT_EQ(view.TimelineHasFocus(), 1);
    EXPECT_EQ(view.GetFrameSelections().GetCount(), 1);
    m_app->SetActiveZadozuView(nullptr);
}

TEST_F(TransactionTest, RepeatRunsTheNewestRepeatableScriptAsANewStep) {
    JSInterp::GetExecutedScripts().clear();
    m_page->Repeat();
    EXPECT_TRUE(JSInterp::GetExecutedScripts().empty()) << "nothing to repeat";
    Edit(0x100, 26, [&] { AddBox(m_frame, SRECT{0, 10, 0, 10}); });
    m_page->Repeat();
    ASSERT_EQ(JSInterp::GetExecutedScripts().size(), 1u);
    EXPECT_EQ(JSInterp::GetExecutedScripts()[0], u"ox.getDocumentDOM().group();");

    // A script that fails is abandoned and reported as not run.
    JSInterp::FailNextCall(new CException(TRUE));
    plat::ui::ClearAlerts();
    EXPECT_EQ(TransactionDescriptor(26).Execute(m_page), 0);
    EXPECT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_EQ(TransactionDescriptor(26).Execute(nullptr), 0);
    EXPECT_EQ(TransactionDescriptor(kPhantom).Execute(m_page), 0) << "no script";
}

TEST_F(TransactionTest, StepsApplyTheirItemsNewestFirstAndCarryTheMediaMark) {
    int applied = 0;
    Edit(0x100, kDelete, [&] {
        CUndoTransaction::theUndo->AddItem(new CountingItem(&applied));
        CUndoTransaction::theUndo->m_holdsMedia = 1;
    });
    m_page->Undo();
    EXPECT_EQ(applied, 1);
    ASSERT_NE(m_page->GetRedoList(), nullptr);
    EXPECT_EQ(m_page->GetRedoList()->m_holdsMedia, 1);
}

TEST_F(TransactionTest, HistoryRowsAreUpdatedInPlace) {
    TransactionDescriptorArray undo;
    TransactionDescriptorArray redo;
    int out = 7;
    EXPECT_EQ(m_page->GetUndoDescriptors(undo, redo, out), 0);
    EXPECT_EQ(out, 0);
    TestBox* box = AddBoxEdit(0);
    Edit(0x100, kPhantom, [&] { box->SaveUndo(0); });
    Edit(0x100, kMove, [&] { box->SaveUndo(0); });
    EXPECT_EQ(m_page->GetUndoDescriptors(undo, redo, out), 1);
    ASSERT_EQ(undo.GetSize(), 2) << "phantom steps are not shown";
    EXPECT_EQ(undo[1].GetEditType(), kMove);
    for (int i = 0; i < undo.GetSize(); ++i)
        undo[i].SetRedrawState(TransactionDescriptor::kDrawn);
    EXPECT_EQ(m_page->GetUndoDescriptors(undo, redo, out), 0) << "nothing changed";

    m_page->Undo();
    EXPECT_EQ(m_page->GetUndoDescriptors(undo, redo, out), 1);
    ASSERT_EQ(undo.GetSize(), 1);
    EXPECT_EQ(undo[0].GetRedrawState(), TransactionDescriptor::kRedraw) << "the new last row is drawn again";
    ASSERT_EQ(redo.GetSize(), 1);
    EXPECT_EQ(redo[0].GetEditType(), kMove);
}

} // namespace

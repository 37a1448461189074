#include "../RecordingOXLHandler.h"
#include "DocumentFixture.h"
#include "app/application/CZadozuApp.h"
#include "app/stage/CStagePlayer.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stageview/CZadozuView.h"
#include "framework/objects/CObserverLink.h"
#include "model/document/CZadozuDoc.h"
#include "model/media/CMediaElem.h"
#include "model/objects/CDocumentPage.h"
#include "model/objects/CPicLayer.h"
#include "model/objects/CPicObj.h"
#include "model/objects/CPicPage.h"
#include "model/objects/CPicShape.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"
#include "model/symbols/CPicQSObj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>* gLog = nullptr;

// An object with a fixed rectangle, a fixed next change, and a log of what happens to it.
class Probe : public CPicObj {
public:
    explicit Probe(std::string name, SRECT rect = SRECT{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect},
                   int nextChange = 16000)
        : m_name(std::move(name)), m_rect(rect), m_nextChange(nextChange) {}

    void GetBounds(CPicBounds* bounds, int excludeCenter, int second) override {
        bounds->Add(&m_rect, bounds->windowFirst, bounds->windowLast);
        CPicObj::GetBounds(bounds, excludeCenter, second);
    }
    void GetRawBounds(CPicBounds* bounds) override {
        bounds->Add(&m_rect, bounds->windowFirst, bounds->windowLast);
        CPicObj::GetRawBounds(bounds);
    }
    int NextChange(int frame) override {
        const int own = m_nextChange;
        const int children = CPicObj::NextChange(frame);
        return own < children ? own : children;
    }
    void Clear() override {
        if (gLog)
            gLog->push_back("clear " + m_name);
        CPicObj::Clear();
    }
    void Invalidate(int kind) override {
        if (gLog && kind == kInvalChild)
            gLog->push_back("child-invalidated " + m_name);
        CPicObj::Invalidate(kind);
    }
    void Resolve() override {
        if (gLog && (m_flags & kNeedsResolve))
            gLog->push_back("resolve " + m_name);
        CPicObj::Resolve();
    }

    std::string m_name;
    SRECT m_rect;
    int m_nextChange;
};

std::vector<std::string> ChildNames(CPicObj* parent) {
    std::vector<std::string> names;
    for (CPicObj* child = parent->GetFirstChild(); child; child = child->GetNext())
        names.push_back(static_cast<Probe*>(child)->m_name);
    return names;
}

class CPicObjTreeTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &m_log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> m_log;
};

TEST_F(CPicObjTreeTest, AddChildModesLinkAsAsked) {
    Probe root("root");
    auto* b = new Probe("b");
    root.AddChild(b, CPicObj::kAddTop);
    auto* c = new Probe("c");
    root.AddChild(c, CPicObj::kAddBottom);
    auto* a = new Probe("a");
    root.AddChild(a, CPicObj::kAddAbove, b);
    auto* d = new Probe("d");
    root.AddChild(d, CPicObj::kAddBelow, c);
    auto* bc = new Probe("bc");
    root.AddChild(bc, CPicObj::kAddBelow, b);
    EXPECT_EQ(ChildNames(&root), (std::vector<std::string>{"a", "b", "bc", "c", "d"}));
    EXPECT_EQ(root.GetFirstChild(), a);
    EXPECT_EQ(root.GetLastChild(), d);
    EXPECT_EQ(a->GetPrev(), nullptr);
    EXPECT_EQ(d->GetNext(), nullptr);
    for (CPicObj* child = root.GetFirstChild(); child; child = child->GetNext()) {
        EXPECT_EQ(child->GetParent(), &root);
        if (child->GetNext()) {
            EXPECT_EQ(child->GetNext()->GetPrev(), child);
        }
    }
}

TEST_F(CPicObjTreeTest, OrphanUnlinksAndDestructionDeletesChildren) {
    Probe root("root");
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    auto* c = new Probe("c");
    root.AddChild(c, CPicObj::kAddTop);
    root.AddChild(b, CPicObj::kAddTop);
    root.AddChild(a, CPicObj::kAddTop);
    EXPECT_EQ(b->Orphan(), b);
    EXPECT_EQ(ChildNames(&root), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(b->GetPrev(), nullptr);
    EXPECT_EQ(b->GetNext(), nullptr);
    EXPECT_EQ(b->Orphan(), nullptr) << "an orphan has nothing to leave";
    delete b;
    a->Orphan();
    c->Orphan();
    EXPECT_EQ(root.GetFirstChild(), nullptr);
    EXPECT_EQ(root.GetLastChild(), nullptr);
    delete a;
    delete c;
    auto* grandchild = new Probe("g");
    auto* child = new Probe("child");
    child->AddChild(grandchild, CPicObj::kAddTop);
    root.AddChild(child, CPicObj::kAddTop);
    delete child; // the sanitizers see that the grandchild goes with it
    EXPECT_EQ(root.GetFirstChild(), nullptr);
}

TEST_F(CPicObjTreeTest, DestructionDetachesEveryObserverLink) {
    CObserverLink first, second;
    {
        Probe obj("o");
        first.Set(&obj);
        second.Set(&obj);
        EXPECT_EQ(first.GetObserved(), &obj);
    }
    EXPECT_EQ(first.GetObserved(), nullptr);
    EXPECT_EQ(second.GetObserved(), nullptr);
}

TEST_F(CPicObjTreeTest, ClearOfAGroupClearsChildrenTopToBottomFirst) {
    Probe root("root");
    auto* group = new Probe("group");
    root.AddChild(group, CPicObj::kAddTop);
    group->AddChild(new Probe("bottom"), CPicObj::kAddTop);
    group->AddChild(new Probe("top"), CPicObj::kAddTop);
    group->Clear(); // without a document, cleared objects are deleted at once
    std::vector<std::string> clears;
    for (const std::string& line : m_log)
        if (line.rfind("clear ", 0) == 0)
            clears.push_back(line);
    EXPECT_EQ(clears, (std::vector<std::string>{"clear group", "clear top", "clear bottom"}));
    EXPECT_EQ(root.GetFirstChild(), nullptr);
}

TEST_F(CPicObjTreeTest, ClearingInsideATransactionLosesNothing) {
    Probe root("root");
    auto* obj = new Probe("o");
    root.AddChild(obj, CPicObj::kAddTop);
    CUndoTransaction step;
    CUndoTransaction::theUndo = &step;
    {
        TransactionBlock block(nullptr);
        EXPECT_EQ(block.BeginTransaction(0x100, TransactionDescriptor(1)), -1) << "no page, no transaction";
        EXPECT_EQ(TransactionBlock::GetCurrentTransBlock(), &block);
        obj->Clear(); // the sanitizers see that it is not leaked
        block.EndTransaction();
    }
    CUndoTransaction::theUndo = nullptr;
    EXPECT_EQ(root.GetFirstChild(), nullptr);
    EXPECT_EQ(TransactionBlock::GetCurrentTransBlock(), nullptr);
}

TEST_F(CPicObjTreeTest, ClearNotifiesObservingViews) {
    CZadozuView view;
    CObserverLink link;
    link.Init(&view, 0);
    auto* obj = new Probe("o");
    link.Set(obj);
    obj->Clear();
    EXPECT_EQ(view.m_clearedObjects.size(), 1u);
    EXPECT_EQ(link.GetObserved(), nullptr);
}

TEST_F(CPicObjTreeTest, LockedObjectsCannotBeSelectedAndLockingDeselects) {
    Probe obj("o");
    obj.Lock(1, 0);
    EXPECT_TRUE(obj.IsLocked());
    EXPECT_TRUE(obj.IsBackground() == false);
    obj.Select(true);
    EXPECT_FALSE(obj.IsSelected());
    obj.Lock(0, 0);
    obj.Select(true);
    EXPECT_TRUE(obj.IsSelected());
    obj.Lock(1, 1);
    EXPECT_FALSE(obj.IsSelected());
    EXPECT_TRUE(obj.IsBackground());
    obj.SetFloater(1);
    EXPECT_TRUE(obj.IsFloater());
    EXPECT_TRUE(obj.stageIsFloater());
}

TEST_F(CPicObjTreeTest, SelectingMakesTheOwnerLayerCurrent) {
    CPicPage page;
    CPicLayer* first = page.AddLayer(1, 0);
    CPicLayer* second = page.AddLayer(1, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CPicLayer* target = first->IsCurrent() ? second : first;
    CPicObj* frame = target->GetFirstChild();
    ASSERT_NE(frame, nullptr);
    auto* obj = new Probe("o");
    frame->AddChild(obj, CPicObj::kAddTop);
    EXPECT_EQ(obj->OwnerLayer(), target);
    obj->Select(true);
    EXPECT_TRUE(target->IsCurrent());
}

TEST_F(CPicObjTreeTest, AnUnsetCentreFollowsTheBounds) {
    Probe obj("o", SRECT{0, 100, 0, 40});
    SPOINT c;
    obj.GetCenter(&c);
    EXPECT_EQ(c.x, 50);
    EXPECT_EQ(c.y, 20);
    obj.GetXformCenter(&c);
    EXPECT_EQ(c.x, 50);
    MATRIX move;
    MatrixTranslate(10, 10, &move);
    obj.Transform(&move, 0);
    EXPECT_FALSE(obj.IsCenterSet()) << "an unset centre stays unset";

    SPOINT set{30, 30};
    obj.SetCenter(&set);
    obj.Transform(&move, 0);
    EXPECT_EQ(obj.GetStoredCenter().x, 40);
    obj.SetCenter(nullptr);
    EXPECT_FALSE(obj.IsCenterSet());
}

TEST_F(CPicObjTreeTest, NextChangeAndFrameEqual) {
    Probe leaf("leaf");
    EXPECT_EQ(leaf.NextChange(0), 16000);
    EXPECT_TRUE(leaf.FrameEqual(0, 15999));
    EXPECT_TRUE(leaf.FrameEqual(15000, 3));

    Probe root("root");
    root.AddChild(new Probe("late", SRECT{0, 1, 0, 1}, 40), CPicObj::kAddTop);
    root.AddChild(new Probe("soon", SRECT{0, 1, 0, 1}, 12), CPicObj::kAddTop);
    EXPECT_EQ(root.NextChange(10), 12);
    EXPECT_TRUE(root.FrameEqual(10, 11));
    EXPECT_FALSE(root.FrameEqual(10, 12));
}

TEST_F(CPicObjTreeTest, InvalidationIsIdempotentPerCycleAndResolveReachesDeepObjects) {
    Probe root("root");
    auto* parent = new Probe("parent");
    root.AddChild(parent, CPicObj::kAddTop);
    auto* obj = new Probe("obj", SRECT{0, 100, 0, 100});
    parent->AddChild(obj, CPicObj::kAddTop);
    CPicUpdate drain;
    root.CalcUpdate(&drain);
    m_log.clear();

    obj->Invalidate(CPicObj::kInvalSelf);
    const CPicUpdate first = obj->GetUpdate();
    obj->Invalidate(CPicObj::kInvalSelf);
    EXPECT_EQ(obj->GetUpdate().rect.right, first.rect.right);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "child-invalidated parent"), 1);

    root.Resolve();
    EXPECT_EQ(m_log.back(), "resolve obj");
    EXPECT_EQ(obj->GetFlags() & CPicObj::kNeedsResolve, 0u);

    CPicUpdate update;
    root.CalcUpdate(&update);
    EXPECT_EQ(update.firstFrame, 0);
    EXPECT_EQ(update.lastFrame, 16000);
    EXPECT_LE(update.rect.left, -6) << "the extents grow by 6 twips";
    EXPECT_GE(update.rect.right, 106);
    EXPECT_TRUE(obj->GetUpdate().IsEmpty());
    EXPECT_EQ(obj->GetFlags() & (CPicObj::kExtentsRecorded | CPicObj::kUpdatePending), 0u);
}

TEST_F(CPicObjTreeTest, CalcUpdateTellsViewsThatAskForIt) {
    Probe root("root");
    auto* obj = new Probe("obj", SRECT{0, 20, 0, 20});
    root.AddChild(obj, CPicObj::kAddTop);
    CZadozuView asking, silent;
    CObserverLink wants, ignores;
    wants.Init(&asking, 1);
    ignores.Init(&silent, 0);
    wants.Set(obj);
    ignores.Set(obj);
    obj->Invalidate(CPicObj::kInvalSelf);
    root.CalcUpdate(nullptr);
    EXPECT_EQ(asking.m_invalidatedObjects.size(), 1u);
    EXPECT_TRUE(silent.m_invalidatedObjects.empty());
}

TEST_F(CPicObjTreeTest, InvalidateFlagMergesChangeFlags) {
    Probe root("root");
    auto* obj = new Probe("obj");
    root.AddChild(obj, CPicObj::kAddTop);
    obj->InvalidateFlag(0x4);
    obj->InvalidateFlag(0x1);
    EXPECT_EQ(obj->GetUpdate().changeFlags, 0x5);
    CPicUpdate outer;
    root.CalcUpdate(&outer);
    EXPECT_EQ(outer.changeFlags, 0x5);
}

TEST_F(CPicObjTreeTest, MultiObjectsAndInspectorDefaults) {
    CPicShape group;
    EXPECT_FALSE(group.GetMultiPicObj()) << "kind 0";
    group.SetDrawingObjectKind(1);
    auto* floater = new CPicShape;
    floater->SetFloater(1);
    group.AddChild(floater, CPicObj::kAddTop);
    EXPECT_TRUE(group.GetMultiPicObj());

    Probe obj("o");
    EXPECT_EQ(obj.GetPIID(), 22);
    EXPECT_EQ(obj.GetPIObjectDescription(nullptr), CString("ObjDesc"));
    EXPECT_EQ(obj.GetPIInstanceName(), CString("InstName"));
    EXPECT_EQ(obj.CanHaveInstanceName(), 0);
    CString name("x");
    obj.SetPIInstanceName(name);
    EXPECT_EQ(obj.GetPIInstanceName(), CString("InstName"));
    EXPECT_EQ(obj.PIGetRect().xmin, kEmptyRect);
    EXPECT_EQ(obj.GetContextPopupCode(), 16);
    EXPECT_EQ(obj.GetInstanceIconID(), 671);
    EXPECT_EQ(obj.BreakApartTest(), 0);
}

TEST_F(CPicObjTreeTest, ScriptImplementedObjectsKeepTheirChildrenToThemselves) {
    auto* qs = new CPicQSObj;
    Probe root("root");
    root.AddChild(qs, CPicObj::kAddTop);
    auto* inner = new Probe("inner", SRECT{0, 500, 0, 500});
    qs->AddChild(inner, CPicObj::kAddTop);
    SRECT extents;
    qs->GetExtents(&extents);
    EXPECT_TRUE(RectIsEmpty(&extents)) << "bounds do not descend";

    MATRIX m;
    MatrixIdentity(&m);
    m.a = 0x20000;
    qs->SetMatrix(&m);
    RecordingOXLHandler handler;
    qs->WriteOXLMatrix(&handler);
    EXPECT_EQ(handler.lines.at(1), "addMatrix 2 0 0 1 0 0");
    qs->ReadOXLMatrix(egrt::COXMatrix{3, 0, 0, 3, 0, 0});
    EXPECT_EQ(qs->GetQSMatrix().a, 3 << 16);

    TVectorOfPicObj list;
    CPicQSObj::AddCPicQSObjToVector(qs, list);
    CPicQSObj::AddCPicQSObjToVector(inner, list);
    EXPECT_EQ(list.size(), 1u);

    qs->Clear();
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "clear inner"), 0) << "clearing does not descend";
}

TEST_F(CPicObjTreeTest, TreeWalksAndTheSnapTransform) {
    Probe root("root", SRECT{100, 300, 50, 150});
    auto* top = new Probe("top");
    auto* bottom = new Probe("bottom");
    root.AddChild(bottom, CPicObj::kAddTop);
    root.AddChild(top, CPicObj::kAddTop);
    TVectorOfPicObj all;
    EXPECT_TRUE(root.GetObjectsInTree(all));
    EXPECT_EQ(all, (TVectorOfPicObj{std::initializer_list<CPicObj*>{&root, bottom, top}}));

    CPicBounds source;
    SRECT r{0, 20, 0, 10};
    source.Add(&r);
    MATRIX m;
    int mode = 0;
    SPOINT pt{0, 0};
    root.GetSnapTransform(false, &pt, &mode, &source, &m);
    mode = 2;
    root.GetSnapTransform(true, &pt, &mode, &source, &m);
    EXPECT_EQ(mode, 0);
    SPOINT corner{20, 10}, mapped;
    MatrixTransformPoint(&m, &corner, &mapped);
    EXPECT_EQ(mapped.x, 120) << "the same size at the frame's top-left corner";
    EXPECT_EQ(mapped.y, 60);
}

TEST_F(CPicObjTreeTest, VectorOfObjectsKeepsEachOnce) {
    Probe a("a"), b("b");
    TVectorOfPicObj list;
    list.Add(&a);
    list.Add(&a);
    list.Add(nullptr);
    list.AddFast(&b);
    list.AddFast(&b);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(list.Remove(&b));
    EXPECT_TRUE(list.Contains(&b));
    EXPECT_TRUE(list.Remove(&b));
    EXPECT_FALSE(list.Remove(&b));
}

// A stage player that logs what the document's manager hands it.
class LoggingPlayer : public CStagePlayer {
public:
    void CacheChangedObjects(CPicObj*) override { log.push_back("cached"); }
    void DeleteObject(CPicObj*) override { log.push_back("deleted"); }
    void RemoveChild(CPicObj*, CPicObj*) override { log.push_back("removed"); }
    void CacheObjectAdded(CPicObj*) override { log.push_back("added"); }
    void SelectObject(CPicObj*, bool selected) override {
        log.push_back(selected ? "selected" : "deselected");
    }
    std::vector<std::string> log;
};

class CPicObjDocumentTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        m_page = new CDocumentPage;
        m_page->Create(m_doc.get(), 0);
        m_doc->AddPage(m_page, nullptr);
        m_doc->GetStagePlayerManager()->SetPlayer(&m_player);
    }
    void TearDown() override {
        m_doc->GetStagePlayerManager()->SetPlayer(nullptr);
        DocumentFixture::TearDown();
    }
    // A probe on the scene's first keyframe, with the update pass done.
    Probe* AddProbe(const char* name) {
        CPicPage* timeline = m_page->GetTimeline();
        CPicObj* layer = timeline ? timeline->GetFirstChild() : nullptr;
        CPicObj* frame = layer ? layer->GetFirstChild() : nullptr;
        if (!frame)
            return nullptr;
        auto* obj = new Probe(name, SRECT{0, 10, 0, 10});
        frame->AddChild(obj, CPicObj::kAddTop);
        CPicUpdate drain;
        timeline->CalcUpdate(&drain);
        return obj;
    }

    CDocumentPage* m_page = nullptr;
    LoggingPlayer m_player;
};

TEST_F(CPicObjDocumentTest, ADeletedObjectIsKeptByItsDocument) {
    Probe* obj = AddProbe("o");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->OwnerDoc(), m_doc.get());
    obj->Clear();
    EXPECT_EQ(obj->GetParent(), nullptr);
    EXPECT_TRUE(m_doc->m_deletedObjects.Contains(obj));
    m_doc->ReleaseDeletedObjects();
    EXPECT_TRUE(m_doc->m_deletedObjects.empty());
}

TEST_F(CPicObjDocumentTest, TheStagePlayerHearsOfChangesSelectionAndDeletion) {
    Probe* obj = AddProbe("o");
    ASSERT_NE(obj, nullptr);
    m_player.log.clear();
    obj->Invalidate(CPicObj::kInvalSelf);
    EXPECT_EQ(m_player.log, (std::vector<std::string>{"cached"}));
    m_player.log.clear();
    obj->Select(true);
    EXPECT_EQ(m_player.log, (std::vector<std::string>{"selected"})) << "selecting does not cache the object";
    m_player.log.clear();
    obj->Lock(1, 0);
    EXPECT_EQ(m_player.log, (std::vector<std::string>{"deselected"}));
    m_player.log.clear();
    Probe* other = AddProbe("other");
    obj->Orphan();
    EXPECT_EQ(m_player.log.back(), "removed");
    delete obj;
    delete other;
    EXPECT_EQ(m_player.log.back(), "deleted");
}

TEST_F(CPicObjDocumentTest, AdditionsAreReportedOnceTheRendererHasVisited) {
    Probe* parent = AddProbe("parent");
    ASSERT_NE(parent, nullptr);
    m_player.log.clear();
    parent->AddChild(new Probe("early"), CPicObj::kAddTop);
    EXPECT_TRUE(std::find(m_player.log.begin(), m_player.log.end(), "added") == m_player.log.end());
    EXPECT_NE(parent->stageFirstChild(), nullptr);
    parent->AddChild(new Probe("late"), CPicObj::kAddTop);
    EXPECT_TRUE(std::find(m_player.log.begin(), m_player.log.end(), "added") != m_player.log.end());
}

TEST_F(CPicObjDocumentTest, TheMediaOfBitmapFillsAreSelectedOnce) {
    Probe* holder = AddProbe("holder");
    ASSERT_NE(holder, nullptr);
    CMediaElem bitmap(7), other(8);
    auto* shape = new CPicShape;
    SHAPE_FILL fill;
    fill.fillKind = 0x40;
    fill.media = &bitmap;
    ShapeFindFill(shape->GetShape(), fill);
    fill.media = &other;
    ShapeFindFill(shape->GetShape(), fill);
    holder->AddChild(shape, CPicObj::kAddTop);
    EXPECT_EQ(shape->FindInLibrary(), &bitmap);
    other.Select(1);
    std::vector<CLibraryItem*> items;
    holder->SelectLibraryItemsUsedInTree(&items, nullptr, 0);
    holder->SelectLibraryItemsUsedInTree(&items, nullptr, 0);
    EXPECT_EQ(items, (std::vector<CLibraryItem*>{&bitmap}));
    EXPECT_TRUE(bitmap.IsSelected());
    shape->Orphan();
    delete shape;
}

TEST_F(CPicObjDocumentTest, UpdateTrackingOffRecordsNoExtents) {
    Probe* obj = AddProbe("o");
    ASSERT_NE(obj, nullptr);
    m_doc->m_bUpdatesAllowed = false;
    obj->Invalidate(CPicObj::kInvalSelf);
    EXPECT_TRUE(obj->GetUpdate().IsEmpty());
    EXPECT_TRUE(obj->GetUpdate().empty);
}

} // namespace

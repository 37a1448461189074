#include "TimelineFixture.h"

namespace {

class PageTest : public TimelineFixture {};

bool SameColor(SRGB a, SRGB b) { return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha; }

} // namespace

TEST_F(PageTest, ANewPageHasOneFrameAndNoLayers) {
    CPicPage page;
    EXPECT_EQ(page.GetNumFrames(), 1);
    EXPECT_EQ(page.GetNumLayers(), 0);
    EXPECT_EQ(page.GetCurrentLayer(), nullptr);
    CPicFrame dummy;
    CPicFrame* found = &dummy;
    EXPECT_EQ(page.FrameFromLabel(CString(u"x"), &found), -1);
    EXPECT_EQ(found, nullptr);
}

TEST_F(PageTest, CurrentFrameStaysInsideTheTimeline) {
    CPicPage page;
    AddLayerWithSpans(page, {4, 6});
    page.SetCurrentFrame(-5);
    EXPECT_EQ(page.GetCurrentFrame(), 0);
    page.SetCurrentFrame(99);
    EXPECT_EQ(page.GetCurrentFrame(), 9);
    page.SetCurrentFrame(3);
    EXPECT_EQ(page.GetCurrentFrame(), 3);
}

TEST_F(PageTest, NewLayersTakeNamesNumbersAndColours) {
    CPicPage page;
    CPicLayer* first = page.AddLayer(1, 1);
    page.AddLayer(1, 0);
    CPicLayer* third = page.AddLayer(1, 0);
    EXPECT_TRUE(first->GetName() == u"Layer 1");
    EXPECT_TRUE(third->GetName() == u"Layer 3");
    EXPECT_TRUE(first->IsAutoNamed());
    EXPECT_EQ(page.GetCurrentLayer(), first);
    EXPECT_TRUE(SameColor(third->GetLayerColor(), gLayerColor[4]));
    EXPECT_TRUE(SameColor(gLayerColor[4], SRGB{0xFF, 0x80, 0x0A, 0xFF}));
    EXPECT_EQ(page.GetLayerIndex(third), 2);
    EXPECT_EQ(page.GetLayerFromIndex(3), nullptr);
    EXPECT_EQ(page.GetLayerFromIndex(-1), nullptr);

    // A name already taken is skipped.
    third->SetName(CString(u"layer 4"), 0);
    EXPECT_TRUE(page.AddLayer(1, 0)->GetName() == u"Layer 5");

    CPicLayer* folder = page.AddFolder();
    EXPECT_TRUE(folder->GetName() == u"Folder 1");
    EXPECT_TRUE(folder->IsFolder());
    EXPECT_EQ(page.GetCurrentLayer(), folder);
}

TEST_F(PageTest, UniqueLayerNames) {
    CPicPage page;
    for (const char16_t* name : {u"Layer 1 copy", u"Layer 1 copy 2", u"Layer 12"})
        page.AddLayer(1, 0)->SetName(CString(name), 0);
    struct Case {
        const char16_t* name;
        const char16_t* unique;
    } cases[] = {
        {u"Layer 1 copy 2", u"Layer 1 copy 3"},
        {u"Layer 12", u"Layer 12 copy"},
        {u"Other", u"Other copy"},
    };
    for (const Case& c : cases) {
        CString result;
        page.GenerateUniqueLayerName(CString(c.name), result);
        EXPECT_TRUE(result == c.unique) << reinterpret_cast<const char*>(c.name);
    }
}

TEST_F(PageTest, DeletingTheOnlyLayerLeavesAFreshFirstLayer) {
    CDocumentPage* scene = NewScene();
    CPicPage* page = scene->GetTimeline();
    CPicLayer* only = page->GetLayerFromIndex(0);
    only->SetName(CString(u"Mine"), 0);
    page->AddLayer(1, 0)->Clear();
    CFrameSelectionList list;
    CFrameSelection whole(only);
    list.AddItem(whole);
    EXPECT_EQ(page->DeleteLayers(&list), 1);
    ASSERT_EQ(page->GetNumLayers(), 1);
    EXPECT_TRUE(page->GetLayerFromIndex(0)->GetName() == u"Layer 1");
    EXPECT_EQ(page->GetCurrentLayer(), page->GetLayerFromIndex(0));
    EXPECT_FALSE(list.HasSelection());
    EXPECT_EQ(page->DeleteLayers(nullptr), 0);
}

TEST_F(PageTest, DeletingAFolderTakesItsContents) {
    CPicPage page;
    CPicLayer* keep = page.AddLayer(1, 1);
    CPicLayer* folder = page.AddFolder();
    page.AddLayer(1, 0)->SetParentFolder(folder);
    keep->SetCurrent();
    CFrameSelectionList list;
    CFrameSelection whole(folder);
    list.AddItem(whole);
    page.DeleteLayers(&list);
    ASSERT_EQ(page.GetNumLayers(), 1);
    EXPECT_EQ(page.GetLayerFromIndex(0), keep);
}

TEST_F(PageTest, Scale9GuidesFromBoundsOrADefault) {
    CDocumentPage* symbol = NewScene();
    symbol->SetScale9(1);
    CPicPage* page = symbol->GetTimeline();
    page->InitScale9Guides();
    SRECT rect;
    ASSERT_EQ(page->GetScale9Rect(rect), 1);
    EXPECT_EQ(rect.xmin, -100);
    EXPECT_EQ(rect.xmax, 100);
    EXPECT_EQ(rect.ymin, -100);
    EXPECT_EQ(rect.ymax, 100);

    AddBox(page->GetLayerFromIndex(0)->FirstFrameInTime(), SRECT{0, 400, 0, 200});
    page->InitScale9Guides();
    ASSERT_EQ(page->GetScale9Guides().size(), 4u);
    EXPECT_EQ(page->GetScale9Guides()[0].GetPosition(), 100);
    EXPECT_EQ(page->GetScale9Guides()[1].GetPosition(), 50);
    EXPECT_EQ(page->GetScale9Guides()[2].GetPosition(), 300);
    EXPECT_EQ(page->GetScale9Guides()[3].GetPosition(), 150);

    page->SetClampedScale9Rect(SRECT{101, 299, 51, 149});
    ASSERT_EQ(page->GetClampedScale9Rect(rect), 1);
    EXPECT_EQ(rect.xmin, 101);
    symbol->SetScale9(0);
    EXPECT_EQ(page->GetScale9Rect(rect), 0);
    EXPECT_EQ(rect.xmin, kEmptyRect);
}

TEST_F(PageTest, AHorizontalGuideRedrawsAStripAcrossTheWholeWidth) {
    CDocumentPage* scene = NewScene();
    CPicPage* page = scene->GetTimeline();
    page->CalcUpdate(nullptr);
    page->AddGuide(CGuideLine(0, 240));
    EXPECT_TRUE(page->NeedsGuideRedraw());
    page->CalcUpdateSelf();
    const tagRECT strip = page->GetUpdate().GetBounds();
    EXPECT_EQ(strip.left, INT32_MIN + 1);
    EXPECT_EQ(strip.top, 240);
    EXPECT_EQ(strip.bottom, 241);
    EXPECT_FALSE(page->GetUpdate().IsEmpty());
    EXPECT_FALSE(page->NeedsGuideRedraw());
    EXPECT_FALSE(page->GetGuides()[0].IsDirty());
}

TEST_F(PageTest, RefusedMovesAndGuidesChangeNothing) {
    CPicPage page;
    CPicLayer* folder = page.AddFolder();
    CPicLayer* inner = page.AddLayer(1, 0);
    inner->SetParentFolder(folder);
    EXPECT_EQ(page.MoveLayer(folder, inner, 1, 1, inner), folder);
    EXPECT_EQ(page.GetLayerIndex(folder), 0);
    EXPECT_EQ(folder->GetParentLayer(), nullptr);

    CPicLayer* mask = page.AddLayer(1, 0);
    mask->SetClipper(1, 0);
    const int layers = page.GetNumLayers();
    EXPECT_EQ(page.AddMotionGuide(mask), nullptr);
    EXPECT_EQ(page.GetNumLayers(), layers);

    CPicLayer* plain = page.AddLayer(1, 0);
    CPicLayer* guide = page.AddMotionGuide(plain);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->LayerBelow(), plain);
    EXPECT_EQ(plain->GetGuide(), guide);
    EXPECT_TRUE(guide->GetName() == CString(u"Guide: ") + plain->GetName());
}

TEST_F(PageTest, MovingAFolderBringsItsContents) {
    CPicPage page;
    CPicLayer* top = page.AddLayer(1, 0);
    CPicLayer* folder = page.AddFolder();
    CPicLayer* inner = page.AddLayer(1, 0);
    inner->SetParentFolder(folder);
    CPicLayer* bottom = page.AddLayer(1, 0);
    EXPECT_EQ(page.MoveLayer(folder, nullptr, 0, 0, nullptr), inner);
    EXPECT_EQ(page.GetLayerFromIndex(0), folder);
    EXPECT_EQ(page.GetLayerFromIndex(1), inner);
    EXPECT_EQ(page.GetLayerFromIndex(2), top);
    EXPECT_EQ(page.GetLayerFromIndex(3), bottom);
    EXPECT_EQ(inner->GetParentLayer(), folder);
}

TEST_F(PageTest, MasksClipBoundsAndHits) {
    CDocumentPage* scene = NewScene();
    CPicPage* page = scene->GetTimeline();
    CPicLayer* mask = page->GetLayerFromIndex(0);
    CPicLayer* masked = page->AddLayer(1, 0);
    CPicLayer* guide = page->AddLayer(1, 0);
    AddBox(mask->FirstFrameInTime(), SRECT{0, 100, 0, 100});
    AddBox(masked->FirstFrameInTime(), SRECT{50, 300, 50, 300});
    AddBox(guide->FirstFrameInTime(), SRECT{-900, -800, -900, -800});
    guide->SetGuide(1);
    mask->SetClipper(1, 1);
    ASSERT_EQ(masked->ClippedBy(), mask);

    CPicBounds withStrokes;
    page->GetBounds(&withStrokes, 0, 0);
    EXPECT_EQ(withStrokes.rect.xmin, 0) << "the guide is never counted";
    EXPECT_EQ(withStrokes.rect.xmax, 300);

    CPicBounds geometric;
    geometric.withStrokes = 0;
    page->GetBounds(&geometric, 0, 0);
    EXPECT_EQ(geometric.rect.xmin, 50);
    EXPECT_EQ(geometric.rect.xmax, 100);

    CPicHitTest inside(SPOINT{60, 60}, 0, 0);
    CPicHitTest outsideMask(SPOINT{200, 200}, 0, 0);
    CPicHitTest onGuide(SPOINT{-850, -850}, 0, 0);
    EXPECT_TRUE(page->HitTest(&inside));
    EXPECT_FALSE(page->HitTest(&outsideMask));
    EXPECT_FALSE(page->HitTest(&onGuide));
}

TEST_F(PageTest, FrameLabelsAreFoundByName) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {2, 3});
    CPicFrame* second = CPicLayer::NextFrameInTime(layer->FirstFrameInTime());
    const CString label(u"Intro");
    second->SetLabel(&label, CPicFrame::kLabelName);
    CPicFrame* found = nullptr;
    EXPECT_EQ(page.FrameFromLabel(CString(u"intro"), &found), 3);
    EXPECT_EQ(found, second);
    second->SetLabel(&label, CPicFrame::kLabelComment);
    EXPECT_EQ(page.FrameFromLabel(CString(u"Intro"), &found), -1);
}

TEST_F(PageTest, LayerIteratorsWalkAttachedLayersFromTheTop) {
    CPicPage page;
    CPicLayer* mask = page.AddLayer(1, 0);
    CPicLayer* a = page.AddLayer(1, 0);
    CPicLayer* b = page.AddLayer(1, 0);
    mask->SetClipper(1, 0);
    a->AttachMask(mask);
    b->AttachMask(mask);
    CMaskedLayerIter masked(&page, mask);
    EXPECT_EQ(masked.Next(), a);
    EXPECT_EQ(masked.Next(), b);
    EXPECT_EQ(masked.Next(), nullptr);
    CGuidedLayerIter guided(&page, mask);
    EXPECT_EQ(guided.Next(), nullptr);
}

TEST_F(PageTest, FoldersOpenAndCloseOneOrAll) {
    CPicPage page;
    CPicLayer* outer = page.AddFolder();
    CPicLayer* inner = page.AddFolder();
    CPicLayer* leaf = page.AddLayer(1, 0);
    inner->SetParentFolder(outer);
    leaf->SetParentFolder(inner);
    page.ExpandLayer(leaf, 0, 0);
    EXPECT_FALSE(inner->IsFolderOpen()) << "closing a layer closes its folder";
    EXPECT_TRUE(outer->IsFolderOpen());
    EXPECT_EQ(leaf->GetHeight(), 0);
    EXPECT_EQ(page.GetCurrentLayer(), leaf);
    page.ExpandLayer(nullptr, 0, 1);
    EXPECT_FALSE(outer->IsFolderOpen());
    page.ExpandLayer(outer, 1, 1);
    EXPECT_TRUE(outer->IsFolderOpen());
    EXPECT_TRUE(inner->IsFolderOpen());
    EXPECT_TRUE(leaf->InOpenFolder());
}

TEST_F(PageTest, ShowingMaskingLocksTheMaskAndItsLayers) {
    CPicPage page;
    CPicLayer* mask = page.AddLayer(1, 0);
    CPicLayer* masked = page.AddLayer(1, 0);
    CPicLayer* plain = page.AddLayer(1, 0);
    EXPECT_EQ(page.ShowLayerMasking(plain), 0);
    mask->SetClipper(1, 0);
    masked->AttachMask(mask);
    EXPECT_EQ(page.ShowLayerMasking(masked), 1);
    EXPECT_TRUE(mask->IsLayerLocked());
    EXPECT_TRUE(masked->IsLayerLocked());
    EXPECT_FALSE(plain->IsLayerLocked());
}

TEST_F(PageTest, HideLockAndDuplicateQueriesOverTheSelection) {
    CPicPage page;
    CPicLayer* mask = page.AddLayer(1, 0);
    CPicLayer* masked = page.AddLayer(1, 0);
    CPicLayer* other = page.AddLayer(1, 0);
    EXPECT_FALSE(page.CanHideOthers(nullptr));
    CFrameSelectionList list;
    CFrameSelection whole(masked);
    list.AddItem(whole);
    EXPECT_TRUE(page.CanHideOthers(&list)) << "other layers are shown";
    mask->SetHidden(1, 0);
    other->SetHidden(1, 0);
    EXPECT_FALSE(page.CanHideOthers(&list));
    masked->SetHidden(1, 0);
    EXPECT_TRUE(page.CanHideOthers(&list));
    EXPECT_TRUE(page.CanLockOthers(&list));

    mask->SetClipper(1, 0);
    masked->AttachMask(mask);
    EXPECT_TRUE(page.CanDuplicateLayers(&list));
    CFrameSelection maskSelection(mask);
    list.AddItem(maskSelection);
    list.RemoveByLayer(mask);
    CFrameSelection withFolder(page.AddFolder());
    list.AddItem(withFolder);
    EXPECT_FALSE(page.CanDuplicateLayers(&list)) << "a folder among layers of a mask group";
}

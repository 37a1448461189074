#include "TimelineFixture.h"

#include "app/stage/CStagePlayer.h"
#include "app/stage/CStagePlayerManager.h"
#include "app/stage/StagePlayerFunctor.h"
#include "app/video/CLivePreviewVideoSource.h"
#include "model/objects/CUndoItem.h"
#include "model/objects/CUndoTransaction.h"

#include <map>

IMPLEMENT_SERIAL(TestBox, CPicObj, 1)

namespace {

using SpanList = std::vector<std::pair<int, int>>;

class LayerTest : public TimelineFixture {};

// Remembers what the stage was last told about each object's visibility and mask.
class RecordingPlayer : public CStagePlayer {
public:
    void HideObject(CPicObj* obj, bool hidden) override { m_hidden[obj] = hidden; }
    void MaskObject(CPicObj* mask, CPicObj* obj) override { m_mask[obj] = mask; }

    std::map<CPicObj*, bool> m_hidden;
    std::map<CPicObj*, CPicObj*> m_mask;
};

} // namespace

TEST_F(LayerTest, FindFrameCoversEachFrameOnceAndSkipsZeroLengthKeyframes) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {3, 0, 2});
    CPicFrame* first = layer->FirstFrameInTime();
    CPicFrame* empty = CPicLayer::NextFrameInTime(first);
    CPicFrame* third = CPicLayer::NextFrameInTime(empty);
    struct Case {
        int frame;
        CPicFrame* found;
        int offset;
    } cases[] = {{0, first, 0}, {2, first, 2}, {3, third, 0}, {4, third, 1}, {-2, first, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        int offset = 99;
        EXPECT_EQ(layer->FindFrame(c.frame, &offset), c.found);
        EXPECT_EQ(offset, c.offset);
    }
    int offset = 99;
    EXPECT_EQ(layer->FindFrame(5, &offset), nullptr);
    EXPECT_EQ(offset, 99);
    EXPECT_EQ(layer->GetNumFrames(), 5);
    EXPECT_EQ(layer->NextChange(5), CPicObj::kFrameAfter);
}

TEST_F(LayerTest, LookupsFollowEveryStructuralChange) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {2, 2});
    CPicFrame* second = CPicLayer::NextFrameInTime(layer->FirstFrameInTime());
    EXPECT_EQ(layer->FindFrame(3), second);

    layer->FirstFrameInTime()->SetDuration(5, 0);
    EXPECT_EQ(layer->GetNumFrames(), 7);
    EXPECT_EQ(layer->FindFrame(3), layer->FirstFrameInTime());
    EXPECT_EQ(second->FrameNum(), 5);

    auto* inserted = new CPicFrame;
    layer->AddChild(inserted, CPicObj::kAddTop);
    EXPECT_EQ(layer->FindFrame(7), inserted);
    EXPECT_EQ(page.GetNumFrames(), 8);

    second->Orphan();
    delete second;
    EXPECT_EQ(layer->FindFrame(5), inserted);
    EXPECT_EQ(page.GetNumFrames(), 6);
}

TEST_F(LayerTest, InsertAndRemoveFrames) {
    CPicPage page;
    CPicLayer* tail = AddLayerWithSpans(page, {10, 2});
    tail->InsertFrames(20, 3);
    EXPECT_EQ(Spans(tail), (SpanList{{0, 10}, {10, 13}}));
    tail->InsertFrames(4, 2);
    EXPECT_EQ(Spans(tail), (SpanList{{0, 12}, {12, 13}}));

    CPicLayer* empty = AddLayerWithSpans(page, {});
    empty->InsertFrames(3, 2);
    EXPECT_EQ(Spans(empty), (SpanList{{0, 5}}));

    CPicLayer* cut = AddLayerWithSpans(page, {4, 2, 4});
    cut->RemoveFrames(2, 5);
    EXPECT_EQ(Spans(cut), (SpanList{{0, 2}, {2, 3}}));
    cut->RemoveFrames(0, 100);
    EXPECT_TRUE(Spans(cut).empty());
}

TEST_F(LayerTest, DeleteFramesLeavesBlankKeyframesAndKeepsTheContentAfterTheRange) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {10});
    AddBox(layer->FirstFrameInTime(), SRECT{0, 100, 0, 100});
    layer->DeleteFrames(2, 5, 0);
    ASSERT_EQ(Spans(layer), (SpanList{{0, 2}, {2, 5}, {7, 3}}));
    CPicFrame* first = layer->FirstFrameInTime();
    CPicFrame* blank = CPicLayer::NextFrameInTime(first);
    CPicFrame* last = CPicLayer::NextFrameInTime(blank);
    EXPECT_EQ(first->GetNumObjectsInFrame(), 1);
    EXPECT_TRUE(blank->IsBlankKeyFrame());
    ASSERT_EQ(last->GetNumObjectsInFrame(), 1);
    EXPECT_NE(last->GetFirstChild(), first->GetFirstChild());
    EXPECT_EQ(static_cast<TestBox*>(last->GetFirstChild())->rect.xmax, 100);

    // A range of blank keyframes goes away when asked to remove blanks.
    layer->DeleteFrames(2, 5, 1);
    EXPECT_EQ(Spans(layer), (SpanList{{0, 2}, {2, 3}}));
}

TEST_F(LayerTest, DeleteFramesJoinsNeighbouringBlanks) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {2, 3, 2});
    AddBox(CPicLayer::NextFrameInTime(layer->FirstFrameInTime()), SRECT{0, 10, 0, 10});
    // Both neighbours are blank: the cleared keyframe and the one after it merge into the first.
    layer->DeleteFrames(2, 3, 0);
    EXPECT_EQ(Spans(layer), (SpanList{{0, 7}}));
}

TEST_F(LayerTest, FolderFrameCountsCoverTheirDescendants) {
    CPicPage page;
    CPicLayer* folder = page.AddFolder();
    CPicLayer* inner = AddLayerWithSpans(page, {4});
    CPicLayer* nested = page.AddFolder();
    CPicLayer* deep = AddLayerWithSpans(page, {9});
    inner->SetParentFolder(folder);
    nested->SetParentFolder(folder);
    deep->SetParentFolder(nested);
    EXPECT_EQ(nested->GetNumFrames(), 9);
    EXPECT_EQ(folder->GetNumFrames(), 9);
    EXPECT_EQ(folder->FindFrame(0), nullptr);

    deep->FirstFrameInTime()->SetDuration(2, 0);
    EXPECT_EQ(nested->GetNumFrames(), 2);
    EXPECT_EQ(folder->GetNumFrames(), 4);
    EXPECT_EQ(page.GetNumFrames(), 4);
}

TEST_F(LayerTest, TurningADrawnLayerIntoAFolderAsksFirst) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {3});
    AddBox(layer->FirstFrameInTime(), SRECT{0, 10, 0, 10});

    plat::ui::PushAnswer(7); // No
    layer->SetLayerUIType(CPicLayer::kUIFolder, 1);
    EXPECT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_FALSE(layer->IsFolder());
    EXPECT_EQ(layer->GetNumFrames(), 3);

    plat::ui::PushAnswer(6); // Yes
    layer->SetLayerUIType(CPicLayer::kUIFolder, 1);
    EXPECT_TRUE(layer->IsFolder());
    EXPECT_EQ(layer->FirstFrameInTime(), nullptr);
    EXPECT_EQ(layer->GetLayerUIType(), CPicLayer::kUIFolder);
}

TEST_F(LayerTest, InterfaceTypesCombineKindAndParent) {
    CPicPage page;
    CPicLayer* guide = AddLayerWithSpans(page, {1});
    CPicLayer* guided = AddLayerWithSpans(page, {1});
    CPicLayer* mask = AddLayerWithSpans(page, {1});
    CPicLayer* masked = AddLayerWithSpans(page, {1});
    guide->SetLayerUIType(CPicLayer::kUIGuide, 0);
    guided->SetLayerUIType(CPicLayer::kUIGuided, 0);
    mask->SetLayerUIType(CPicLayer::kUIMask, 0);
    masked->SetLayerUIType(CPicLayer::kUIMasked, 0);
    EXPECT_EQ(guide->GetLayerUIType(), CPicLayer::kUIGuide);
    EXPECT_EQ(guided->GetGuide(), guide);
    EXPECT_TRUE(guide->IsMotionGuide());
    EXPECT_EQ(mask->GetLayerUIType(), CPicLayer::kUIMask);
    EXPECT_EQ(masked->ClippedBy(), mask);

    masked->SetLayerUIType(CPicLayer::kUINormal, 0);
    EXPECT_EQ(masked->GetLayerUIType(), CPicLayer::kUINormal);
    guide->SetLayerUIType(CPicLayer::kUINormal, 0);
    EXPECT_EQ(guided->GetParentLayer(), nullptr);
}

TEST_F(LayerTest, CanHaveParentFollowsTheLayersAround) {
    CPicPage page;
    CPicLayer* top = AddLayerWithSpans(page, {1});
    CPicLayer* mask = AddLayerWithSpans(page, {1});
    CPicLayer* below = AddLayerWithSpans(page, {1});
    mask->SetClipper(1, 0);
    EXPECT_TRUE(top->CanHaveParent(nullptr));
    EXPECT_FALSE(top->CanHaveParent(mask));
    EXPECT_FALSE(below->CanHaveParent(nullptr)) << "directly below a mask";
    EXPECT_TRUE(below->CanHaveParent(mask));
}

TEST_F(LayerTest, NamesLoseLineBreaks) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {1});
    layer->SetName(CString(u"a\rb\nc"), 0);
    EXPECT_TRUE(layer->GetName() == u"a bc");
    EXPECT_FALSE(layer->IsAutoNamed());
}

TEST_F(LayerTest, HiddenLayersAreExportedOnlyWhileThePublishSettingSaysSo) {
    CDocumentPage* scene = NewScene();
    CPicLayer* layer = scene->GetTimeline()->GetLayerFromIndex(0);
    layer->SetHidden(1, 0);
    EXPECT_FALSE(layer->stageIsVisible(false));
    m_doc->GetPublishProfiles().SetProperty(CString(u"Vector"), CString(u"Invisible Layer"), CString(u"1"));
    EXPECT_TRUE(layer->stageIsVisible(true));
    m_doc->GetPublishProfiles().SetProperty(CString(u"Vector"), CString(u"Invisible Layer"), CString(u"0"));
    EXPECT_FALSE(layer->stageIsVisible(true));
    layer->SetHidden(0, 0);
    EXPECT_TRUE(layer->stageIsVisible(true));
}

TEST_F(LayerTest, ALockedMaskOverLockedLayersIsHiddenOnTheStage) {
    CDocumentPage* scene = NewScene();
    CPicPage* page = scene->GetTimeline();
    CPicLayer* mask = page->GetLayerFromIndex(0);
    CPicLayer* first = page->AddLayer(1, 0);
    CPicLayer* second = page->AddLayer(1, 0);
    RecordingPlayer player;
    m_doc->GetStagePlayerManager()->SetPlayer(&player);
    mask->SetClipper(1, 0);
    first->AttachMask(mask);
    second->AttachMask(mask);
    first->SetLocked(1, 1);
    second->SetLocked(1, 1);

    mask->SetLocked(1, 1);
    EXPECT_TRUE(player.m_hidden[mask]);
    EXPECT_EQ(player.m_mask[first], mask);
    EXPECT_FALSE(mask->stageIsVisible(false));

    second->SetLocked(0, 1);
    EXPECT_FALSE(player.m_hidden[mask]);
    EXPECT_EQ(player.m_mask[second], nullptr);
    EXPECT_TRUE(mask->stageIsVisible(false));
    m_doc->GetStagePlayerManager()->SetPlayer(nullptr);
}

TEST_F(LayerTest, AnUndoItemRestoresTheDisplayStateOnce) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {2});
    layer->SetName(CString(u"Before"), 0);
    const SRGB colorBefore = layer->GetLayerColor();
    CUndoTransaction step;
    CUndoTransaction::theUndo = &step;
    layer->SetName(CString(u"After"), 0);
    layer->SetHeightMultiplier(3);
    layer->SetLayerColor(SRGB{1, 2, 3, 255});
    CUndoTransaction::theUndo = nullptr;
    std::vector<CPicLayerUndoItem*> layerItems;
    for (CUndoItem* item = step.m_pItems; item != nullptr; item = item->m_pNext)
        if (auto* layerItem = dynamic_cast<CPicLayerUndoItem*>(item))
            layerItems.push_back(layerItem);
    ASSERT_EQ(layerItems.size(), 1u) << "one layer item per transaction";

    layerItems[0]->Apply();
    EXPECT_TRUE(layer->GetName() == u"Before");
    EXPECT_EQ(layer->GetHeightMultiplier(), 1);
    EXPECT_EQ(layer->GetLayerColor().red, colorBefore.red);
    EXPECT_EQ(layer->SetHeightMultiplier(0), false);
    EXPECT_EQ(layer->SetHeightMultiplier(9), true);
    EXPECT_EQ(layer->GetHeightMultiplier(), 1) << "outside 1 to 5 reads as 1";
}

TEST_F(LayerTest, OutlinesStopAPlayingLivePreview) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {2});
    TestBox* video = AddBox(layer->FirstFrameInTime(), SRECT{0, 100, 0, 100});
    CLivePreviewVideoSource preview;
    preview.SetSupportedLiveVideoPlaybackComponent(true);
    preview.EnableLivePreview(true);
    preview.AllowSetSource(true);
    preview.LoadAddress(CString(u"clip.flv"));
    CLivePreviewVideoSource::Attach(video, &preview);
    ASSERT_TRUE(preview.IsPlaying());
    layer->SetOutlineViewMode(1);
    EXPECT_FALSE(preview.IsPlaying());
    EXPECT_TRUE(preview.IsMuted());
    EXPECT_EQ(layer->OutlineViewMode(), 1);
    CLivePreviewVideoSource::Detach(video);
}

namespace {

// Keeps each property as text.
class PropertyLog : public StagePlayerFunctor {
public:
    void BeginObject(CPicObj*) override {}
    void EndObject() override {}
    void AddBoolProperty(const char* name, bool value) override { m_log += std::string(name) + (value ? "=1 " : "=0 "); }
    void AddNumberProperty(const char* name, double value) override {
        m_log += std::string(name) + "=" + std::to_string(int64_t(value)) + " ";
    }
    void AddStringProperty(const char* name, const char* value) override {
        m_log += std::string(name) + "=" + value + " ";
    }
    void AddColorProperty(const char* name, const SRGB& c) override {
        m_log += std::string(name) + "=" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                 std::to_string(c.blue) + " ";
    }
    bool WantsSelection() const override { return false; }
    std::string m_log;
};

} // namespace

TEST_F(LayerTest, TheStagePlayerReadsTheDisplayState) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {1});
    layer->SetLayerColor(SRGB{0x12, 0x34, 0x56, 255});
    layer->SetHidden(1, 1);
    layer->SetOutlineViewMode(1);
    PropertyLog log;
    layer->GetDataForObject(log);
    EXPECT_EQ(log.m_log, "visible=0 OutlineMode=1 OutlineColor=18,52,86 Locked=0 Hidden=1 ");
    EXPECT_EQ(layer->stageOutlineColor(), 0x123456u);
}

TEST_F(LayerTest, ArmaturePosesMakeAPoseLayerAndOtherTweensTurnStatic) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {2});
    auto* pose = new CPicFrame;
    pose->SetKeyModeLiteral(CPicFrame::kTweenPose);
    layer->AddChild(pose, CPicObj::kAddTop);
    EXPECT_TRUE(layer->IsPoseLayer());
    TVectorOfPicFrame poses;
    EXPECT_TRUE(layer->FindPoseFrames(&poses));
    EXPECT_EQ(poses.size(), 1u);

    auto* shapeTween = new CPicFrame;
    shapeTween->SetKeyModeLiteral(CPicFrame::kTweenShape);
    layer->AddChild(shapeTween, CPicObj::kAddTop);
    EXPECT_EQ(shapeTween->GetTweenType(), CPicFrame::kTweenNone);

    pose->Orphan();
    delete pose;
    EXPECT_FALSE(layer->IsPoseLayer());
    EXPECT_FALSE(layer->FindPoseFrames(nullptr));
    EXPECT_EQ(layer->GetTotalMotionObjectFrames(nullptr), 0);

    // A drawn tween elsewhere keeps a layer from becoming a pose layer.
    CPicLayer* busy = AddLayerWithSpans(page, {2});
    busy->FirstFrameInTime()->SetKeyMode(CPicFrame::kTweenMotion);
    AddBox(busy->FirstFrameInTime(), SRECT{0, 9, 0, 9});
    auto* refused = new CPicFrame;
    refused->SetKeyModeLiteral(CPicFrame::kTweenPose);
    busy->AddChild(refused, CPicObj::kAddTop);
    EXPECT_FALSE(busy->IsPoseLayer());
    EXPECT_FALSE(refused->IsIKPose());
}

TEST_F(LayerTest, KeyframesDescribeTheirSpanAndTweenToTheStage) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {2, 3});
    CPicFrame* second = CPicLayer::NextFrameInTime(layer->FirstFrameInTime());
    AddBox(second, SRECT{10, 30, 20, 60});
    second->SetKeyMode(0x4602);
    PropertyLog log;
    second->GetDataForObject(log);
    EXPECT_EQ(log.m_log, "startPosition=2 endPosition=4 x=10 y=20 width=20 height=40 floater=0 emptyPath=1 reload=0 "
                         "shapeHasSelection=0 frameType=shape ");
    log.m_log.clear();
    layer->FirstFrameInTime()->GetDataForObject(log);
    EXPECT_NE(log.m_log.find("frameType=static"), std::string::npos);
}

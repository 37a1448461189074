#include "../RecordingOXLHandler.h"
#include "TimelineFixture.h"
#include "app/video/SndEnvelopeModel.h"
#include "model/library/CLibraryController.h"
#include "model/media/CMediaSound.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TimelinePackageFormTest = TimelineFixture;

bool Has(const RecordingOXLHandler& handler, const std::string& prefix) {
    for (const std::string& line : handler.lines)
        if (line.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST_F(TimelinePackageFormTest, ALayerElementCarriesItsValuesInOrderAndItsFrames) {
    CPicPage page;
    CPicLayer* guide = AddLayerWithSpans(page, {2});
    CPicLayer* guided = AddLayerWithSpans(page, {3, 4});
    guide->SetName(CString("G"), 0);
    guided->SetName(CString("L"), 1);
    guide->SetGuide(1);
    guided->AttachGuide(guide);
    guided->SetLocked(1, 0);
    guided->SetLayerColor(SRGB{1, 2, 3, 255});

    RecordingOXLHandler handler;
    EXPECT_TRUE(guided->WriteOXL(&handler, nullptr));
    ASSERT_GE(handler.lines.size(), 4u);
    EXPECT_EQ(handler.lines[0], "startDOMLayer \"L\" 1 2 3 1 0 1 0 0 1 1 0 0 1 -1 1 null 0 0");
    EXPECT_EQ(handler.lines[1], "startProperty 18");
    EXPECT_EQ(handler.lines[handler.lines.size() - 2], "endProperty 18");
    EXPECT_EQ(handler.lines.back(), "endDOMLayer");
    int frames = 0;
    for (const std::string& line : handler.lines)
        frames += line.rfind("startDOMFrame", 0) == 0;
    EXPECT_EQ(frames, 2);

    RecordingOXLHandler selection;
    EXPECT_TRUE(guided->WriteOXLForFrameSelection(&selection, nullptr, 4, 1));
    frames = 0;
    for (const std::string& line : selection.lines)
        frames += line.rfind("startDOMFrame", 0) == 0;
    EXPECT_EQ(frames, 1) << "only the keyframe covering frame 4";

    CPicLayer* folder = page.AddFolder();
    RecordingOXLHandler folderHandler;
    EXPECT_TRUE(folder->WriteOXL(&folderHandler, nullptr));
    EXPECT_FALSE(Has(folderHandler, "startProperty 18")) << "a folder has no frames";
}

TEST_F(TimelinePackageFormTest, LayerElementsReadBackWithTheirParentsFoundByIndex) {
    CPicPage page;
    for (int i = 0; i < 3; ++i)
        AddLayerWithSpans(page, {1});
    CPicLayer* top = page.GetLayerFromIndex(0);
    top->SetGuide(1);
    CPicLayer* second = page.GetLayerFromIndex(1);
    CPicLayer* third = page.GetLayerFromIndex(2);
    const egrt::COXColor color{9, 8, 7};
    EXPECT_EQ(second->ReadOXL("read", color, 1.0, 0, true, 0, 2, false, true, true, false, 2.0, 30.0, true,
                              "3,5", true, false),
              1);
    EXPECT_EQ(third->ReadOXL(nullptr, color, 1.0, 4, false, 9, 7, true, false, false, false, 1.0, 20.0, true,
                             nullptr, false, false),
              1);
    EXPECT_EQ(second->ReadOXL2(), 1);
    EXPECT_EQ(third->ReadOXL2(), 1);
    EXPECT_EQ(second->GetName(), CString("read"));
    EXPECT_EQ(second->GetParentLayer(), top);
    EXPECT_TRUE(second->IsHidden());
    EXPECT_TRUE(second->IsLayerLocked());
    EXPECT_TRUE(second->IsCurrent()) << "the second current value wins";
    EXPECT_EQ(second->OutlineViewMode(), 0) << "the second outline value wins";
    EXPECT_EQ(second->GetHeightMultiplier(), 2);
    EXPECT_TRUE(second->IsPoseLayer());
    EXPECT_EQ(second->GetPoseLocations(), (std::vector<int>{3, 5}));
    EXPECT_EQ(second->GetLayerColor().red, 9);
    EXPECT_EQ(third->GetParentLayer(), nullptr) << "index 4 on a page of 3 layers";
    EXPECT_EQ(third->GetKind(), CPicLayer::kNormal) << "an unknown type changes nothing";
    EXPECT_EQ(third->GetAnimationType(), CPicLayer::kNoAnimation);
}

TEST_F(TimelinePackageFormTest, AKeyframeElementReadsBackIntoTheSameKeyframe) {
    CMediaSound sound(4);
    m_doc->GetLibraryController()->Add(&sound);
    CPicFrame frame;
    frame.SetDuration(6, 0);
    frame.SetKeyModeLiteral(uint32_t(CPicFrame::kTweenMotion) | CPicFrame::kRotate | CPicFrame::kSyncSymbols);
    frame.SetRotationDirectionLiteral(2);
    frame.SetRotationLoopsLiteral(3);
    frame.SetAccelerationLiteral(-20);
    frame.SetLabelLiteral(CString("note"), CPicFrame::kLabelComment);
    frame.SetSound(&sound);
    frame.SetSoundEffect(SndEnvelopeModel::kFadeLeftToRight);
    frame.SetSoundLoops(32767);
    CustomEase curve;
    curve.points = {{0, 0, 0, 0, 0.3, 0.0}, {0.7, 1, 1, 1, 1, 1}};
    frame.SetCustomEaseLiteral(egrt::kEaseAll, curve);
    frame.SetHasCustomEaseLiteral(true);

    RecordingOXLHandler handler;
    EXPECT_EQ(frame.WriteOXL(&handler, nullptr), 1);
    const egrt::COQFrameAttributes& attrs = handler.lastFrame;
    EXPECT_EQ(attrs.labelType, egrt::kLabelComment);
    EXPECT_EQ(attrs.motionTweenRotate, egrt::kRotateCounterClockwise);
    EXPECT_EQ(attrs.soundLoopMode, 1);
    EXPECT_TRUE(Has(handler, "startSoundEnvelope"));
    EXPECT_TRUE(Has(handler, "startProperty 44"));
    EXPECT_TRUE(Has(handler, "startCustomEase 5")) << "a single curve writes the slot for all";
    EXPECT_FALSE(Has(handler, "startCustomEase 0"));

    CPicFrame copy;
    EXPECT_EQ(copy.ReadOXL(attrs, &sound), 1);
    EXPECT_EQ(copy.GetDuration(), 6);
    EXPECT_EQ(copy.GetKeyMode(), frame.GetKeyMode());
    EXPECT_EQ(copy.GetRotationDirection(), 2);
    EXPECT_EQ(copy.GetRotationLoops(), 3);
    EXPECT_EQ(copy.GetAcceleration(), -20);
    EXPECT_EQ(copy.GetLabel(), CString("note"));
    EXPECT_EQ(copy.GetLabelType(), CPicFrame::kLabelComment);
    EXPECT_TRUE(copy.HasCustomEase());
    EXPECT_EQ(copy.GetSound(), &sound);
    EXPECT_EQ(copy.GetSoundLoops(), 32767);
    EXPECT_EQ(copy.GetSoundEffect(), SndEnvelopeModel::kFadeLeftToRight);
    copy.SetSound(nullptr);
    frame.SetSound(nullptr);
    m_doc->GetLibraryController()->Remove(&sound);
}

TEST_F(TimelinePackageFormTest, APageWritesItsLayersFromTheTopAndReadsItsOwnValues) {
    CPicPage page;
    AddLayerWithSpans(page, {1})->SetName(CString("upper"), 0);
    AddLayerWithSpans(page, {1})->SetName(CString("lower"), 0);
    RecordingOXLHandler handler;
    EXPECT_EQ(page.WriteOXL(&handler, nullptr), 1);
    EXPECT_EQ(handler.lines.front(), "startProperty 20");
    EXPECT_EQ(handler.lines.back(), "endProperty 20");
    std::vector<std::string> layers;
    for (const std::string& line : handler.lines)
        if (line.rfind("startDOMLayer", 0) == 0)
            layers.push_back(line.substr(14, line.find(' ', 15) - 14));
    EXPECT_EQ(layers, (std::vector<std::string>{"\"upper\"", "\"lower\""}));

    for (CPicObj* layer = page.GetFirstChild(); layer; layer = layer->GetNext())
        static_cast<CPicLayer*>(layer)->ReadOXL(nullptr, egrt::COXColor{}, 1.0, -1, false, 0, 0, true, false,
                                                false, false, 1.0, 20.0, true, nullptr, false, false);
    EXPECT_EQ(page.ReadOXL(40, ""), 1);
    EXPECT_EQ(page.GetCurrentFrame(), 40) << "kept as given until the current frame is set";
    EXPECT_EQ(page.ReadOXL2(), 1);
    EXPECT_EQ(page.GetCurrentLayer(), page.GetLayerFromIndex(0));
}

TEST_F(TimelinePackageFormTest, AnEnvelopeOutsideOneToEightPointsIsNotWritten) {
    CMediaSound sound(5);
    CPicFrame frame;
    frame.SetSound(&sound);
    ASSERT_EQ(frame.GetSoundEnvelope()->count, 0);
    RecordingOXLHandler handler;
    frame.WriteOXL(&handler, nullptr);
    EXPECT_FALSE(Has(handler, "startSoundEnvelope"));
    frame.SetSound(nullptr);
}

} // namespace

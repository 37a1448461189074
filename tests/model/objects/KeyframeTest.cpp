#include "TimelineFixture.h"

#include "app/stageview/CZadozuView.h"
#include "app/video/SndEnvelopeModel.h"
#include "model/media/CMediaElem.h"
#include "model/media/CMediaSound.h"

namespace {

class KeyframeTest : public TimelineFixture {};

} // namespace

TEST_F(KeyframeTest, NewFramesStartAsOneStaticFrame) {
    CPicFrame frame;
    EXPECT_EQ(frame.GetDuration(), 1);
    EXPECT_EQ(frame.FrameNum(), 0);
    EXPECT_EQ(frame.GetKeyMode(), 0x2600u);
    EXPECT_TRUE(frame.IsFrameEmpty());
    EXPECT_TRUE(frame.GetUseSingleEaseCurve());
    EXPECT_EQ(frame.GetBetweenCount(), -1);
    EXPECT_TRUE(frame.AllowBetweenFrameSelection());
    EXPECT_TRUE(frame.IsBlankKeyFrame());
}

TEST_F(KeyframeTest, KeyModeRecomputesTheSelectionOptionsAndResetsTweenFields) {
    CPicFrame frame;
    frame.SetKeyMode(0x2601);
    EXPECT_EQ(frame.GetKeyMode(), 0x4601u);
    EXPECT_TRUE(frame.AllowAutoKeyframeCreation());
    frame.SetAccelerationLiteral(-40);
    frame.SetHasCustomEaseLiteral(true);
    frame.SetRotation(2, 3);

    frame.SetKeyMode(0x4600);
    EXPECT_EQ(frame.GetKeyMode(), 0x2600u);
    EXPECT_EQ(frame.GetAcceleration(), 0);
    EXPECT_FALSE(frame.HasCustomEase());
    EXPECT_TRUE(frame.GetUseSingleEaseCurve());
    EXPECT_EQ(frame.GetRotationDirection(), 0);
    EXPECT_EQ(frame.GetRotationLoops(), 0);

    frame.SetKeyMode(1);
    EXPECT_EQ(frame.GetKeyMode(), 0x4001u);
    frame.SetToStatic();
    EXPECT_EQ(frame.GetKeyMode(), 0x2600u);
}

TEST_F(KeyframeTest, TypePrefixedLabelsRoundTrip) {
    struct Case {
        const char16_t* label;
        int type;
        const char16_t* prefixed;
    } cases[] = {
        {u"//x", CPicFrame::kLabelName, u"////x"},
        {u"start", CPicFrame::kLabelName, u"start"},
        {u"note", CPicFrame::kLabelComment, u"//note"},
        {u"//c", CPicFrame::kLabelComment, u"// //c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(reinterpret_cast<const char*>(c.prefixed));
        CPicFrame frame;
        const CString label(c.label);
        frame.SetLabel(&label, c.type);
        CString prefixed;
        frame.GetTypePrefixedLabel(prefixed);
        EXPECT_TRUE(prefixed == c.prefixed);
        CPicFrame back;
        back.SetTypePrefixedLabel(prefixed);
        EXPECT_EQ(back.GetLabelType(), c.type);
        CString again;
        back.GetTypePrefixedLabel(again);
        EXPECT_TRUE(again == prefixed);
    }
}

TEST_F(KeyframeTest, TheKeyObjectIsTheLargestNonFloatingObject) {
    CPicFrame frame;
    AddBox(&frame, SRECT{0, 50, 0, 50});
    TestBox* floater = AddBox(&frame, SRECT{0, 10, 0, 10});
    floater->SetFloater(1);
    AddBox(&frame, SRECT{0, 400, 0, 400});
    // Children top to bottom: large, floater, small.
    CPicObj* small = frame.GetLastChild();
    EXPECT_EQ(frame.GetKeyObject(), small);

    // A floater as the last child leaves no key object; removing an object forgets the choice.
    CPicObj* floating = frame.GetFirstChild()->GetNext();
    floating->Orphan();
    frame.AddChild(floating, CPicObj::kAddBottom);
    EXPECT_EQ(frame.GetKeyObject(), nullptr);
    floating->Orphan();
    delete floating;
    EXPECT_EQ(frame.GetKeyObject(), frame.GetFirstChild());
}

TEST_F(KeyframeTest, LabelsAndObjectsMakeAKeyframeNonBlank) {
    CPicFrame labelled;
    const CString label(u"here");
    labelled.SetLabel(&label, CPicFrame::kLabelName);
    EXPECT_FALSE(labelled.IsBlankKeyFrame());
    CPicFrame drawn;
    AddBox(&drawn, SRECT{0, 5, 0, 5});
    EXPECT_FALSE(drawn.IsBlankKeyFrame());
}

TEST_F(KeyframeTest, NextChangeWithinAndAroundTheSpan) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {3, 4});
    CPicFrame* second = CPicLayer::NextFrameInTime(layer->FirstFrameInTime());
    EXPECT_EQ(second->NextChange(0), 3);
    EXPECT_EQ(second->NextChange(4), 7) << "a static span changes when it ends";
    EXPECT_EQ(second->NextChange(7), CPicObj::kFrameAfter);
    second->SetKeyMode(0x4602);
    EXPECT_EQ(second->NextChange(4), 5);
    EXPECT_EQ(second->CalcLocalFrameNum(5), 2);
    EXPECT_TRUE(second->IsFrameIndexWithinSpan(6));
    EXPECT_FALSE(second->IsFrameIndexWithinSpan(7));
}

TEST_F(KeyframeTest, SoundDefaultsAndSettingTheSameSoundTwice) {
    CPicFrame frame;
    EXPECT_EQ(frame.GetSoundLoops(), 1);
    EXPECT_EQ(frame.GetSoundOutPoint44(), 0x3FFFFFFF);
    EXPECT_EQ(frame.GetSoundZoomLevel(), -1);
    EXPECT_EQ(frame.CreateSound(), nullptr);

    CMediaSound sound(7);
    frame.SetSound(&sound);
    EXPECT_EQ(frame.GetSoundID(), 7);
    EXPECT_EQ(sound.GetRefCount(), 1);
    const int usage = sound.GetUsageChangeCount();
    frame.SetSound(&sound);
    EXPECT_EQ(sound.GetRefCount(), 1);
    EXPECT_EQ(sound.GetUsageChangeCount(), usage);

    frame.SetSoundEffect(SndEnvelopeModel::kFadeLeftToRight);
    EXPECT_EQ(frame.GetSoundEnvelope()->count, 2);
    frame.SetSound(nullptr);
    EXPECT_EQ(sound.GetRefCount(), 0);
    EXPECT_EQ(frame.GetSoundEffect(), 0);
    EXPECT_FALSE(frame.HasSound());
}

TEST_F(KeyframeTest, AStreamSoundPlaysNoLongerThanItsSpan) {
    CDocumentPage* scene = NewScene();
    CPicFrame* frame = scene->GetTimeline()->GetLayerFromIndex(0)->FirstFrameInTime();
    frame->SetDuration(10, 0);
    CMediaSound sound(3);
    sound.GetPlayerSound()->sampleCount = 44100 * 10;
    frame->SetSound(&sound);
    frame->SetSoundSyncMode(CPicFrame::kSyncStream);
    frame->SetSoundInPoint44(1000);
    CSoundChannel* channel = frame->CreateSound();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->outPoint, 1000 + 10 * m_doc->GetFrameDelay44());
    EXPECT_EQ(channel->syncFlags, 0);
    EXPECT_EQ(channel->sound, sound.GetPlayerSound());
    channel->Release();

    frame->SetSoundSyncMode(CPicFrame::kSyncStart);
    channel = frame->CreateSound();
    EXPECT_EQ(channel->outPoint, 0x3FFFFFFF);
    EXPECT_EQ(channel->syncFlags, CSoundChannel::syncNoMultiple);
    channel->Release();

    sound.SetLoaded(false);
    EXPECT_EQ(frame->CreateSound(), nullptr);
    frame->SetSound(nullptr);
}

TEST_F(KeyframeTest, ArmaturePosesRefuseSoundsWithASuppressibleWarning) {
    CPicFrame frame;
    frame.SetKeyModeLiteral(CPicFrame::kTweenPose);
    CMediaSound sound(1);
    plat::ui::PushCheckBoxAnswer(true);
    frame.SetSound(&sound);
    EXPECT_FALSE(frame.HasSound());
    frame.SetSound(&sound);
    EXPECT_EQ(plat::ui::Alerts().size(), 1u) << "suppressed the second time";
}

TEST_F(KeyframeTest, AutoExpandSwitchesAreRestored) {
    {
        StPicFrameAutoExpandTimeline expand(true);
        EXPECT_TRUE(CPicFrame::s_autoExpandTimeline);
        {
            StPicFrameAutoExpandTimeline dont(false);
            EXPECT_TRUE(CPicFrame::s_autoDontExpandTimeline);
        }
        EXPECT_FALSE(CPicFrame::s_autoDontExpandTimeline);
    }
    EXPECT_FALSE(CPicFrame::s_autoExpandTimeline);
    TVectorOfPicFrame frames;
    CPicFrame a;
    frames.Add(&a);
    frames.Add(&a);
    frames.Add(nullptr);
    EXPECT_EQ(frames.size(), 1u);
}

namespace {

// A video of the library that needs some frames to play through.
class TestVideo : public CMediaElem {
public:
    explicit TestVideo(int frames) : m_frames(frames) {}
    int GetFrameLength() const override { return m_frames; }

private:
    int m_frames;
};

// An instance of a library item.
class TestInstance : public TestBox {
public:
    explicit TestInstance(CLibraryItem* item) : m_pItem(item) {}
    CLibraryItem* FindInLibrary() override { return m_pItem; }

private:
    CLibraryItem* m_pItem;
};

} // namespace

TEST_F(KeyframeTest, LongVideosLengthenTheSpanWhenTheAuthorAgrees) {
    CDocumentPage* scene = NewScene();
    CPicFrame* frame = scene->GetTimeline()->GetLayerFromIndex(0)->FirstFrameInTime();
    TestVideo video(30);
    plat::ui::PushAnswer(2);
    frame->AddChild(new TestInstance(&video), CPicObj::kAddTop);
    EXPECT_EQ(frame->GetDuration(), 1);
    ASSERT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_NE(plat::ui::Alerts()[0].text.find(u"30 frames"), std::u16string::npos);

    frame->AddChild(new TestInstance(&video), CPicObj::kAddTop);
    EXPECT_EQ(frame->GetDuration(), 30);
    EXPECT_EQ(scene->GetTimeline()->GetNumFrames(), 30);

    TestVideo longer(40);
    {
        StPicFrameAutoExpandTimeline dont(false);
        frame->AddChild(new TestInstance(&longer), CPicObj::kAddTop);
    }
    EXPECT_EQ(frame->GetDuration(), 30);
    {
        StPicFrameAutoExpandTimeline expand(true);
        frame->AddChild(new TestInstance(&longer), CPicObj::kAddTop);
    }
    EXPECT_EQ(frame->GetDuration(), 40);
    EXPECT_EQ(plat::ui::Alerts().size(), 2u) << "the switches ask nothing";
}

TEST_F(KeyframeTest, CustomEasesWarnWhenSavedForOlderReleases) {
    CPicFrame frame;
    CStringArray warnings;
    EXPECT_EQ(frame.GetSerializeWarning(7, warnings), 0);
    frame.SetHasCustomEaseLiteral(true);
    EXPECT_EQ(frame.GetSerializeWarning(8, warnings), 0);
    EXPECT_EQ(frame.GetSerializeWarning(7, warnings), 1);
    EXPECT_EQ(frame.GetSerializeWarning(7, warnings), 1);
    ASSERT_EQ(warnings.GetSize(), 1) << "each text once";
    EXPECT_TRUE(warnings[0] == u"Custom ease");
}

TEST_F(KeyframeTest, ThePlayheadIsTheActiveOrTopmostView) {
    EXPECT_EQ(CPicFrame::GetPlayheadFrame(), 0u);
    CPicFrame::SetPlayheadFrame(5, 0);
    CZadozuView topmost(m_doc.get());
    CZadozuView active(m_doc.get());
    m_app->SetTopmostZadozuView(&topmost);
    CPicFrame::SetPlayheadFrame(7, 0);
    EXPECT_EQ(topmost.m_currentFrame, 7);
    m_app->SetActiveZadozuView(&active);
    CPicFrame::SetPlayheadFrame(9, 0);
    EXPECT_EQ(active.m_currentFrame, 9);
    EXPECT_EQ(CPicFrame::GetPlayheadFrame(), 9u);
    m_app->SetActiveZadozuView(nullptr);
    m_app->SetTopmostZadozuView(nullptr);
}

TEST_F(KeyframeTest, TheSoundIsTheKeyframesLibraryItem) {
    CDocumentPage* scene = NewScene();
    CPicFrame* frame = scene->DefaultLayer();
    EXPECT_EQ(frame->FindInLibrary(), nullptr);
    CMediaSound sound(2);
    frame->SetSound(&sound);
    EXPECT_EQ(frame->FindInLibrary(), &sound);
    std::vector<CLibraryItem*> items;
    scene->GetTimeline()->SelectLibraryItemsUsedInTree(&items, nullptr, 0);
    EXPECT_EQ(items, std::vector<CLibraryItem*>{&sound});
    EXPECT_EQ(sound.IsSelected(), 1);
    frame->SetSound(nullptr);
}

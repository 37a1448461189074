#include "../../framework/ArchiveBytes.h"
#include "../RecordingOXLHandler.h"
#include "DocumentFixture.h"
#include "app/video/SndEnvelopeModel.h"
#include "model/library/CLibraryController.h"
#include "model/media/CMediaSound.h"
#include "model/objects/CPicFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

using archive_bytes::Bytes;

namespace {

constexpr int kDuration = 0x4321; // a duration whose bytes mark the start of the frame's own record
constexpr uint16_t kSoundID = 0x5A17;

CustomEase Curve(std::initializer_list<CustomEase::Point> points) {
    CustomEase curve;
    curve.points = points;
    return curve;
}

const CustomEase kBent = Curve({{0, 0, 0, 0, 0.4, 0.1}, {0.6, 0.9, 1, 1, 1, 1}});

class KeyframeRecordTest : public DocumentFixture {
protected:
    void SetUp() override {
        DocumentFixture::SetUp();
        m_sound = std::make_unique<CMediaSound>(kSoundID);
        m_doc->GetLibraryController()->Add(m_sound.get());
    }
    void TearDown() override {
        m_doc->GetLibraryController()->Remove(m_sound.get());
        DocumentFixture::TearDown();
        m_sound.reset();
    }

    Bytes Write(CPicFrame& frame, int release = 0) {
        if (release)
            m_doc->SetOxaVersionForSaveAs(release);
        return archive_bytes::Store([&](CArchive& ar) {
            ar.m_pDocument = release ? m_doc.get() : nullptr;
            ar.WriteObject(&frame);
        });
    }

    std::unique_ptr<CPicFrame> Read(const Bytes& bytes) {
        CPicObj* obj = nullptr;
        archive_bytes::Load(bytes, [&](CArchive& ar) {
            ar.m_pDocument = m_doc.get();
            ar >> obj;
        });
        CPicObj::FreeLostList(0);
        return std::unique_ptr<CPicFrame>(static_cast<CPicFrame*>(obj));
    }

    // The cause of the archive exception reading throws, -1 for none; nothing read is kept.
    int ReadCause(const Bytes& bytes) {
        const int cause = archive_bytes::LoadCause(bytes, [&](CArchive& ar) {
            ar.m_pDocument = m_doc.get();
            CPicObj* obj = nullptr;
            ar >> obj;
            CPicObj::FreeLostList(0);
            delete obj;
        });
        CPicObj::FreeLostList(1);
        return cause;
    }

    static size_t Find(const Bytes& bytes, std::initializer_list<BYTE> pattern) {
        const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
        EXPECT_NE(at, bytes.end());
        return size_t(at - bytes.begin());
    }
    // Where the frame's own record starts: its version byte.
    static size_t VersionAt(const Bytes& bytes) { return Find(bytes, {0x21, 0x43}) - 1; }

    std::unique_ptr<CMediaSound> m_sound;
};

TEST_F(KeyframeRecordTest, TheVersionFollowsTheReleaseBeingSavedFor) {
    const struct {
        int release;
        int version;
    } cases[] = {{4, 29}, {5, 21}, {6, 22}, {7, 23}, {8, 24}, {9, 26}, {10, 29}, {11, 29}};
    CPicFrame frame;
    frame.SetDuration(kDuration, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        const Bytes bytes = Write(frame, c.release);
        EXPECT_EQ(bytes[VersionAt(bytes)], c.version);
    }
    const Bytes noDocument = Write(frame);
    EXPECT_EQ(noDocument[VersionAt(noDocument)], 29);
}

TEST_F(KeyframeRecordTest, AnchorAndEaseFlagsSurviveOnlyTheReleasesThatKnowThem) {
    CPicFrame frame;
    frame.SetKeyModeLiteral(CPicFrame::kTweenMotion | 0x600);
    frame.SetBookmark(true);
    frame.SetCustomEaseLiteral(egrt::kEaseAll, kBent);
    const struct {
        int release;
        bool anchor, ease;
    } cases[] = {{8, true, true}, {7, true, false}, {5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release);
        auto copy = Read(Write(frame, c.release));
        EXPECT_EQ(copy->IsBookmark(), c.anchor);
        EXPECT_EQ(copy->HasCustomEase(), c.ease);
        EXPECT_EQ(copy->HasEaseArray(), c.ease);
    }
}

TEST_F(KeyframeRecordTest, LabelsAreMultiByteBeforeVersion23) {
    CPicFrame frame;
    frame.SetLabelLiteral(CString("Zq"), CPicFrame::kLabelComment);
    const Bytes v22 = Write(frame, 6), v23 = Write(frame, 7);
    EXPECT_NE(std::search(v22.begin(), v22.end(), "Zq", "Zq" + 2), v22.end());
    const BYTE wide[] = {'Z', 0, 'q', 0};
    EXPECT_EQ(std::search(v22.begin(), v22.end(), wide, wide + 4), v22.end());
    EXPECT_NE(std::search(v23.begin(), v23.end(), wide, wide + 4), v23.end());
    for (const Bytes* bytes : {&v22, &v23}) {
        auto copy = Read(*bytes);
        EXPECT_EQ(copy->GetLabel(), CString("Zq"));
        EXPECT_EQ(copy->GetLabelType(), CPicFrame::kLabelComment);
    }
}

TEST_F(KeyframeRecordTest, TheNewestRecordRoundTripsTheFrame) {
    CPicFrame frame;
    frame.SetDuration(kDuration, 0);
    frame.SetKeyModeLiteral(uint32_t(CPicFrame::kTweenMotion) | CPicFrame::kScale | CPicFrame::kRotate);
    frame.SetAccelerationLiteral(-40);
    frame.SetRotationDirectionLiteral(2);
    frame.SetRotationLoopsLiteral(3);
    frame.SetMorphTypeLiteral(1);
    frame.SetActionText(CString("stop();"));
    frame.SetCustomEaseLiteral(egrt::kEasePosition, kBent);
    frame.SetCustomEaseLiteral(egrt::kEaseScale, Curve({{0, 0, 0, 0, 0.5, 0.5}, {0.5, 0.5, 1, 1, 1, 1}}));
    auto copy = Read(Write(frame));
    EXPECT_EQ(copy->GetDuration(), kDuration);
    EXPECT_EQ(copy->GetKeyMode(), frame.GetKeyMode());
    EXPECT_EQ(copy->GetAcceleration(), -40);
    EXPECT_EQ(copy->GetRotationDirection(), 2);
    EXPECT_EQ(copy->GetRotationLoops(), 3);
    EXPECT_EQ(copy->GetMorphType(), 1);
    EXPECT_EQ(copy->GetActionText(), CString("stop();"));
    EXPECT_TRUE(copy->HasCustomEase());
    EXPECT_EQ(*copy->GetCustomEase(egrt::kEasePosition), kBent);
    EXPECT_TRUE(copy->GetCustomEase(egrt::kEaseScale)->points.empty()) << "a diagonal curve is the default";
}

TEST_F(KeyframeRecordTest, ACustomEaseOfAShapeTweenIsReadAndDropped) {
    CPicFrame frame;
    frame.SetKeyModeLiteral(CPicFrame::kTweenShape | 0x600);
    frame.SetCustomEaseLiteral(egrt::kEaseRotation, kBent);
    frame.SetLabelLiteral(CString("after"), CPicFrame::kLabelName);
    auto copy = Read(Write(frame));
    EXPECT_FALSE(copy->HasCustomEase());
    EXPECT_TRUE(copy->GetUseSingleEaseCurve());
    EXPECT_FALSE(copy->HasEaseArray());
    EXPECT_EQ(copy->GetLabel(), CString("after"));
}

TEST_F(KeyframeRecordTest, SoundFieldsRoundTripAndBadPointsAreReset) {
    CPicFrame frame;
    frame.SetSound(m_sound.get());
    frame.SetSoundEffect(SndEnvelopeModel::kFadeLeftToRight);
    frame.SetSoundLoops(4);
    frame.SetSoundInPoint44(200);
    frame.SetSoundOutPoint44(100);
    auto copy = Read(Write(frame));
    ASSERT_TRUE(copy->HasSound());
    EXPECT_EQ(copy->GetSound(), m_sound.get());
    EXPECT_EQ(m_sound->GetRefCount(), 2);
    EXPECT_EQ(*copy->GetSoundEnvelope(), *frame.GetSoundEnvelope());
    EXPECT_EQ(copy->GetSoundLoops(), 4);
    EXPECT_EQ(copy->GetSoundEffect(), SndEnvelopeModel::kFadeLeftToRight);
    EXPECT_EQ(copy->GetSoundInPoint44(), 0);
    EXPECT_EQ(copy->GetSoundOutPoint44(), 0x3FFFFFFF);

    m_doc->GetLibraryController()->Remove(m_sound.get());
    auto unknown = Read(Write(frame));
    EXPECT_FALSE(unknown->HasSound()) << "an id the document does not know leaves the frame silent";
    copy.reset();
    frame.SetSound(nullptr);
}

TEST_F(KeyframeRecordTest, AnEnvelopeOfMoreThanEightPointsKeepsTheFirstEightAndIsLogged) {
    CPicFrame frame;
    frame.SetSound(m_sound.get());
    frame.SetSoundEffect(SndEnvelopeModel::kFadeLeftToRight);
    frame.SetLabelLiteral(CString("tail"), CPicFrame::kLabelName);
    Bytes bytes = Write(frame);
    const size_t count = Find(bytes, {0x17, 0x5A}) + 2;
    ASSERT_EQ(bytes[count], 2);
    Bytes points;
    for (int i = 0; i < 8; ++i)
        points.insert(points.end(), {BYTE(i + 1), 0, 0, 0, BYTE(i), 0, BYTE(i), 0});
    bytes.insert(bytes.begin() + long(count) + 2 + 16, points.begin(), points.end());
    bytes[count] = 10;
    auto copy = Read(bytes);
    ASSERT_TRUE(copy->HasSound());
    const SoundEnvelope* envelope = copy->GetSoundEnvelope();
    EXPECT_EQ(envelope->count, 8);
    EXPECT_EQ(envelope->points[0], frame.GetSoundEnvelope()->points[0]);
    EXPECT_EQ(envelope->points[7].mark, 6u);
    EXPECT_EQ(copy->GetLabel(), CString("tail")) << "the fields after the envelope are still in step";
    ASSERT_FALSE(m_doc->GetLog().empty());
    EXPECT_NE(m_doc->GetLog().back().Find(CString("10 points")), -1);
    copy.reset();
    frame.SetSound(nullptr);
}

TEST_F(KeyframeRecordTest, OldRecordsReadTheirFieldsAndUnknownVersionsThrow) {
    CPicFrame frame;
    frame.SetDuration(kDuration, 0);
    frame.SetKeyModeLiteral(CPicFrame::kTweenMotion | 0x600);
    frame.SetAccelerationLiteral(12);
    const Bytes bytes = Write(frame);
    const size_t at = VersionAt(bytes);

    // A version-3 record ends after the acceleration.
    Bytes v3(bytes.begin(), bytes.begin() + long(at) + 7);
    v3[at] = 3;
    auto old = Read(v3);
    EXPECT_EQ(old->GetDuration(), kDuration);
    EXPECT_EQ(old->GetTweenType(), CPicFrame::kTweenMotion);
    EXPECT_EQ(old->GetAcceleration(), 12);
    EXPECT_FALSE(old->HasLabel());

    for (int version : {30, 255, 4, 18}) {
        SCOPED_TRACE(version);
        Bytes mangled = bytes;
        mangled[at] = BYTE(version);
        EXPECT_EQ(ReadCause(mangled), 3);
    }
}

TEST_F(KeyframeRecordTest, UntrustedCountsAreCheckedAgainstTheBytesLeft) {
    CPicFrame frame;
    frame.SetKeyModeLiteral(CPicFrame::kTweenMotion | 0x600);
    frame.SetCustomEaseLiteral(egrt::kEaseAll, kBent);
    Bytes bytes = Write(frame);
    // The six curves are last: five empty counts and then the bent one's two points.
    const size_t lastCount = bytes.size() - 2 * 48 - 4;
    ASSERT_EQ(bytes[lastCount], 2);
    for (const Bytes& count :
         {Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes{0xFF, 0xFF, 0xFF, 0xFF}, Bytes{3, 0, 0, 0}}) {
        Bytes mangled = bytes;
        std::copy(count.begin(), count.end(), mangled.begin() + long(lastCount));
        EXPECT_NE(ReadCause(mangled), -1);
    }

    CPicFrame pose;
    pose.SetDuration(50, 0);
    pose.SetKeyModeLiteral(CPicFrame::kTweenPose | 0x600);
    Bytes poseBytes = Write(pose);
    ASSERT_EQ(poseBytes.size() >= 4 && poseBytes[poseBytes.size() - 4], 0);
    poseBytes[poseBytes.size() - 4] = 0xFF;
    poseBytes[poseBytes.size() - 1] = 0x7F;
    EXPECT_NE(ReadCause(poseBytes), -1);
}

TEST_F(KeyframeRecordTest, CutShortAndMangledRecordsThrowAndNeverCrash) {
    CPicFrame frame;
    frame.SetSound(m_sound.get());
    frame.SetSoundEffect(SndEnvelopeModel::kFadeRightToLeft);
    frame.SetKeyModeLiteral(CPicFrame::kTweenMotion | 0x600);
    frame.SetCustomEaseLiteral(egrt::kEasePosition, kBent);
    frame.SetLabelLiteral(CString("label"), CPicFrame::kLabelName);
    frame.SetActionText(CString("play();"));
    const Bytes good = Write(frame);
    for (size_t cut = 0; cut < good.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_NE(ReadCause(Bytes(good.begin(), good.begin() + long(cut))), -1);
    }
    std::mt19937 random(77);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = good;
        for (int i = 1 + int(random() % 3); i > 0; --i)
            bytes[random() % bytes.size()] = BYTE(random());
        ReadCause(bytes);
    }
    frame.SetSound(nullptr);
    EXPECT_EQ(m_sound->GetRefCount(), 0) << "every frame read and freed released its sound";
}

TEST(WriteOXLCustomEaseTest, WritesAnchorsWithTheirInnerHandlesOnly) {
    RecordingOXLHandler handler;
    EXPECT_TRUE(WriteOXLCustomEase(&handler, CustomEase(), egrt::kEaseScale));
    EXPECT_TRUE(handler.lines.empty());
    EXPECT_TRUE(WriteOXLCustomEase(&handler, kBent, egrt::kEaseColor));
    EXPECT_EQ(handler.Transcript(), "startCustomEase 3\n"
                                    "addPoint 0 0\n"
                                    "addPoint 0.4 0.1\n"
                                    "addPoint 0.6 0.9\n"
                                    "addPoint 1 1\n"
                                    "endCustomEase\n");
}

} // namespace

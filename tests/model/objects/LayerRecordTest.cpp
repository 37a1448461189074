#include "../../framework/ArchiveBytes.h"
#include "TimelineFixture.h"
#include "TimelineRecords.h"
#include "framework/archive/CMemFile.h"
#include "framework/objects/ArrayClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using archive_bytes::Bytes;

namespace {

class LayerRecordTest : public TimelineFixture {
protected:
    // A free timeline of layers named from the top down, each with one keyframe.
    std::unique_ptr<CPicPage> Page(std::initializer_list<const char*> names) {
        auto page = std::make_unique<CPicPage>();
        CPicLayer* above = nullptr;
        for (const char* name : names) {
            CPicLayer* layer = AddLayerWithSpans(*page, {3});
            layer->SetName(CString(name), 0);
            // New layers go on top; keep the listed order from the top.
            if (above) {
                layer->Orphan();
                page->AddChild(layer, CPicObj::kAddBottom);
            }
            above = layer;
        }
        return page;
    }

    static int Children(const CPicObj* obj) {
        int n = 0;
        for (CPicObj* child = obj->GetFirstChild(); child; child = child->GetNext())
            ++n;
        return n;
    }

    static CPicLayer* Layer(CPicPage& page, int fromTop) {
        CPicObj* obj = page.GetFirstChild();
        for (int i = 0; i < fromTop; ++i)
            obj = obj->GetNext();
        return static_cast<CPicLayer*>(obj);
    }

    Bytes Write(CPicPage& page, int release) { return timeline_records::Write(page, *m_doc, release); }
    static std::unique_ptr<CPicPage> Read(const Bytes& bytes) { return timeline_records::Read(bytes); }
    static int ReadCause(const Bytes& bytes) { return timeline_records::ReadCause(bytes); }
};

TEST_F(LayerRecordTest, TheVersionFollowsTheReleaseBeingSavedFor) {
    const struct {
        int release;
        int version;
    } cases[] = {{4, 13}, {5, 8}, {6, 10}, {7, 11}, {9, 11}, {10, 13}, {11, 13}};
    CPicLayer layer;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(layer.GetVersionForStore(ar), 13);
    ar.m_pDocument = m_doc.get();
    for (const auto& c : cases) {
        m_doc->SetOxaVersionForSaveAs(c.release);
        EXPECT_EQ(layer.GetVersionForStore(ar), c.version) << c.release;
    }
    ar.Close();
}

TEST_F(LayerRecordTest, TheNewestRecordRoundTripsEveryField) {
    auto page = Page({"guide", "guided", "pose"});
    CPicLayer* guide = Layer(*page, 0);
    guide->SetGuide(1);
    Layer(*page, 1)->AttachGuide(guide);
    CPicLayer* pose = Layer(*page, 2);
    pose->SetToPoseLayer();
    pose->AssignPoseLocations({4, 9, 16});
    pose->SetHidden(1, 0);
    pose->SetLocked(1, 0);
    pose->SetLayerColor(SRGB{10, 20, 30, 255});
    pose->SetOutlineViewMode(1);
    pose->SetHeightMultiplier(3);
    pose->SetAutoNamed(1);

    auto copy = Read(Write(*page, 10));
    ASSERT_EQ(Children(copy.get()), 3);
    EXPECT_TRUE(Layer(*copy, 0)->IsGuideLayer());
    EXPECT_EQ(Layer(*copy, 1)->GetParentLayer(), Layer(*copy, 0));
    const CPicLayer* read = Layer(*copy, 2);
    EXPECT_EQ(read->GetName(), CString("pose"));
    EXPECT_TRUE(read->IsPoseLayer());
    EXPECT_EQ(read->GetPoseLocations(), (std::vector<int>{4, 9, 16}));
    EXPECT_TRUE(read->IsHidden());
    EXPECT_TRUE(read->IsLayerLocked());
    EXPECT_EQ(read->GetLayerColor().blue, 30);
    EXPECT_EQ(read->OutlineViewMode(), 1);
    EXPECT_EQ(read->GetHeightMultiplier(), 3);
    EXPECT_TRUE(read->IsAutoNamed());
    EXPECT_EQ(Children(read), 1);

    // Releases 7 to 9 know no pose layers.
    auto old = Read(Write(*page, 7));
    EXPECT_FALSE(Layer(*old, 2)->IsPoseLayer());
    EXPECT_TRUE(Layer(*old, 2)->GetPoseLocations().empty());
}

TEST_F(LayerRecordTest, Release5KeepsNamesGuidesAndMasksAndLosesFolders) {
    auto page = Page({"folder", "guide", "guided", "mask", "masked"});
    Layer(*page, 0)->SetFolder();
    CPicLayer* guide = Layer(*page, 1);
    guide->SetGuide(1);
    Layer(*page, 2)->AttachGuide(guide);
    CPicLayer* mask = Layer(*page, 3);
    mask->SetClipper(1, 0);
    Layer(*page, 4)->AttachMask(mask);

    CStringArray warnings;
    EXPECT_TRUE(Layer(*page, 0)->GetSerializeWarning(5, warnings));
    EXPECT_EQ(warnings.GetSize(), 1);
    CStringArray none;
    EXPECT_FALSE(Layer(*page, 0)->GetSerializeWarning(6, none));

    auto copy = Read(Write(*page, 5));
    EXPECT_EQ(Layer(*copy, 0)->GetName(), CString("folder")) << "release-5 records carry their names";
    EXPECT_TRUE(Layer(*copy, 0)->IsGuideLayer()) << "a folder is stored as a guide";
    EXPECT_TRUE(Layer(*copy, 1)->IsGuideLayer());
    EXPECT_EQ(Layer(*copy, 1)->GetParentLayer(), nullptr);
    EXPECT_EQ(Layer(*copy, 2)->GetKind(), CPicLayer::kNormal);
    EXPECT_EQ(Layer(*copy, 2)->GetParentLayer(), Layer(*copy, 1));
    EXPECT_TRUE(Layer(*copy, 3)->IsClipper());
    EXPECT_EQ(Layer(*copy, 3)->GetParentLayer(), nullptr);
    EXPECT_EQ(Layer(*copy, 4)->GetParentLayer(), Layer(*copy, 3));
}

TEST_F(LayerRecordTest, BadVersionsKindsAndCountsThrow) {
    auto page = Page({"only"});
    Layer(*page, 0)->SetToPoseLayer();
    Layer(*page, 0)->AssignPoseLocations({7});
    const Bytes good = Write(*page, 10);
    // The layer's record ends with: kind, a null parent, open 1, auto-named 0, type 2, count 1, value 7.
    const BYTE tail[] = {1, 0, 2, 1, 0, 0, 0, 7, 0, 0, 0};
    const auto at = std::search(good.begin(), good.end(), std::begin(tail), std::end(tail));
    ASSERT_NE(at, good.end());
    const size_t countAt = size_t(at - good.begin()) + 3, kindAt = countAt - 6;
    const BYTE name[] = {'o', 0, 'n', 0, 'l', 0, 'y', 0};
    const size_t nameAt =
        size_t(std::search(good.begin(), good.end(), std::begin(name), std::end(name)) - good.begin());
    // The wide name has a four-byte length prefix, after the version byte.
    const size_t versionAt = nameAt - 5;
    ASSERT_EQ(good[versionAt], 13);
    ASSERT_EQ(nameAt + sizeof name + 19, kindAt);
    const struct {
        size_t at;
        BYTE value;
        int cause;
    } cases[] = {{versionAt, 14, 3}, {countAt + 3, 0x7F, -2}, {countAt + 3, 0xFF, 3}, {kindAt, 9, 3}};
    for (const auto& c : cases) {
        Bytes bytes = good;
        bytes[c.at] = c.value;
        if (c.cause == -2)
            EXPECT_NE(ReadCause(bytes), -1);
        else
            EXPECT_EQ(ReadCause(bytes), c.cause);
    }
}

TEST_F(LayerRecordTest, CutShortAndMangledRecordsThrowAndNeverCrash) {
    auto page = Page({"guide", "guided", "mask", "masked"});
    CPicLayer* guide = Layer(*page, 0);
    guide->SetGuide(1);
    Layer(*page, 1)->AttachGuide(guide);
    CPicLayer* mask = Layer(*page, 2);
    mask->SetClipper(1, 0);
    Layer(*page, 3)->AttachMask(mask);
    for (int release : {5, 10}) {
        const Bytes good = Write(*page, release);
        for (size_t cut = 0; cut < good.size(); ++cut)
            EXPECT_NE(ReadCause(Bytes(good.begin(), good.begin() + long(cut))), -1) << cut;
        std::mt19937 random(release);
        for (int round = 0; round < 2000; ++round) {
            Bytes bytes = good;
            for (int i = 1 + int(random() % 3); i > 0; --i)
                bytes[random() % bytes.size()] = BYTE(random());
            ReadCause(bytes);
        }
    }
}

} // namespace

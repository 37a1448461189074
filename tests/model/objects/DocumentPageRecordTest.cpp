#include "../../framework/ArchiveBytes.h"
#include "TimelineFixture.h"
#include "framework/archive/CMemFile.h"
#include "utility/strings/MBCString.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using archive_bytes::Bytes;

namespace {

class DocumentPageRecordTest : public TimelineFixture {
protected:
    static std::u16string KeyText(const unsigned short* key) {
        std::u16string text;
        for (int i = 0; key[i]; ++i)
            text.push_back(char16_t(key[i]));
        return text;
    }

    static Bytes StoreKey(int version, const char16_t* key) {
        return archive_bytes::Store([&](CArchive& ar) {
            CDocumentPage::WriteString(ar, version, reinterpret_cast<const unsigned short*>(key));
        });
    }

    // The key read back, or the cause of the archive exception.
    static std::u16string LoadKey(int version, const Bytes& bytes, int* cause = nullptr) {
        unsigned short key[32];
        std::u16string text;
        const int c = archive_bytes::LoadCause(bytes, [&](CArchive& ar) {
            const int length = CDocumentPage::ReadString(ar, version, key);
            text = KeyText(key);
            EXPECT_EQ(size_t(length), text.size());
        });
        if (cause)
            *cause = c;
        return text;
    }
};

TEST_F(DocumentPageRecordTest, TheVersionFollowsTheReleaseBeingSavedFor) {
    const struct {
        int release;
        int version;
    } cases[] = {{4, 25}, {5, 12}, {6, 17}, {7, 22}, {8, 23}, {9, 24}, {10, 25}, {11, 25}};
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(CDocumentPage::GetVersionForStore(ar), 25);
    ar.m_pDocument = m_doc.get();
    for (const auto& c : cases) {
        m_doc->SetOxaVersionForSaveAs(c.release);
        EXPECT_EQ(CDocumentPage::GetVersionForStore(ar), c.version) << c.release;
    }

    // A screen page cannot be stored before release 8.
    CDocumentPage page;
    page.SetSymbolType(CDocumentPage::kScreen);
    m_doc->SetOxaVersionForSaveAs(7);
    EXPECT_FALSE(page.AllowSerialize(ar));
    m_doc->SetOxaVersionForSaveAs(8);
    EXPECT_TRUE(page.AllowSerialize(ar));
    ar.Close();
}

TEST_F(DocumentPageRecordTest, KeysRoundTripInBothFormsAndOnlyPlainKeysAreRead) {
    for (int version : {20, 21}) {
        SCOPED_TRACE(version);
        for (const char16_t* key : {u"P 1 1234567", u"k", u"abcdefghijklmnopqrstuvwxyz01234"}) {
            const Bytes bytes = StoreKey(version, key);
            EXPECT_EQ(LoadKey(version, bytes), key);
        }
    }
    // The multi-byte form counts the terminating zero; the UTF-16 form does not.
    EXPECT_EQ(StoreKey(20, u"ab"), (Bytes{3, 'a', 'b', 0}));
    EXPECT_EQ(StoreKey(21, u"ab"), (Bytes{2, 'a', 0, 'b', 0}));

    const Bytes refused[] = {
        {2, 'a', 0, '-', 0}, // a hyphen
        {0},                 // no key
        {32},                // longer than any key
        {2, 'a', 0, 0, 0},   // shorter than its count
        {3, 'a', 0},         // cut short
    };
    for (const Bytes& bytes : refused) {
        int cause = -1;
        LoadKey(21, bytes, &cause);
        EXPECT_EQ(cause, 3);
    }
    int cause = -1;
    LoadKey(20, Bytes{3, 'a', '-', 0}, &cause);
    EXPECT_EQ(cause, 3);
}

TEST_F(DocumentPageRecordTest, StringsAreMultiByteBeforeVersion21) {
    CString text("Scene 1");
    const Bytes old =
        archive_bytes::Store([&](CArchive& ar) { CDocumentPage::SerializeCString(ar, 20, text); });
    const Bytes wide =
        archive_bytes::Store([&](CArchive& ar) { CDocumentPage::SerializeCString(ar, 21, text); });
    EXPECT_EQ(old, archive_bytes::Store([&](CArchive& ar) { ar << MBCString(text); }));
    EXPECT_EQ(wide, archive_bytes::Store([&](CArchive& ar) { ar << text; }));
    for (const auto& [bytes, version] : {std::pair{old, 20}, std::pair{wide, 25}}) {
        CString back;
        archive_bytes::Load(bytes, [&](CArchive& ar) { CDocumentPage::SerializeCString(ar, version, back); });
        EXPECT_EQ(back, text);
    }
    CString ignored;
    EXPECT_EQ(archive_bytes::LoadCause(
                  wide, [&](CArchive& ar) { CDocumentPage::SerializeCString(ar, 26, ignored); }),
              3);
}

TEST_F(DocumentPageRecordTest, TheContentRecordCarriesTheTimeline) {
    CDocumentPage* scene = NewScene();
    CPicPage* timeline = scene->GetTimeline();
    timeline->GetLayerFromIndex(0)->SetName(CString("top"), 0);
    AddBox(timeline->GetLayerFromIndex(0)->FirstFrameInTime(), SRECT{0, 100, 0, 100});
    const Bytes bytes = archive_bytes::Store([&](CArchive& ar) { scene->SerializeContent(ar); });
    EXPECT_EQ(bytes[0], 1);

    CDocumentPage copy;
    archive_bytes::Load(bytes, [&](CArchive& ar) { EXPECT_EQ(copy.SerializeContent(ar), 1); });
    CPicObj::FreeLostList(0);
    ASSERT_NE(copy.GetTimeline(), nullptr);
    EXPECT_EQ(copy.GetTimeline()->GetOwner(), &copy);
    EXPECT_EQ(copy.GetTimeline()->GetLayerFromIndex(0)->GetName(), CString("top"));
    auto* box =
        dynamic_cast<TestBox*>(copy.GetTimeline()->GetLayerFromIndex(0)->FirstFrameInTime()->GetFirstChild());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->rect.xmax, 100);

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CDocumentPage partial;
        EXPECT_NE(archive_bytes::LoadCause(Bytes(bytes.begin(), bytes.begin() + long(cut)),
                                           [&](CArchive& ar) { partial.SerializeContent(ar); }),
                  -1)
            << cut;
        CPicObj::FreeLostList(1);
        EXPECT_EQ(partial.GetTimeline(), nullptr);
    }
}

TEST_F(DocumentPageRecordTest, TheFirstReleasesSingleDrawingBecomesATimeline) {
    CPicShape drawing;
    auto* plain = new TestBox(SRECT{0, 10, 0, 10});
    auto* backdrop = new TestBox(SRECT{0, 500, 0, 500});
    drawing.AddChild(plain, CPicObj::kAddTop);
    drawing.AddChild(backdrop, CPicObj::kAddTop);
    backdrop->Lock(1, 1);
    ASSERT_TRUE(backdrop->IsBackground());
    Bytes bytes = archive_bytes::Store([&](CArchive& ar) {
        ar << uint8_t(0);
        ar.WriteObject(&drawing);
    });

    CDocumentPage page;
    archive_bytes::Load(bytes, [&](CArchive& ar) { page.SerializeContent(ar); });
    CPicObj::FreeLostList(0);
    CPicPage* timeline = page.GetTimeline();
    ASSERT_NE(timeline, nullptr);
    ASSERT_EQ(timeline->GetNumLayers(), 2);
    CPicLayer* normal = timeline->GetLayerFromIndex(0);
    CPicLayer* background = timeline->GetLayerFromIndex(1);
    EXPECT_EQ(normal->GetName(), CString("Normal"));
    EXPECT_EQ(background->GetName(), CString("Background"));
    auto* first = static_cast<TestBox*>(normal->FirstFrameInTime()->GetFirstChild());
    auto* second = static_cast<TestBox*>(background->FirstFrameInTime()->GetFirstChild());
    EXPECT_EQ(first->rect.xmax, 10);
    EXPECT_EQ(second->rect.xmax, 500);
    EXPECT_FALSE(second->IsLocked());
    EXPECT_FALSE(second->IsBackground());
}

} // namespace

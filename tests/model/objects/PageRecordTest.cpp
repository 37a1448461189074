#include "../../framework/ArchiveBytes.h"
#include "TimelineFixture.h"
#include "TimelineRecords.h"
#include "model/symbols/ConnectionAcceptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using archive_bytes::Bytes;

// An object that others can connect to.
class TestAcceptorObj : public CPicObj {
    DECLARE_SERIAL(TestAcceptorObj)
public:
    TestAcceptorObj() { m_pConnectionAcceptor = &m_acceptor; }
    ConnectionAcceptor m_acceptor;
};
IMPLEMENT_SERIAL(TestAcceptorObj, CPicObj, 1)

namespace {

class PageRecordTest : public TimelineFixture {
protected:
    Bytes Write(CPicPage& page, int release) { return timeline_records::Write(page, *m_doc, release); }
    static std::unique_ptr<CPicPage> Read(const Bytes& bytes) { return timeline_records::Read(bytes); }
    static int ReadCause(const Bytes& bytes) { return timeline_records::ReadCause(bytes); }

    // Replaces the page's own record, the bytes after the layers, with the given ones.
    static Bytes WithPageRecord(Bytes bytes, size_t recordLength, const Bytes& record) {
        bytes.resize(bytes.size() - recordLength);
        bytes.insert(bytes.end(), record.begin(), record.end());
        return bytes;
    }

    static CPicLayer* Layer(CPicPage& page, int fromTop) { return page.GetLayerFromIndex(fromTop); }
};

TEST_F(PageRecordTest, TheRecordFollowsTheReleaseBeingSavedFor) {
    CPicPage page;
    AddLayerWithSpans(page, {10});
    page.AddGuide(CGuideLine(1, 400));
    const Bytes guide{1, 0, 0, 0, 0x90, 1, 0, 0};
    const Bytes one{1, 0, 0, 0};

    // Release 7: version 5 with both numbers, no current frame, then the guides.
    Bytes v5 = Write(page, 7);
    Bytes tail(v5.end() - 17, v5.end());
    EXPECT_EQ(tail[0], 5);
    EXPECT_EQ(Bytes(tail.begin() + 5, tail.begin() + 9), one);
    EXPECT_EQ(Bytes(tail.begin() + 9, tail.end()), guide);

    // Release 6: version 3 without the folder number and the current frame.
    Bytes v3 = Write(page, 6);
    EXPECT_EQ(v3[v3.size() - 15], 3);
    // Releases 8 on, and those before 5, write version 7 with the current frame.
    for (int release : {8, 11, 4}) {
        const Bytes v7 = Write(page, release);
        EXPECT_EQ(v7[v7.size() - 21], 7) << release;
    }

    for (const Bytes* bytes : {&v5, &v3}) {
        auto copy = Read(*bytes);
        EXPECT_EQ(copy->GetNumLayers(), 1);
        ASSERT_EQ(copy->GetGuides().size(), 1u);
        EXPECT_EQ(copy->GetGuides()[0], CGuideLine(1, 400));
        EXPECT_EQ(copy->GetCurrentFrame(), 0);
    }
}

TEST_F(PageRecordTest, StoredNumbersAreKeptAndTheCurrentFrameIsClamped) {
    CPicPage page;
    AddLayerWithSpans(page, {10});
    const Bytes bytes = Write(page, 10);
    // Version 7: next layer 0x0203, next folder 0x0405, current frame 12, no guides.
    const Bytes clamped = WithPageRecord(bytes, 13, {7, 3, 2, 5, 4, 12, 0, 0, 0, 0, 0, 0, 0});
    auto copy = Read(clamped);
    EXPECT_EQ(copy->GetCurrentFrame(), 9);
    EXPECT_EQ(copy->GetNextLayerID(0), 0x0203);
    EXPECT_EQ(copy->GetNextFolderID(0), 0x0405);

    // Version 4 carries neither number: the guides follow the version byte.
    auto v4 = Read(WithPageRecord(bytes, 13, {4, 1, 0, 0, 0, 0, 0, 0, 0, 0x20, 0, 0, 0}));
    ASSERT_EQ(v4->GetGuides().size(), 1u);
    EXPECT_EQ(v4->GetGuides()[0], CGuideLine(0, 0x20));

    EXPECT_EQ(ReadCause(WithPageRecord(bytes, 13, {8, 3, 2, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0})), 3);
    EXPECT_EQ(ReadCause(WithPageRecord(bytes, 13, {7, 3, 2, 5, 4, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F})), 3)
        << "a guide count beyond the bytes left";
    for (size_t cut = 1; cut <= 13; ++cut)
        EXPECT_NE(ReadCause(Bytes(bytes.begin(), bytes.end() - long(cut))), -1) << cut;
}

TEST_F(PageRecordTest, TheOldestRecordsGetTheirGuidesAndMasksArranged) {
    CPicPage page;
    const char* names[] = {"guide", "free", "guided", "mask", "masked"};
    for (const char* name : names)
        AddLayerWithSpans(page, {1})->SetName(CString(name), 0);
    // From the top: guide, free, guided (far below its guide), mask, and a layer the mask lost.
    Layer(page, 0)->SetGuide(1);
    Layer(page, 2)->AttachGuide(Layer(page, 0));
    Layer(page, 3)->SetClipper(1, 0);
    ASSERT_EQ(Layer(page, 4)->GetParentLayer(), nullptr);
    const Bytes bytes = Write(page, 10);
    auto copy = Read(WithPageRecord(bytes, 13, {1, 9, 0}));
    ASSERT_EQ(copy->GetNumLayers(), 5);
    const char* expected[] = {"free", "guide", "guided", "mask", "masked"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Layer(*copy, i)->GetName(), CString(expected[i])) << i;
    EXPECT_EQ(Layer(*copy, 2)->GetParentLayer(), Layer(*copy, 1));
    EXPECT_EQ(Layer(*copy, 4)->GetParentLayer(), Layer(*copy, 3)) << "the layer after a mask is masked";
    EXPECT_EQ(copy->GetNextLayerID(0), 9);
}

TEST_F(PageRecordTest, PendingConnectionsFindTheirAcceptorsByID) {
    CPicPage page;
    ConnectionAcceptor target, old, replacement;
    target.SetUniqueID("target");
    old.SetUniqueID("moved");
    replacement.SetUniqueID("moved");
    ConnectionInitiator first, second, lost;
    page.AddUIDForConnectionAcceptor(&target, 0);
    page.AddUIDForConnectionAcceptor(&old, 2);
    page.AddUIDForConnectionAcceptor(&replacement, 1);
    page.AddPicObjXn(&first, "a", 1, "target", 0);
    page.AddPicObjXn(&second, "target", 0, "moved", 1);
    page.AddPicObjXn(&lost, "c", 0, "nobody", 0);
    page.AddPicObjXn(nullptr, "d", 0, "target", 0);
    EXPECT_EQ(page.GetPendingXnCount(), 3u);

    {
        CPicPage::StSuppressResolvePicObjXns hold(&page);
        page.ResolvePicObjXns(0);
        EXPECT_EQ(page.GetPendingXnCount(), 3u);
    }
    page.ResolvePicObjXns(1);
    EXPECT_EQ(first.GetConnection(1), &target);
    EXPECT_EQ(second.GetConnection(0), &replacement) << "the object being replaced is passed over";
    EXPECT_FALSE(ConnectionInitiator::HasConnections(&lost));
    EXPECT_NE(std::string(target.GetUniqueID()), "target") << "objects read or pasted get new ids";
    EXPECT_EQ(std::string(replacement.GetUniqueID()), "moved");
    EXPECT_EQ(page.GetPendingXnCount(), 0u);
}

TEST_F(PageRecordTest, EveryPastedCopyGetsAnIDOfItsOwn) {
    CPicPage page;
    CPicLayer* layer = AddLayerWithSpans(page, {1});
    auto* obj = new TestAcceptorObj;
    obj->m_acceptor.SetUniqueID("original");
    layer->FirstFrameInTime()->AddChild(obj, CPicObj::kAddTop);
    const Bytes bytes = Write(page, 11);

    auto plain = Read(bytes);
    const auto idOf = [](CPicPage& p) {
        auto* copy =
            static_cast<TestAcceptorObj*>(p.GetLayerFromIndex(0)->FirstFrameInTime()->GetFirstChild());
        return std::string(copy->m_acceptor.GetUniqueID());
    };
    EXPECT_EQ(idOf(*plain), "original") << "opening a document keeps the ids";

    CClipContext context(m_doc.get(), nullptr);
    theClipContext = &context;
    auto pasted1 = Read(bytes);
    auto pasted2 = Read(bytes);
    theClipContext = nullptr;
    EXPECT_NE(idOf(*pasted1), "original");
    EXPECT_NE(idOf(*pasted2), "original");
    EXPECT_NE(idOf(*pasted1), idOf(*pasted2));
}

} // namespace

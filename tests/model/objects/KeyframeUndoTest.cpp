#include "TimelineFixture.h"
#include "model/library/CLibraryController.h"
#include "model/media/CMediaSound.h"
#include "model/objects/CPicFrameUndoItem.h"
#include "model/objects/CUndoTransaction.h"
#include "model/objects/TransactionBlock.h"
#include "model/objects/TransactionDescriptor.h"

#include <functional>
#include <sstream>

namespace {

class KeyframeUndoTest : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        m_scene = NewScene();
        m_frame = m_scene->DefaultLayer();
        m_doc->GetLibraryController()->Add(&m_sound);
    }
    void TearDown() override {
        m_scene->FreeTransactions(0);
        m_frame->DeallocateSoundData();
        m_doc->GetLibraryController()->Remove(&m_sound);
        TimelineFixture::TearDown();
    }

    void Edit(int type, const std::function<void()>& body) {
        TransactionBlock block(m_scene);
        block.BeginTransaction(0x100, TransactionDescriptor(type));
        body();
        block.EndTransaction();
    }
    int KeyframeItemsInNewestStep() const {
        int n = 0;
        for (CUndoItem* item = m_scene->GetUndoList()->m_pItems; item != nullptr; item = item->m_pNext)
            n += dynamic_cast<CPicFrameUndoItem*>(item) != nullptr ? 1 : 0;
        return n;
    }
    std::string Fields() const {
        std::ostringstream out;
        const CString& label = m_frame->GetLabel();
        out << "duration " << m_frame->GetDuration() << " mode " << m_frame->GetKeyMode() << " accel "
            << m_frame->GetAcceleration() << " rotation " << m_frame->GetRotationDirection() << "/"
            << m_frame->GetRotationLoops() << " bookmark " << m_frame->IsBookmark() << " label "
            << std::string(label.GetAsUniCharStr(), label.GetAsUniCharStr() + label.GetLength()) << "/"
            << m_frame->GetLabelType() << " sound " << m_frame->GetSound() << " loops " << m_frame->GetSoundLoops()
            << " sync " << m_frame->GetSoundSyncMode() << " script " << m_frame->GetActionText().GetLength();
        return out.str();
    }

    CMediaSound m_sound{9};
    CDocumentPage* m_scene = nullptr;
    CPicFrame* m_frame = nullptr;
};

TEST_F(KeyframeUndoTest, SettersOfOneTransactionRecordOneItemAndUndoRestoresEveryField) {
    const std::string before = Fields();
    Edit(131, [&] {
        m_frame->SetKeyMode(0x600 | CPicFrame::kTweenMotion);
        m_frame->SetRotation(1, 3);
        m_frame->SetAccelerationLiteral(40);
        m_frame->SetBookmark(true);
        m_frame->SetDuration(5, 0);
        const CString label(u"intro");
        m_frame->SetLabel(&label, CPicFrame::kLabelComment);
        m_frame->SetActionText(CString(u"stop();"));
    });
    EXPECT_EQ(KeyframeItemsInNewestStep(), 1);
    const std::string after = Fields();
    ASSERT_NE(after, before);

    m_scene->Undo();
    EXPECT_EQ(Fields(), before);
    m_scene->Redo();
    EXPECT_EQ(Fields(), after);

    // The next transaction records its own item.
    Edit(131, [&] { m_frame->SetBookmark(false); });
    EXPECT_EQ(KeyframeItemsInNewestStep(), 1);
    m_scene->Undo();
    EXPECT_EQ(Fields(), after);
}

TEST_F(KeyframeUndoTest, UndoingALabelLeavesTheSoundAndUndoingARemovalTakesTheSoundBack) {
    Edit(131, [&] {
        m_frame->SetSound(&m_sound);
        m_frame->SetSoundLoops(4);
    });
    const std::string withSound = Fields();
    Edit(131, [&] {
        const CString label(u"a");
        m_frame->SetLabel(&label, CPicFrame::kLabelName);
    });
    m_scene->Undo();
    EXPECT_EQ(Fields(), withSound);
    EXPECT_EQ(m_frame->GetSound(), &m_sound);

    Edit(131, [&] { m_frame->SetSound(nullptr); });
    EXPECT_FALSE(m_frame->HasSound());
    m_scene->Undo();
    EXPECT_EQ(m_frame->GetSound(), &m_sound) << "found in the document by its id";
    EXPECT_EQ(Fields(), withSound);
    m_scene->Redo();
    EXPECT_FALSE(m_frame->HasSound());
    m_scene->Undo();
    m_scene->Undo();
    m_scene->Undo();
    EXPECT_FALSE(m_frame->HasSound());
}

} // namespace

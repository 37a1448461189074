#include "TimelineFixture.h"

#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "model/library/CLibraryController.h"
#include "model/library/CLibraryUndoItems.h"
#include "model/media/CMediaSound.h"
#include "model/objects/CUndoTransaction.h"
#include "package/client/IOXLRecords.h"
#include "publish/components/CPersistentData.h"

#include <string>
#include <vector>

namespace {

class LibraryItemTest : public TimelineFixture {
protected:
    // The record of an item as written to an archive of the document.
    std::vector<uint8_t> Write(CLibraryItem& item, bool withDocument) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.m_pDocument = withDocument ? m_doc.get() : nullptr;
            item.Serialize(ar);
            ar.Close();
        }
        const auto length = file.GetLength();
        std::vector<uint8_t> bytes(length);
        file.Seek(0, CFile::begin);
        file.Read(bytes.data(), UINT(length));
        return bytes;
    }
    static void Read(CLibraryItem& item, std::vector<uint8_t> bytes) {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        item.Serialize(ar);
    }
};

// A library folder: the one kind of item that can hold others.
class TestFolder : public CMediaSound {
public:
    bool CanBeParent() override { return true; }
};

void PutWord(std::vector<uint8_t>& bytes, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(word >> (8 * i)));
}

} // namespace

TEST_F(LibraryItemTest, NewItemsAreUniqueAndOutsideTheTrash) {
    CMediaSound a;
    CMediaSound b;
    EXPECT_FALSE(a.GetID() == b.GetID());
    EXPECT_TRUE(a.GetParentID() == kNoParentID);
    EXPECT_FALSE(a.Trashed());
    EXPECT_FALSE(a.IsEditableWithExternalEditor());
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(a.HasUserProperties(), 0);
    EXPECT_TRUE(a.HasLinkage());
    EXPECT_FALSE(a.CanBeParent());

    TLibraryItemID parsed;
    EXPECT_TRUE(parsed.FromString(a.GetID().ToString(0), 0));
    EXPECT_TRUE(parsed == a.GetID());
    EXPECT_FALSE(parsed.FromString(CString(u"12345"), 1));
}

TEST_F(LibraryItemTest, TheTrashTakesItemsOutOfTheLibrary) {
    CMediaSound item;
    item.SetDocument(m_doc.get());
    CLibraryController* library = m_doc->GetLibraryController();
    library->Add(&item);
    item.SetParentID(kTrashFolderID);
    EXPECT_TRUE(item.Trashed());
    EXPECT_FALSE(library->Contains(&item));
    item.SetParentID(TLibraryItemID(1, 2));
    EXPECT_TRUE(library->Contains(&item));

    library->Remove(&item);
    item.SetParentID(TLibraryItemID(3, 4));
    EXPECT_FALSE(library->Contains(&item)) << "moving between folders touches neither";

    library->Add(&item);
    item.Delete();
    EXPECT_TRUE(item.Trashed());
    EXPECT_FALSE(library->Contains(&item));
}

TEST_F(LibraryItemTest, RecordsRoundTripAndOldVersionsRead) {
    CMediaSound item;
    item.SetParentID(TLibraryItemID(5, 6));
    item.SetExpanded(1);
    item.GetLinkageProps()->SetIdentifier(CString(u"snd"));
    item.SetSyncHint(CLibraryItem::kSyncHintKeys[0], CString(u"lib/a"));
    const std::vector<uint8_t> bytes = Write(item, false);
    CMediaSound back;
    Read(back, bytes);
    EXPECT_TRUE(back.GetID() == item.GetID());
    EXPECT_TRUE(back.GetParentID() == item.GetParentID());
    EXPECT_EQ(back.IsExpanded(), 1);
    EXPECT_TRUE(back.GetLinkageProps()->GetIdentifier() == u"snd");
    EXPECT_TRUE(back.GetSyncHint(CLibraryItem::kSyncHintKeys[0]) == u"lib/a");
    EXPECT_EQ(Write(back, false), bytes);

    // Version 3: one word for each id, no linkage.
    std::vector<uint8_t> old;
    PutWord(old, 3);
    PutWord(old, 77);
    PutWord(old, 88);
    PutWord(old, 1);
    CMediaSound three;
    Read(three, old);
    EXPECT_TRUE(three.GetParentID() == TLibraryItemID(77, 77));
    EXPECT_TRUE(three.GetID() == TLibraryItemID(88, 88));
    EXPECT_EQ(three.IsExpanded(), 1);
    EXPECT_EQ(three.GetLinkageProps()->GetType(), CLinkageProps::kNone);
}

TEST_F(LibraryItemTest, OlderReleasesGetOlderRecords) {
    CMediaSound item;
    item.SetSyncHint(CLibraryItem::kSyncHintKeys[1], CString(u"x"));
    m_doc->SetOxaVersionForSaveAs(6);
    const std::vector<uint8_t> release6 = Write(item, true);
    EXPECT_EQ(release6[0], 5);
    m_doc->SetOxaVersionForSaveAs(7);
    const std::vector<uint8_t> release7 = Write(item, true);
    EXPECT_EQ(release7[0], 6);
    EXPECT_GT(release7.size(), release6.size()) << "only version 6 carries persistent data";

    CStringArray warnings;
    EXPECT_EQ(item.GetSerializeWarning(6, warnings), 1);
    EXPECT_EQ(warnings.GetSize(), 1);
    EXPECT_EQ(item.GetSerializeWarning(7, warnings), 0);
}

TEST_F(LibraryItemTest, CorruptRecordsThrowWithoutReadingPastTheData) {
    CMediaSound item;
    item.SetSyncHint(CLibraryItem::kSyncHintKeys[2], CString(u"abc"));
    const std::vector<uint8_t> good = Write(item, false);
    std::vector<std::vector<uint8_t>> bad;
    for (size_t cut = 0; cut < good.size(); cut += 3)
        bad.emplace_back(good.begin(), good.begin() + long(cut));
    std::vector<uint8_t> newer = good;
    newer[0] = 7;
    bad.push_back(newer);
    std::vector<uint8_t> negative = good;
    negative[3] = 0x80;
    bad.push_back(negative);
    for (const auto& bytes : bad) {
        SCOPED_TRACE(bytes.size());
        CMediaSound target;
        try {
            Read(target, bytes);
            ADD_FAILURE() << "read a damaged record";
        } catch (CException* e) {
            e->Delete();
        }
    }
}

TEST_F(LibraryItemTest, SyncHintsAndPersistentData) {
    CMediaSound item;
    EXPECT_TRUE(item.GetSyncHint(CLibraryItem::kSyncHintKeys[3]).IsEmpty());
    item.SetDocument(m_doc.get());
    item.GetLinkageProps()->GetSourceInfo()->SetFilePath(CString(u"/shared.oxa"));
    item.GetLinkageProps()->GetSourceInfo()->SetLibraryPath(CString(u"Sounds/a"));
    item.GetLinkageProps()->GetSourceInfo()->SetID(TLibraryItemID(1, 9));
    item.AddSyncHints(1);
    item.AddSyncHints(0);
    EXPECT_TRUE(item.GetSyncHint(CLibraryItem::kSyncHintKeys[3]) == u"Sounds/a");
    EXPECT_TRUE(item.GetSyncHint(CLibraryItem::kSyncHintKeys[4]) == TLibraryItemID(1, 9).ToString(0));
    EXPECT_TRUE(item.GetSyncHint(CLibraryItem::kSyncHintKeys[1]) == item.GetID().ToString(0));
    item.RemoveSyncHints();
    for (const unsigned short* key : CLibraryItem::kSyncHintKeys)
        EXPECT_TRUE(item.GetSyncHint(key).IsEmpty());

    item.AddPersistentDataItem(new CStringPersistentData(CString(u"k"), CString(u"1")));
    item.AddPersistentDataItem(new CStringPersistentData(CString(u"k"), CString(u"2")));
    EXPECT_EQ(item.GetPersistentData()->GetCount(), 1);
    item.RemovePersistentDataItem(CString(u"k"));
    EXPECT_EQ(item.GetPersistentData()->GetCount(), 0);
    item.AddPersistentDataItem(nullptr);
}

TEST_F(LibraryItemTest, AFolderTakesItsChildrenToItsNewIdentity) {
    TestFolder folder;
    CMediaSound child;
    CMediaSound other;
    for (CLibraryItem* item : std::vector<CLibraryItem*>{&folder, &child, &other}) {
        item->SetDocument(m_doc.get());
        m_doc->GetLibraryController()->Add(item);
    }
    child.SetParentID(folder.GetID());
    const TLibraryItemID old = folder.GetID();
    folder.AssumeNewIdentity();
    EXPECT_FALSE(folder.GetID() == old);
    EXPECT_TRUE(child.GetParentID() == folder.GetID());
    EXPECT_TRUE(other.GetParentID() == kNoParentID);

    TestFolder loose;
    const TLibraryItemID kept = loose.GetID();
    loose.AssumeNewIdentity();
    EXPECT_TRUE(loose.GetID() == kept) << "a folder outside a document keeps its id";
    for (CLibraryItem* item : std::vector<CLibraryItem*>{&folder, &child, &other})
        m_doc->GetLibraryController()->Remove(item);
}

TEST_F(LibraryItemTest, LinkageInThePackageForm) {
    CMediaSound imported;
    imported.SetDocument(m_doc.get());
    m_doc->m_exportURL = CString(u"shared.swf");
    CLinkageProps* linkage = imported.GetLinkageProps();
    linkage->SetType(CLinkageProps::kImported);
    linkage->SetIdentifier(CString(u"Beep"));
    linkage->SetURL(CString(u"shared.swf"));
    egrt::COXLDOMItem record;
    imported.SetLinkageForOXLItem(record);
    imported.SetLibraryItemIdForOXLItem(record);
    EXPECT_TRUE(record.importForRuntimeSharing);
    EXPECT_EQ(record.identifier, "Beep");
    EXPECT_EQ(record.url, "") << "the document's own export address is left out";
    linkage->SetURL(CString(u"other.swf"));
    imported.SetLinkageForOXLItem(record);
    EXPECT_EQ(record.url, "other.swf");

    CMediaSound exported;
    exported.GetLinkageProps()->SetType(CLinkageProps::kExported);
    exported.GetLinkageProps()->SetExportType(CLinkageProps::kExportToScript | CLinkageProps::kExportInFirstFrame);
    exported.GetLinkageProps()->SetIdentifier(CString(u"Clip"));
    exported.GetLinkageProps()->SetURL(CString(u"not written"));
    egrt::COXLDOMItem out;
    exported.SetLinkageForOXLItem(out);
    exported.SetLibraryItemIdForOXLItem(out);
    EXPECT_TRUE(out.exportForScript);
    EXPECT_TRUE(out.exportInFirstFrame);
    EXPECT_FALSE(out.exportForRuntimeSharing);
    EXPECT_EQ(out.url, "");

    CMediaSound back;
    back.GetLinkageForOXLItem(out);
    back.GetLibraryItemIdForOXLItem(out);
    EXPECT_TRUE(back.GetID() == exported.GetID());
    EXPECT_EQ(back.GetLinkageProps()->GetType(), CLinkageProps::kExported);
    EXPECT_EQ(back.GetLinkageProps()->GetExportType(),
              CLinkageProps::kExportToScript | CLinkageProps::kExportInFirstFrame);
    EXPECT_TRUE(back.GetLinkageProps()->GetIdentifier() == u"Clip");
}

TEST_F(LibraryItemTest, ReplacingADataItemRecordsARemovalAndAnAddition) {
    CMediaSound item;
    item.AddPersistentDataItem(new CStringPersistentData(CString(u"k"), CString(u"1")));
    CUndoTransaction step;
    CUndoTransaction::theUndo = &step;
    item.AddPersistentDataItem(new CStringPersistentData(CString(u"k"), CString(u"2")));
    CUndoTransaction::theUndo = nullptr;
    int removals = 0;
    int additions = 0;
    for (CUndoItem* undo = step.m_pItems; undo != nullptr; undo = undo->m_pNext) {
        removals += dynamic_cast<CRemoveLibDataUndoItem*>(undo) != nullptr;
        additions += dynamic_cast<CAddLibDataUndoItem*>(undo) != nullptr;
    }
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(additions, 1);
    ASSERT_EQ(item.GetPersistentData()->GetCount(), 1);
    EXPECT_TRUE(item.GetSyncHint(reinterpret_cast<const unsigned short*>(u"k")) == u"2");
}

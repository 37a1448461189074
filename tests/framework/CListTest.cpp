#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/objects/ArrayClasses.h"
#include "framework/objects/ListClasses.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

int CountBlocks(const CPlex* p) {
    int n = 0;
    for (; p != nullptr; p = p->pNext)
        ++n;
    return n;
}

CString Joined(const CStringList& list) {
    CString out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out += list.GetNext(pos);
    return out;
}

// Stores through an archive into a memory file and hands back the bytes.
template <class Store> std::vector<BYTE> Stored(Store store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const UINT size = UINT(file.GetLength());
    std::vector<BYTE> bytes(size);
    file.Seek(0, CFile::begin);
    file.Read(bytes.data(), size);
    return bytes;
}

template <class Load> void Loaded(std::vector<BYTE> bytes, Load load) {
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
}

} // namespace

TEST(CList, BlocksAreRecycledAndFreedWhenEmpty) {
    CPtrList list(4);
    std::vector<POSITION> positions;
    for (int i = 0; i < 5; ++i)
        positions.push_back(list.AddTail(reinterpret_cast<void*>(uintptr_t(i + 1))));
    EXPECT_EQ(CountBlocks(list.GetBlocks()), 2);
    // Nodes of one block are handed out in address order.
    EXPECT_LT(reinterpret_cast<uintptr_t>(positions[0]), reinterpret_cast<uintptr_t>(positions[1]));

    // Shrinking keeps the blocks; a freed node is the next one handed out.
    list.RemoveAt(positions[2]);
    EXPECT_EQ(list.AddHead(static_cast<void*>(nullptr)), positions[2]);
    EXPECT_EQ(CountBlocks(list.GetBlocks()), 2);

    while (!list.IsEmpty())
        list.RemoveTail();
    EXPECT_EQ(list.GetBlocks(), nullptr);
    list.AddTail(static_cast<void*>(nullptr));
    EXPECT_EQ(CountBlocks(list.GetBlocks()), 1);
}

TEST(CList, InsertionsAtNullPositionsAndLinks) {
    CStringList list;
    const POSITION only = list.InsertBefore(nullptr, char16_units(u"b"));
    EXPECT_EQ(list.GetHeadPosition(), only);
    EXPECT_EQ(list.GetTailPosition(), only);
    list.InsertAfter(nullptr, char16_units(u"d"));
    list.InsertBefore(nullptr, char16_units(u"a"));
    list.InsertAfter(only, char16_units(u"c"));
    EXPECT_EQ(Joined(list), CString(u"abcd"));

    // Walking backwards sees the same links.
    CString backwards;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        backwards += list.GetPrev(pos);
    EXPECT_EQ(backwards, CString(u"dcba"));
    EXPECT_EQ(list.RemoveHead(), CString(u"a"));
    EXPECT_EQ(list.RemoveTail(), CString(u"d"));
    EXPECT_EQ(Joined(list), CString(u"bc"));
}

TEST(CList, FindIndexAndFind) {
    CStringList list;
    for (const char16_t* s : {u"x", u"y", u"x", u"X"})
        list.AddTail(char16_units(s));
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), CString(u"y"));

    const POSITION first = list.Find(char16_units(u"x"));
    EXPECT_EQ(first, list.FindIndex(0));
    // The start position's own element is skipped; the comparison is case-sensitive.
    EXPECT_EQ(list.Find(char16_units(u"x"), first), list.FindIndex(2));
    EXPECT_EQ(list.Find(char16_units(u"X")), list.FindIndex(3));
    EXPECT_EQ(list.Find(char16_units(u"x"), list.FindIndex(2)), nullptr);
}

TEST(CList, AddWholeLists) {
    CStringList a, b;
    a.AddTail(char16_units(u"1"));
    b.AddTail(char16_units(u"2"));
    b.AddTail(char16_units(u"3"));
    a.AddTail(&b);
    a.AddHead(&b);
    EXPECT_EQ(Joined(a), CString(u"23123"));
    a.AddTail(&a);
    EXPECT_EQ(Joined(a), CString(u"2312323123"));
}

TEST(CList, StringListRoundTripAppendsToHeldElements) {
    CStringList stored;
    for (const char16_t* s : {u"one", u"", u"three"})
        stored.AddTail(char16_units(s));
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { stored.Serialize(ar); });
    // The count, then each string in the 16-bit form.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0xFF);

    CStringList loaded;
    loaded.AddTail(char16_units(u"a"));
    loaded.AddTail(char16_units(u"b"));
    Loaded(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetCount(), 5);
    EXPECT_EQ(Joined(loaded), CString(u"abonethree"));
}

TEST(CList, ObjectListRoundTripSharesRepeatedObjects) {
    auto* inner = new CStringList;
    inner->AddTail(char16_units(u"deep"));
    CObList stored;
    stored.AddTail(inner);
    stored.AddTail(static_cast<CObject*>(nullptr));
    stored.AddTail(inner);
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { ar.WriteObject(&stored); });
    delete inner;

    CObList* loaded = nullptr;
    Loaded(bytes, [&](CArchive& ar) { ar >> loaded; });
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetCount(), 3);
    CObject* first = loaded->GetHead();
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CStringList)));
    EXPECT_EQ(Joined(*static_cast<CStringList*>(first)), CString(u"deep"));
    EXPECT_EQ(loaded->GetAt(loaded->FindIndex(1)), nullptr);
    EXPECT_EQ(loaded->GetTail(), first);
    delete first;
    delete loaded;
}

TEST(CList, LoadingRejectsAnotherClassAndTruncation) {
    CStringList strings;
    strings.AddTail(char16_units(u"text"));
    const std::vector<BYTE> bytes = Stored([&](CArchive& ar) { ar.WriteObject(&strings); });

    CObList* wrong = nullptr;
    try {
        Loaded(bytes, [&](CArchive& ar) { ar >> wrong; });
        FAIL() << "a string list was read as an object list";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        e->Delete();
    }
    EXPECT_EQ(wrong, nullptr);

    // New-class tag, schema, name length and the 11 bytes of "CStringList" come first.
    const size_t recordEnd = 2 + 2 + 2 + 11;
    struct Case {
        size_t cut;
        int cause;
    } cases[] = {{0, CArchiveException::endOfFile},
                 {1, CArchiveException::endOfFile},
                 {5, CArchiveException::endOfFile},
                 {recordEnd - 3, CArchiveException::badClass}, // a name cut short
                 {recordEnd + 1, CArchiveException::endOfFile},
                 {bytes.size() - 1, CArchiveException::endOfFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cut);
        const size_t cut = c.cut;
        std::vector<BYTE> truncated(bytes.begin(), bytes.begin() + cut);
        truncated.reserve(1);
        try {
            Loaded(truncated, [&](CArchive& ar) { delete ar.ReadObject(nullptr); });
            FAIL() << "a cut archive was read";
        } catch (CArchiveException* e) {
            EXPECT_EQ(e->m_cause, c.cause);
            e->Delete();
        }
    }
}

#include "ArchiveBytes.h"
#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/objects/MapClasses.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CString IterationOrder(const CMapStringToPtr& map) {
    CString keys;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        keys += key;
    }
    return keys;
}

} // namespace

TEST(HashKey, Values) {
    EXPECT_EQ(HashKey<const unsigned short*>(char16_units(u"ab")), 97u * 33 + 98);
    EXPECT_EQ(HashKey<const char*>("\xE9"), 0xFFFFFFE9u);
    EXPECT_EQ(HashKey<CaseInsensitiveString>(char16_units(u"AbC")),
              HashKey<const unsigned short*>(char16_units(u"abc")));
    EXPECT_EQ(HashKey<CaseInsensitiveString>(CaseInsensitiveString(nullptr)), 0u);
    EXPECT_EQ(HashKey<void*>(reinterpret_cast<void*>(uintptr_t(0x1234))), 0x123u);
    EXPECT_EQ(HashKey<WORD>(WORD(0xFFFF)), 0xFFFu);
    // Wraps on 32 bits.
    const std::u16string longKey(40, u'z');
    UINT expected = 0;
    for (char16_t c : longKey)
        expected = expected * 33 + c;
    EXPECT_EQ(HashKey<const unsigned short*>(char16_units(longKey.c_str())), expected);
}

TEST(CMap, TableIsMadeLazilyWith17Buckets) {
    CMapStringToPtr map;
    void* value = reinterpret_cast<void*>(1);
    EXPECT_FALSE(map.Lookup(char16_units(u"a"), value));
    EXPECT_EQ(value, reinterpret_cast<void*>(1));
    UINT bucket = 99;
    EXPECT_EQ(map.GetAssocAt(char16_units(u"a"), bucket), nullptr);
    EXPECT_EQ(bucket, 97u % 17);
    EXPECT_FALSE(map.HasHashTable());

    map[char16_units(u"a")] = &map;
    EXPECT_TRUE(map.HasHashTable());
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    EXPECT_TRUE(map.Lookup(char16_units(u"a"), value));
    EXPECT_EQ(value, &map);
}

TEST(CMap, IterationVisitsBucketsInOrderNewestFirst) {
    // "a" (97) and "r" (114) share bucket 12; "b" is bucket 13; "c" bucket 14; "B" (66) bucket 15.
    CMapStringToPtr map;
    for (const char16_t* key : {u"c", u"a", u"b", u"r", u"B"})
        map[char16_units(key)] = nullptr;
    EXPECT_EQ(IterationOrder(map), CString(u"rabcB"));

    map.RemoveKey(char16_units(u"r"));
    EXPECT_EQ(IterationOrder(map), CString(u"abcB"));
    EXPECT_FALSE(map.RemoveKey(char16_units(u"r")));
}

TEST(CMap, KeysCompareExactlyOrWithoutCase) {
    CMapStringToPtr exact;
    exact[char16_units(u"abc")] = &exact;
    void* value = nullptr;
    EXPECT_FALSE(exact.Lookup(char16_units(u"ABC"), value));

    CMap<CString, CaseInsensitiveString, unsigned long, unsigned long> anyCase;
    anyCase[CaseInsensitiveString(char16_units(u"abc"))] = 7;
    unsigned long found = 0;
    EXPECT_TRUE(anyCase.Lookup(CaseInsensitiveString(char16_units(u"ABC")), found));
    EXPECT_EQ(found, 7u);
    anyCase[CaseInsensitiveString(char16_units(u"aBc"))] = 8;
    EXPECT_EQ(anyCase.GetCount(), 1);

    // "Ab" and "BA" have the same whole hash, not only the same bucket.
    ASSERT_EQ(HashKey<const unsigned short*>(char16_units(u"Ab")),
              HashKey<const unsigned short*>(char16_units(u"BA")));
    exact[char16_units(u"Ab")] = &anyCase;
    exact[char16_units(u"BA")] = &found;
    EXPECT_TRUE(exact.Lookup(char16_units(u"Ab"), value));
    EXPECT_EQ(value, &anyCase);
    EXPECT_TRUE(exact.RemoveKey(char16_units(u"BA")));
    EXPECT_FALSE(exact.Lookup(char16_units(u"BA"), value));
    EXPECT_TRUE(exact.Lookup(char16_units(u"Ab"), value));
}

TEST(CMap, RemovingTheLastKeyFreesEverything) {
    CMapStringToString map;
    map.InitHashTable(29, FALSE);
    map.SetAt(char16_units(u"k"), char16_units(u"v"));
    EXPECT_EQ(map.GetHashTableSize(), 29u);
    EXPECT_TRUE(map.RemoveKey(char16_units(u"k")));
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_FALSE(map.HasHashTable());
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    map.SetAt(char16_units(u"k2"), char16_units(u"v2"));
    EXPECT_EQ(map.GetHashTableSize(), 29u);
    map.RemoveAll();
    map[char16_units(u"k3")] = char16_units(u"v3");
    EXPECT_TRUE(map.HasHashTable());
    EXPECT_EQ(map.GetHashTableSize(), 29u);
}

TEST(CMap, PointerAndWordKeysHashByDividingBy16) {
    CMapPtrToWord byPointer;
    UINT bucket = 0;
    byPointer.GetAssocAt(reinterpret_cast<void*>(uintptr_t(0x1230)), bucket);
    EXPECT_EQ(bucket, 0x123u % 17);
    byPointer[&bucket] = 5;
    WORD w = 0;
    EXPECT_TRUE(byPointer.Lookup(&bucket, w));
    EXPECT_EQ(w, 5);

    CMapWordToPtr byWord;
    byWord.GetAssocAt(WORD(1000), bucket);
    EXPECT_EQ(bucket, (1000u / 16) % 17);
}

TEST(CMap, ManyKeysSurviveRemovalAndReuse) {
    CMapStringToPtr map(3);
    std::vector<CString> keys;
    for (int i = 0; i < 200; ++i) {
        CString key;
        key.Format(u"key%d", i);
        keys.push_back(key);
        map[key] = reinterpret_cast<void*>(uintptr_t(i));
    }
    for (int i = 0; i < 200; i += 2)
        EXPECT_TRUE(map.RemoveKey(keys[size_t(i)]));
    EXPECT_EQ(map.GetCount(), 100);
    for (int i = 0; i < 200; ++i) {
        void* value = nullptr;
        EXPECT_EQ(bool(map.Lookup(keys[size_t(i)], value)), i % 2 == 1);
    }
    int visited = 0;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        ++visited;
    }
    EXPECT_EQ(visited, 100);
}

TEST(CMap, StringMapsRoundTripInIterationOrder) {
    CMapStringToString stored;
    stored.SetAt(char16_units(u"alpha"), char16_units(u"1"));
    stored.SetAt(char16_units(u"beta"), char16_units(u""));
    stored.SetAt(char16_units(u"gamma"), char16_units(u"3"));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
    }
    file.Seek(0, CFile::begin);
    CMapStringToString loaded;
    loaded.SetAt(char16_units(u"beta"), char16_units(u"old"));
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetCount(), 3);
    CString value;
    EXPECT_TRUE(loaded.Lookup(char16_units(u"beta"), value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(loaded.Lookup(char16_units(u"gamma"), value));
    EXPECT_EQ(value, CString(u"3"));

    // The same table size and insertion history give the same order on the second store.
    CMemFile again;
    {
        CArchive ar(&again, CArchive::store);
        stored.Serialize(ar);
    }
    EXPECT_EQ(again.GetLength(), file.GetLength());
}

TEST(CMap, StringToObjectMapStoresObjectReferences) {
    auto* shared = new CMapStringToString;
    shared->SetAt(char16_units(u"x"), char16_units(u"y"));
    CMapStringToOb stored;
    stored.SetAt(char16_units(u"one"), shared);
    stored.SetAt(char16_units(u"two"), shared);
    stored.SetAt(char16_units(u"none"), nullptr);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
    }
    delete shared;
    file.Seek(0, CFile::begin);
    CMapStringToOb loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    CObject* one = nullptr;
    CObject* two = nullptr;
    CObject* none = &loaded;
    ASSERT_TRUE(loaded.Lookup(char16_units(u"one"), one));
    ASSERT_TRUE(loaded.Lookup(char16_units(u"two"), two));
    ASSERT_TRUE(loaded.Lookup(char16_units(u"none"), none));
    EXPECT_EQ(one, two);
    EXPECT_EQ(none, nullptr);
    ASSERT_TRUE(one->IsKindOf(RUNTIME_CLASS(CMapStringToString)));
    CString y;
    EXPECT_TRUE(static_cast<CMapStringToString*>(one)->Lookup(char16_units(u"x"), y));
    delete one;
}

TEST(CMap, StringToObjectMapBytesFollowTheIterationOrder) {
    CMapStringToOb stored;
    stored.SetAt(char16_units(u"c"), nullptr);
    stored.SetAt(char16_units(u"a"), nullptr);
    stored.SetAt(char16_units(u"b"), nullptr);
    const archive_bytes::Bytes bytes = archive_bytes::Store([&](CArchive& ar) { stored.Serialize(ar); });
    // The count, then per key (buckets 12, 13, 14) its UTF-16 string and a null object tag.
    const archive_bytes::Bytes expected = {0x03, 0x00,                                    //
                                           0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00, 0x00, 0x00, //
                                           0xFF, 0xFE, 0xFF, 0x01, 'b', 0x00, 0x00, 0x00, //
                                           0xFF, 0xFE, 0xFF, 0x01, 'c', 0x00, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
}

TEST(CMap, WordToObjectMapStoresOnlyItsClass) {
    CMapWordToOb stored;
    stored.SetAt(WORD(7), &stored);
    const archive_bytes::Bytes asObject =
        archive_bytes::Store([&](CArchive& ar) { ar.WriteObject(&stored); });
    const archive_bytes::Bytes classOnly =
        archive_bytes::Store([&](CArchive& ar) { ar.WriteClass(RUNTIME_CLASS(CMapWordToOb)); });
    EXPECT_EQ(asObject, classOnly);
    CObject* loaded = nullptr;
    archive_bytes::Load(asObject, [&](CArchive& ar) { loaded = ar.ReadObject(RUNTIME_CLASS(CMapWordToOb)); });
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(static_cast<CMapWordToOb*>(loaded)->GetCount(), 0);
    delete loaded;
}

// Loading never trusts a stored count or length: bad data ends in an archive exception, and the
// entries read before it stay in the map.
TEST(CMap, CorruptArchivedMapsThrowArchiveExceptions) {
    using archive_bytes::Bytes;
    const Bytes oneKey = {0xFF, 0xFE, 0xFF, 0x01, 'k', 0x00};
    auto with = [&](Bytes head, const Bytes& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"no count", {}, CArchiveException::endOfFile},
        {"huge count, no entries", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, CArchiveException::endOfFile},
        {"count beyond the entries", with(with({0x05, 0x00}, oneKey), {0x00, 0x00}),
         CArchiveException::endOfFile},
        {"key longer than the data",
         {0x01, 0x00, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x10, 0x00, 'k', 0},
         CArchiveException::endOfFile},
        {"object index never stored", with(with({0x01, 0x00}, oneKey), {0x05, 0x00}),
         CArchiveException::badIndex},
        {"unknown class",
         with(with({0x01, 0x00}, oneKey), {0xFF, 0xFF, 0x00, 0x00, 0x05, 0x00, 'N', 'o', 'S', 'u', 'c'}),
         CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapStringToOb objects;
        EXPECT_EQ(archive_bytes::LoadCause(c.bytes, [&](CArchive& ar) { objects.Serialize(ar); }), c.cause);
        CMapStringToString strings;
        EXPECT_NE(archive_bytes::LoadCause(c.bytes, [&](CArchive& ar) { strings.Serialize(ar); }), -1);
    }
    // The complete entry before the end of the data was kept.
    CMapStringToOb partial;
    archive_bytes::LoadCause(cases[2].bytes, [&](CArchive& ar) { partial.Serialize(ar); });
    EXPECT_EQ(partial.GetCount(), 1);
}

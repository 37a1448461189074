#include "utility/collections/FArray.h"
#include "utility/collections/FMap.h"
#include "utility/strings/WSTRING.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

TEST(FArrayTest, GrowsToTheRequestPlus64) {
    FArray<int> three(3);
    EXPECT_EQ(three.GetLength(), 3);
    EXPECT_EQ(three.GetCapacity(), 67);
    FArray<int> a(3);
    for (int i = 3; i < 67; ++i) {
        a.Push(i);
    }
    EXPECT_EQ(a.GetCapacity(), 67);
    a.Push(67);
    EXPECT_EQ(a.GetCapacity(), 132);
    a.Push(a[0]);
    EXPECT_EQ(a[68], 0);
}

TEST(FArrayTest, InsertDeleteAndCopy) {
    FArray<WSTRING> a;
    for (const char16_t* s : {u"1", u"2", u"3", u"4", u"5"}) {
        a.Push(WSTRING(s));
    }
    EXPECT_EQ(a.Delete(1, 2), 3);
    EXPECT_EQ(a[0], WSTRING(u"1"));
    EXPECT_EQ(a[1], WSTRING(u"4"));
    EXPECT_EQ(a[2], WSTRING(u"5"));
    a.Insert(0, WSTRING(u"0"));
    FArray<WSTRING> b(a);
    b = b;
    ASSERT_EQ(b.GetLength(), 4);
    EXPECT_EQ(b[0], WSTRING(u"0"));
    EXPECT_EQ(b[3], WSTRING(u"5"));
    b.Clear();
    EXPECT_EQ(b.GetCapacity(), 0);
}

TEST(FArrayTest, SortOrdersAnyInput) {
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 17, 500}) {
        SCOPED_TRACE(n);
        FArray<int> a;
        std::vector<int> expected;
        for (int i = 0; i < n; ++i) {
            int v = int(random() % 50);
            a.Push(v);
            expected.push_back(v);
        }
        a.Sort();
        std::sort(expected.begin(), expected.end());
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(a[i], expected[size_t(i)]);
        }
    }
    int values[] = {3, 1, 2};
    FArray<int*> ptrs;
    for (int& v : values) {
        ptrs.Push(&v);
    }
    ptrs.SortPtrs(0, 2);
    EXPECT_EQ(*ptrs[0], 1);
    EXPECT_EQ(*ptrs[2], 3);
}

TEST(FMapTest, BehavesLikeAMapAndGivesBackItsTable) {
    FMap<int, int, int, int> map;
    std::map<int, int> model;
    std::mt19937 random(3);
    for (int i = 0; i < 2000; ++i) {
        int key = int(random() % 300);
        if (random() % 3 == 0) {
            EXPECT_EQ(map.RemoveKey(key), model.erase(key) == 1);
        } else {
            map[key] = i;
            model[key] = i;
        }
    }
    EXPECT_EQ(map.GetCount(), int(model.size()));
    std::map<int, int> seen;
    auto* pos = map.BeforeStart();
    while (pos != nullptr) {
        int k = 0, v = 0;
        map.GetNextAssoc(pos, k, v);
        seen[k] = v;
    }
    EXPECT_EQ(seen, model);

    for (const auto& [k, v] : model) {
        EXPECT_TRUE(map.RemoveKey(k));
    }
    EXPECT_FALSE(map.HasHashTable());
    EXPECT_FALSE(map.Contains(1));
    map[1] = 2;
    EXPECT_EQ(map.GetHashTableSize(), 17u);
}

TEST(FMapTest, CaseInsensitiveWideKeys) {
    FMap<WSTRING, const WSTRING&, int, int> map;
    map.SetCaseSensitive(false);
    map[WSTRING(u"Name")] = 1;
    map[WSTRING(u"name")] = 2;
    EXPECT_EQ(map.GetCount(), 1);
    int v = 0;
    EXPECT_TRUE(map.Lookup(WSTRING(u"NAME"), v));
    EXPECT_EQ(v, 2);
}

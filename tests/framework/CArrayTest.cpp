#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

namespace {

CString Joined(const CStringArray& a) {
    CString out;
    for (int i = 0; i < a.GetSize(); ++i)
        out += a[i].IsEmpty() ? CString(u"_") : a[i];
    return out;
}

} // namespace

TEST(CArray, GrowthSteps) {
    struct Case {
        int size;     // elements before the growth (block exactly this big)
        int growBy;   // 0: automatic
        int expected; // block size after adding one element
    } cases[] = {
        {0, 0, 1}, {100, 0, 112}, {16, 0, 20}, {10000, 0, 11024}, {3, 0, 7}, {10, 5, 15}, {10, 1, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CPtrArray a;
        a.SetSize(c.size, c.growBy);
        ASSERT_EQ(a.GetMaxSize(), c.size);
        a.Add(nullptr);
        EXPECT_EQ(a.GetSize(), c.size + 1);
        EXPECT_EQ(a.GetMaxSize(), c.expected);
    }
}

TEST(CArray, SetAtGrowAllocatesExactlyAndZeroFills) {
    CDWordArray numbers;
    numbers.SetAtGrow(5, 77);
    EXPECT_EQ(numbers.GetSize(), 6);
    EXPECT_EQ(numbers.GetMaxSize(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(numbers[i], 0u);
    EXPECT_EQ(numbers[5], 77u);

    CStringArray strings;
    strings.SetAtGrow(3, char16_units(u"x"));
    EXPECT_EQ(Joined(strings), CString(u"___x"));
}

TEST(CArray, ResizeToZeroFreesTheBlock) {
    CStringArray a;
    a.SetSize(40);
    a.SetAt(39, CString(u"last"));
    a.SetSize(0);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.GetMaxSize(), 0);
    a.SetSize(3);
    EXPECT_EQ(a.GetMaxSize(), 3);
    EXPECT_TRUE(a[2].IsEmpty());
}

TEST(CArray, ShrinkingReleasesStringsAndRegrowingGivesEmptyOnes) {
    CStringArray a;
    a.SetSize(4);
    for (int i = 0; i < 4; ++i)
        a.SetAt(i, CString(u"s"));
    a.SetSize(1);
    a.SetSize(4);
    EXPECT_EQ(Joined(a), CString(u"s___"));
    EXPECT_EQ(a.GetMaxSize(), 4);
}

TEST(CArray, InsertAndRemoveKeepOrderAndBlock) {
    CStringArray a;
    for (const char16_t* s : {u"a", u"b", u"c", u"d"})
        a.Add(char16_units(s));
    a.InsertAt(2, char16_units(u"x"), 3);
    EXPECT_EQ(Joined(a), CString(u"abxxxcd"));

    const int maxBefore = a.GetMaxSize();
    a.RemoveAt(1, 5);
    EXPECT_EQ(Joined(a), CString(u"ad"));
    EXPECT_EQ(a.GetMaxSize(), maxBefore);

    // Inserting beyond the end opens empty elements up to the index.
    a.InsertAt(4, char16_units(u"z"));
    EXPECT_EQ(Joined(a), CString(u"ad__z"));

    CWordArray w;
    for (WORD v : {1, 2, 3, 4})
        w.Add(v);
    w.InsertAt(0, 9, 2);
    w.RemoveAt(3, 2);
    ASSERT_EQ(w.GetSize(), 4);
    const WORD expected[] = {9, 9, 1, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w[i], expected[i]);
}

TEST(CArray, AppendAndCopy) {
    CStringArray a, b;
    a.Add(char16_units(u"a"));
    b.Add(char16_units(u"b"));
    b.Add(char16_units(u"c"));
    EXPECT_EQ(a.Append(b), 1);
    EXPECT_EQ(Joined(a), CString(u"abc"));
    EXPECT_EQ(a.Append(a), 3);
    EXPECT_EQ(Joined(a), CString(u"abcabc"));

    CStringArray copy;
    copy.Add(char16_units(u"old"));
    copy.Copy(b);
    EXPECT_EQ(Joined(copy), CString(u"bc"));
    // Copies share nothing observable: changing one leaves the other.
    copy.SetAt(0, CString(u"q"));
    EXPECT_EQ(Joined(b), CString(u"bc"));
}

TEST(CArray, ElementValueFromOwnBlockSurvivesGrowth) {
    CStringArray a;
    a.Add(char16_units(u"first"));
    for (int i = 0; i < 20; ++i)
        a.Add(a[0]);
    EXPECT_EQ(a[20], CString(u"first"));
}

TEST(CArray, RunTimeClasses) {
    struct Case {
        CRuntimeClass* cls;
        bool creatable;
        UINT schema;
    } cases[] = {
        {RUNTIME_CLASS(CByteArray), true, 0},       {RUNTIME_CLASS(CWordArray), true, 0},
        {RUNTIME_CLASS(CDWordArray), true, 0},      {RUNTIME_CLASS(CObArray), true, 0},
        {RUNTIME_CLASS(CStringArray), true, 0},     {RUNTIME_CLASS(CPtrArray), false, 0xFFFF},
        {RUNTIME_CLASS(CUIntArray), false, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls->m_lpszClassName);
        EXPECT_EQ(c.cls->m_wSchema, c.schema);
        EXPECT_EQ(c.cls->m_pfnCreateObject != nullptr, c.creatable);
        EXPECT_EQ(c.cls->m_pBaseClass, RUNTIME_CLASS(CObject));
        if (c.creatable) {
            CObject* made = c.cls->CreateObject();
            EXPECT_EQ(made->GetRuntimeClass(), c.cls);
            delete made;
        }
    }
}

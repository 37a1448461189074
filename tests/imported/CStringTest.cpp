#include "imported/coretypes/CString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

std::u16string Text(const CString& s) {
    return std::u16string(s.GetAsUniCharStr(), s.GetAsUniCharStr() + s.GetLength());
}

} // namespace

TEST(CStringTest, CopiesShareTheBufferUntilOneChanges) {
    CString a(u"shared");
    CString b(a);
    EXPECT_EQ(a.GetAsUniCharStr(), b.GetAsUniCharStr());
    b.SetAt(0, 'S');
    EXPECT_EQ(Text(a), u"shared");
    EXPECT_EQ(Text(b), u"Shared");
    CString c;
    c = a;
    c += u"!";
    EXPECT_EQ(Text(a), u"shared");
    EXPECT_EQ(Text(c), u"shared!");
    a += a; // appending itself
    EXPECT_EQ(Text(a), u"sharedshared");
}

TEST(CStringTest, ConstructsFromEveryForm) {
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_EQ(Text(CString(u"abc")), u"abc");
    EXPECT_EQ(Text(CString(CString(u"abcdef").GetAsUniCharStr(), 2)), u"ab");
    EXPECT_EQ(Text(CString(static_cast<unsigned short>('x'), 3)), u"xxx");
    EXPECT_EQ(Text(CString("caf\x8E")), u"café"); // 8-bit text is Mac Roman
    EXPECT_EQ(Text(CString("abcdef", 3)), u"abc");
    EXPECT_EQ(Text(CString(static_cast<const unsigned short*>(nullptr))), u"");
}

TEST(CStringTest, EditsInPlace) {
    CString s(u"  hello world  ");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_EQ(Text(s), u"hello world");
    EXPECT_EQ(s.Replace('o', '0'), 2);
    EXPECT_EQ(Text(s), u"hell0 w0rld");
    EXPECT_EQ(s.Replace(CString(u"l"), CString(u"LL")), 3);
    EXPECT_EQ(Text(s), u"heLLLL0 w0rLLd");
    EXPECT_EQ(s.Remove('L'), 6);
    EXPECT_EQ(Text(s), u"he0 w0rd");
    EXPECT_EQ(s.Delete(2, 100), 2);
    EXPECT_EQ(s.Insert(1, 'x'), 3);
    EXPECT_EQ(s.Insert(99, 'z'), 4);
    EXPECT_EQ(Text(s), u"hxez");
    s.MakeReverse();
    EXPECT_EQ(Text(s), u"zexh");
    s = u"MiXeD É";
    s.MakeLower();
    EXPECT_EQ(Text(s), u"mixed É");
    s = u"xxabcxx";
    s.TrimLeft('x');
    s.TrimRight('x');
    EXPECT_EQ(Text(s), u"abc");
}

TEST(CStringTest, ExtractsAndSearchesWithClampedRanges) {
    const CString s(u"abcdef");
    EXPECT_EQ(Text(s.Left(2)), u"ab");
    EXPECT_EQ(Text(s.Left(-1)), u"");
    EXPECT_EQ(Text(s.Right(2)), u"ef");
    EXPECT_EQ(Text(s.Right(99)), u"abcdef");
    EXPECT_EQ(Text(s.Mid(4)), u"ef");
    EXPECT_EQ(Text(s.Mid(2, 99)), u"cdef");
    EXPECT_EQ(Text(s.Mid(99, 2)), u"");
    EXPECT_EQ(Text(s.SpanIncluding(CString(u"bac"))), u"abc");
    EXPECT_EQ(Text(s.SpanExcluding(CString(u"dz"))), u"abc");
    EXPECT_EQ(s.Find('c'), 2);
    EXPECT_EQ(s.Find('c', 3), -1);
    EXPECT_EQ(s.Find(CString(u"de")), 3);
    EXPECT_EQ(s.Find(CString(u"de"), 99), -1);
    EXPECT_EQ(CString(u"abcabc").ReverseFind('b'), 4);
    EXPECT_EQ(s.FindOneOf(CString(u"xfe")), 4);
    EXPECT_EQ(s.FindOneOf(CString(u"xyz")), -1);
    EXPECT_EQ(CString(u"ABC").CompareNoCase(CString(u"abc")), 0);
    EXPECT_LT(CString(u"abc").CompareNoCase(CString(u"ABD")), 0);
}

// Each pair is made in both orders, so that whichever buffer lands at the lower address, one of
// the two would be misordered if the comparison fell back to the addresses.
TEST(CStringTest, OrdersByTextInEveryComparisonAndInPairs) {
    const std::pair<const char16_t*, const char16_t*> lowerFirst[] = {
        {u"a", u"b"}, {u"", u"a"}, {u"ab", u"abc"}, {u"Z", u"a"}, {u"Layer 1", u"Layer 1 copy"}};
    for (size_t i = 0; i < std::size(lowerFirst); ++i) {
        const auto& [low, high] = lowerFirst[i];
        for (bool lowMadeFirst : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "pair " << i << (lowMadeFirst ? ", low made first" : ", high made first"));
            const CString made1(lowMadeFirst ? low : high);
            const CString made2(lowMadeFirst ? high : low);
            const CString& a = lowMadeFirst ? made1 : made2;
            const CString& b = lowMadeFirst ? made2 : made1;
            EXPECT_TRUE(a < b);
            EXPECT_TRUE(a <= b);
            EXPECT_TRUE(b > a);
            EXPECT_TRUE(b >= a);
            EXPECT_FALSE(b < a);
            EXPECT_TRUE(a < static_cast<const unsigned short*>(b));
            EXPECT_TRUE(static_cast<const unsigned short*>(a) < b);
            EXPECT_TRUE(std::make_pair(a, CString(u"x")) < std::make_pair(b, CString(u"x")));
            EXPECT_TRUE(std::make_pair(CString(u"x"), a) < std::make_pair(CString(u"x"), b));
            EXPECT_TRUE(std::make_tuple(a, 1) < std::make_tuple(b, 0));
        }
    }
    EXPECT_TRUE(CString(u"same") <= CString(u"same"));
    EXPECT_FALSE(CString(u"same") < CString(u"same"));
}

TEST(CStringTest, KeysAndSortsPairsByText) {
    std::map<std::pair<CString, CString>, int> table;
    for (const char16_t* group : {u"Vector", u"Html", u"Png"})
        for (const char16_t* name : {u"Width", u"Quality", u"Height"})
            table[{CString(group), CString(name)}] = 1;
    table[{CString(u"Html"), CString(u"Width")}] = 2;
    std::u16string order;
    for (const auto& [key, value] : table)
        order += Text(key.first) + u"." + Text(key.second) + u" ";
    EXPECT_EQ(order, u"Html.Height Html.Quality Html.Width Png.Height Png.Quality Png.Width "
                     u"Vector.Height Vector.Quality Vector.Width ");
    EXPECT_EQ(table.size(), 9u);
    EXPECT_EQ((table[{CString(u"Html"), CString(u"Width")}]), 2);

    std::vector<std::pair<CString, int>> words;
    for (const char16_t* w : {u"pear", u"apple", u"fig", u"banana", u"apple"})
        words.emplace_back(CString(w), int(words.size()));
    std::sort(words.begin(), words.end());
    std::u16string sorted;
    for (const auto& [word, index] : words)
        sorted += Text(word) + u" ";
    EXPECT_EQ(sorted, u"apple apple banana fig pear ");
    EXPECT_EQ(words[0].second, 1);
    EXPECT_EQ(words[1].second, 4);
}

TEST(CStringTest, FormatsWithUtf16Format) {
    CString s;
    const CString name(u"wörld");
    s.Format(u"[%d|%5s|%-4s|%.2f|%x|%c|%S|%%]", -42, name.GetAsUniCharStr(), CString(u"ab").GetAsUniCharStr(),
             3.14159, 255u, 'Q', "narrow");
    EXPECT_EQ(Text(s), u"[-42|wörld|ab  |3.14|ff|Q|narrow|%]");
    s.Format(u"%ld %lu %s", -5L, 7UL, static_cast<const unsigned short*>(nullptr));
    EXPECT_EQ(Text(s), u"-5 7 (null)");
}

TEST(CStringTest, BufferAccessSetsTheLength) {
    CString a(u"abc");
    CString b(a);
    unsigned short* p = b.GetBuffer(10);
    EXPECT_NE(p, a.GetAsUniCharStr()); // a shared buffer is copied first
    p[3] = 'd';
    p[4] = 0;
    b.ReleaseBuffer();
    EXPECT_EQ(Text(b), u"abcd");
    EXPECT_EQ(Text(a), u"abc");
    unsigned short* q = b.GetBufferSetLength(2);
    EXPECT_EQ(q[2], 0);
    EXPECT_EQ(Text(b), u"ab");
    b.GetBuffer(5)[0] = 'X';
    b.ReleaseBuffer(1);
    EXPECT_EQ(Text(b), u"X");
}

TEST(CStringTest, MacTextRoundTripsAndIsCut) {
    unsigned char pascal[300];
    CString(u"déjà").ToMac(pascal, sizeof pascal);
    EXPECT_EQ(pascal[0], 4);
    CString back;
    back.FromMac(pascal);
    EXPECT_EQ(Text(back), u"déjà");

    CString(static_cast<unsigned short>('a'), 400).ToMac(pascal, sizeof pascal);
    EXPECT_EQ(pascal[0], 255);
    CString(u"abcdef").ToMac(pascal, 4);
    EXPECT_EQ(pascal[0], 3);
}

TEST(CStringTest, TakesFileSystemNamesUpToTheirLength) {
    HFSUniStr255 name{};
    name.length = 3;
    std::copy_n(u"abcdef", 6, name.unicode);
    CString s;
    s.SetFromHFSUniStr255(name);
    EXPECT_EQ(Text(s), u"abc");
    name.length = 999; // corrupt: capped at the array
    s.SetFromHFSUniStr255(name);
    EXPECT_EQ(s.GetLength(), 255);
}

TEST(CStringTest, LoadsNumberedStringsFromSearchedTables) {
    CString s(u"unchanged");
    EXPECT_FALSE(s.LoadString(424242));
    EXPECT_EQ(Text(s), u"unchanged");

    const CString text(u"from the table");
    CString::DefineString("CStringTest", 424242, text);
    EXPECT_FALSE(s.LoadString(424242)); // defined but not searched yet
    CString::AddStringTableForSearch("CStringTest");
    EXPECT_TRUE(s.LoadString(424242));
    EXPECT_EQ(Text(s), u"from the table");
}

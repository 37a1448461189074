#include "utility/strings/STRING.h"
#include "utility/strings/WSTRING.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::u16string Text(const WSTRING& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetData()), size_t(s.GetLength()));
}
} // namespace

TEST(ValueStringTest, CopiesShareUntilOneWrites) {
    WSTRING empty;
    WSTRING copy(empty);
    copy += u'x';
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(copy.GetCapacity(), 64);

    WSTRING a(u"shared");
    WSTRING b(a);
    EXPECT_TRUE(a.SharesBufferWith(b));
    EXPECT_EQ(a.GetReferenceCount(), 2);
    b += WSTRING(u"!");
    EXPECT_FALSE(a.SharesBufferWith(b));
    EXPECT_EQ(Text(a), u"shared");
    EXPECT_EQ(Text(b), u"shared!");

    WSTRING c(a);
    EXPECT_EQ(c.Replace('a', 'a'), 0);
    EXPECT_TRUE(c.SharesBufferWith(a));
    EXPECT_EQ(c.Replace('a', 'o'), 1);
    EXPECT_EQ(Text(a), u"shared");
    EXPECT_EQ(Text(c), u"shored");
}

TEST(ValueStringTest, BuffersComeFromThePoolOfTheirSize) {
    struct Case {
        int length, capacity;
    } cases[] = {{1, 64}, {64, 64}, {65, 128}, {200, 256}, {512, 512}, {513, 513}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string bytes(size_t(c.length), 'q');
        STRING s(bytes.c_str());
        EXPECT_EQ(s.GetCapacity(), c.capacity);
        EXPECT_EQ(s.GetLength(), c.length);
        EXPECT_EQ(s.GetData()[c.length], 0);
    }
    // Appending within the pool keeps the buffer.
    STRING grow("abc");
    const char* before = grow.GetData();
    for (int i = 0; i < 60; ++i) {
        grow += 'd';
    }
    EXPECT_EQ(grow.GetData(), before);
    grow += 'e';
    grow += 'f';
    EXPECT_EQ(grow.GetCapacity(), 128);
}

TEST(ValueStringTest, SearchAndSlicesFollowTheIndexRules) {
    WSTRING abc(u"abc");
    EXPECT_EQ(abc.Find(static_cast<unsigned short>(0), 0), 3);
    EXPECT_EQ(abc.Find(static_cast<unsigned short>('a'), 3), -1);
    EXPECT_EQ(abc.ReverseFind('z'), -1);
    EXPECT_EQ(abc.ReverseFind(0), 3);
    EXPECT_EQ(abc.Find(reinterpret_cast<const unsigned short*>(u"bc"), 0), 1);
    EXPECT_EQ(abc.Find(reinterpret_cast<const unsigned short*>(u""), 2), 2);
    EXPECT_EQ(abc.Find(reinterpret_cast<const unsigned short*>(u"c"), 4), -1);

    WSTRING abcd(u"abcd");
    EXPECT_EQ(Text(abcd.Mid(-2, 2)), u"ab");
    EXPECT_EQ(Text(abcd.Mid(3, 10)), u"d");
    EXPECT_TRUE(abcd.Mid(9, 1).IsEmpty());
    EXPECT_TRUE(abcd.Mid(0, 4).SharesBufferWith(abcd));
    EXPECT_TRUE(abcd.Left(7).SharesBufferWith(abcd));
    EXPECT_TRUE(abcd.Left(-1).IsEmpty());

    WSTRING d(abcd);
    EXPECT_EQ(d.Delete(1, 99), 4);
    EXPECT_EQ(Text(d), u"a");
    EXPECT_EQ(Text(abcd), u"abcd");
    EXPECT_EQ(Text(abcd + WSTRING(u"e") + abcd), u"abcdeabcd");
}

TEST(ValueStringTest, CaseRulesFoldOnlyAscii) {
    WSTRING mixed(u"ÄbC");
    mixed.MakeLower();
    EXPECT_EQ(Text(mixed), u"Äbc");
    EXPECT_EQ(WSTRING(u"Name").CompareNoCase(WSTRING(u"nAME")), 0);
    EXPECT_GT(WSTRING(u"b").Compare(WSTRING(u"a")), 0);
    EXPECT_EQ(WSTRING(u"\xFFFF").Compare(WSTRING(u"a")), 0xFFFF - 'a');
    EXPECT_EQ(FHashKey<WSTRING>(WSTRING(u"A"), true), 65u);
    EXPECT_EQ(FHashKey<WSTRING>(WSTRING(u"A"), false), 97u);
    EXPECT_EQ(FHashKey<WSTRING>(WSTRING(u"\u00C0"), false), 0xC0u);
    EXPECT_TRUE((FCompareElements<WSTRING, WSTRING>(WSTRING(u"Ab"), WSTRING(u"aB"), false)));
    EXPECT_FALSE((FCompareElements<WSTRING, WSTRING>(WSTRING(u"Ab"), WSTRING(u"aB"), true)));
}

TEST(ValueStringTest, BufferAccessKeepsTheTerminator) {
    WSTRING s(u"hello");
    WSTRING other(s);
    unsigned short* chars = s.GetBuffer(2);
    EXPECT_FALSE(s.SharesBufferWith(other));
    chars[2] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(Text(s), u"he");
    s.GetBufferSetLength(70);
    EXPECT_EQ(s.GetLength(), 70);
    EXPECT_EQ(s.GetCapacity(), 128);
    EXPECT_EQ(s.GetData()[70], 0);
}

TEST(ValueStringTest, ConversionsRoundTripThroughUtf8) {
    WSTRING text(u"caf\u00E9 \U0001F600");
    STRING utf8;
    utf8.WideToUTF8(text);
    EXPECT_STREQ(utf8.GetData(), "caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_TRUE(utf8.IsValidUTF8());
    EXPECT_FALSE(STRING("\xFF").IsValidUTF8());

    // A private buffer larger than the result keeps the converted length.
    WSTRING back;
    back.GetBufferSetLength(300);
    back.FromUTF8(utf8);
    EXPECT_EQ(back.GetLength(), text.GetLength());
    EXPECT_EQ(back, text);

    WSTRING ascii;
    ascii.FromMBCS("plain");
    EXPECT_EQ(Text(ascii), u"plain");
    STRING mb;
    mb.WideToMBCS(ascii);
    EXPECT_STREQ(mb.GetData(), "plain");
}

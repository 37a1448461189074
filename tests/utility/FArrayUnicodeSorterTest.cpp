#include "utility/collections/FArray.h"
#include "utility/strings/FArrayUnicodeSorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CString S(const char16_t* text) {
    return CString(text);
}

} // namespace

TEST(FArrayUnicodeSorterTest, LatinLettersFollowTheCollationString) {
    const FArrayUnicodeSorter less;
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool aFirst;
    } cases[] = {
        {u"Alpha", u"beta", true}, // every capital before every small letter
        {u"beta", u"Alpha", false},
        {u"\u00C4rger", u"Bad", true}, // A with diaeresis is filed with A
        {u"Zebra", u"\u00C4rger", false},
        {u"\u00DF", u"a", true}, // sharp s files with the capital S
        {u"T", u"\u00DF", false},
        {u"abc", u"abd", true},
        {u"ab", u"abc", true}, // a prefix falls back to the plain order
        {u"a1", u"a2", true},  // neither digit is a letter: plain order
        {u"a-", u"ab", false}, // letters sort before everything else
        {u"ab", u"a-", true},
        {u"same", u"same", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(less(S(c.a), S(c.b)), c.aFirst);
    }
}

TEST(FArrayUnicodeSorterTest, SortsAnArrayOfWords) {
    FArray<CString, FArrayUnicodeSorter> words;
    for (const char16_t* w : {u"beta", u"Alpha", u"\u00E9t\u00E9", u"Zoo", u"apple", u"9lives"})
        words.Push(S(w));
    words.Sort();
    std::vector<std::u16string> sorted;
    for (int i = 0; i < words.GetLength(); ++i)
        sorted.emplace_back(reinterpret_cast<const char16_t*>(words[i].GetAsUniCharStr()));
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"Alpha", u"Zoo", u"apple", u"beta", u"\u00E9t\u00E9",
                                                   u"9lives"}));
}

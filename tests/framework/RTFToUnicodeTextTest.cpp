#include "framework/drawing/RTFToUnicodeText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::u16string Extract(const std::string& rtf) {
    nzstring<unsigned short> out;
    RTFToUnicodeText(rtf.data(), rtf.size(), out);
    EXPECT_NE(out.c_str(), nullptr);
    EXPECT_EQ(out.c_str()[out.length()], 0);
    return std::u16string(reinterpret_cast<const char16_t*>(out.c_str()), out.length());
}

TEST(RTFToUnicodeText, ExtractsDocumentText) {
    struct Case {
        std::string rtf;
        std::u16string text;
    };
    const Case cases[] = {
        {R"({\rtf1 Hello})", u"Hello"},
        {R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fswiss Helvetica;}}{\colortbl;\red255\green0\blue0;}
\f0\fs24 \cf1 Red\par Two\tab x})",
         u"Red\nTwo\tx"},
        {R"({\rtf1 caf\'e9 \{\}\\})", u"caf\u00e9 {}\\"},
        {R"({\rtf1\uc1 \u8364?\u-4064?x\uc0\u20320 y})", u"\u20ac\uf020x\u4f60y"},
        {R"({\rtf1{\*\generator Foo;}{\*\unknown hidden}A\~B})", u"A\u00a0B"},
        {R"({\rtf1\ansicpg1251 \'cf})", u"\u041f"},
        {"{\\rtf1 a\\bin3 {}}b}", u"ab"},
        {R"({\rtf1 truncated)", u"truncated"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Extract(c.rtf), c.text) << c.rtf;
}

TEST(RTFToUnicodeText, NonRtfAndHostileDataGiveEmptyOrPartialTextSafely) {
    EXPECT_EQ(Extract("Hello, plain text"), u"");
    EXPECT_EQ(Extract(""), u"");
    nzstring<unsigned short> out;
    RTFToUnicodeText(nullptr, 10, out);
    EXPECT_EQ(out.length(), 0u);
    EXPECT_EQ(Extract("{\\rtf1" + std::string(100000, '{') + "x"), u""); // nesting is bounded
    Extract("{\\rtf1 \\'");
    Extract("{\\rtf1 \\'4");
    Extract("{\\rtf1 \\bin999999999 x}");
    Extract("{\\rtf1 \\u99999999999999999999 \\uc-5 \\ansicpg999999 \\'ff}");

    std::mt19937 random(6);
    const std::string alphabet = "{}\\'*u0123456789abcdefxyz -\r\n\xff\x80";
    for (int i = 0; i < 2000; ++i) {
        std::string data = "{\\rtf1 ";
        const size_t length = random() % 200;
        for (size_t j = 0; j < length; ++j)
            data += alphabet[random() % alphabet.size()];
        Extract(data);
    }
}

TEST(RTFToUnicodeText, ReleasingThePoolTwiceDrainsOnce) {
    ReleaseNSPool();
    EXPECT_EQ(sNSAutoreleasePool, nullptr);
    AllocateNSPool();
    EXPECT_NE(sNSAutoreleasePool, nullptr);
    ReleaseNSPool();
    ReleaseNSPool();
    EXPECT_EQ(sNSAutoreleasePool, nullptr);
}

} // namespace

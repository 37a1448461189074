#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsMsgs.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/QscFile.h"
#include "scriptcompiler/QscStringBuffer.h"
#include "scriptcompiler/QscText.h"
#include "scriptcompiler/QscXMLUtilities.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

char16string W(const char16_t* text) {
    return char16string(reinterpret_cast<const unsigned short*>(text));
}

TEST(QscStringBufferTest, GrowsPastManyStepsAndKeepsEveryUnit) {
    QscStringBuffer buffer;
    EXPECT_TRUE(buffer.ToString().empty());
    buffer.Append(nullptr);
    EXPECT_EQ(buffer.GetCount(), 0);
    // Counts at, around and well past the growth step, where the spare unit must stay free.
    for (int count : {1, 2046, 2047, 2048, 5000}) {
        buffer.Clear();
        char16string expected;
        for (int i = 0; i < count; ++i) {
            auto unit = static_cast<unsigned short>('a' + i % 26);
            expected.push_back(unit);
            buffer.Append(unit);
        }
        EXPECT_EQ(buffer.ToString(), expected) << count;
    }
    buffer.Clear();
    const char16string text(3000, 'x');
    buffer.Append(text.c_str());
    buffer.Append(W(u"yz").c_str());
    EXPECT_EQ(buffer.ToString(), text + W(u"yz"));
    buffer.Clear();
    EXPECT_TRUE(buffer.ToString().empty());
}

TEST(QscTextTest, CharacterClasses) {
    struct Case {
        unsigned short c;
        bool alpha;
        bool digit;
    };
    const Case cases[] = {
        {'a', true, false},     {'Z', true, false},     {'0', false, true},     {'9', false, true},
        {'_', false, false},    {' ', false, false},    {0, false, false},      {0x00E9, true, false},
        {0x03A9, true, false},  {0x0663, false, false}, {0xFF10, false, false}, {0xD800, false, false},
        {0x00B2, false, false}, {0x4E00, true, false},  {0x2028, false, false}, {0xFFFF, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qsc_iswalpha(c.c), c.alpha) << std::hex << c.c;
        EXPECT_EQ(qsc_iswdigit(c.c), c.digit) << std::hex << c.c;
    }
}

TEST(QscFileTest, ConvertsPathsToComposedForm) {
    struct Case {
        const char16_t* path;
        const char16_t* composed;
    };
    const Case cases[] = {
        {u"/a/cafe\u0301/b.qs", u"/a/caf\u00E9/b.qs"},
        {u"/already/caf\u00E9", u"/already/caf\u00E9"},
        {u"/A\u030A\u0301", u"/\u01FA"},
        {u"/plain/path", u"/plain/path"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QscFile::ConvertFilePathToUseComposedChars(W(c.path).c_str()), W(c.composed));
    EXPECT_TRUE(QscFile::ConvertFilePathToUseComposedChars(nullptr).empty());
    // A lone surrogate and a very long path pass through whole.
    const char16string lone = W(u"/x") + char16string(1, 0xD800) + W(u"y");
    EXPECT_EQ(QscFile::ConvertFilePathToUseComposedChars(lone.c_str()), lone);
    char16string longPath;
    for (int i = 0; i < 4000; ++i)
        longPath += W(u"/e\u0301");
    char16string longComposed;
    for (int i = 0; i < 4000; ++i)
        longComposed += W(u"/\u00E9");
    EXPECT_EQ(QscFile::ConvertFilePathToUseComposedChars(longPath.c_str()), longComposed);
}

TEST(QscXMLUtilitiesTest, LoadFileOrResourceReadsFilesOnly) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qscxmlutil-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string bytes;
        bool loaded;
        const char16_t* text;
    };
    const Case cases[] = {
        {"plain.xml", "<a>\xE9</a>", true, u"<a>\u00E9</a>"},
        {"utf8.xml", "\xEF\xBB\xBF<a>\xC3\xA9</a>", true, u"<a>\u00E9</a>"},
        {"utf16le.xml", std::string("\xFF\xFE<\0a\0>\0", 8), true, u"<a>"},
        {"utf16be.xml", std::string("\xFE\xFF\0<\0a\0>", 8), true, u"<a>"},
        {"empty.xml", "", false, u""},
        {"bomonly.xml", "\xEF\xBB\xBF", false, u""},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = dir / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        unsigned short* text = nullptr;
        EXPECT_EQ(QscXMLUtilities::LoadFileOrResource(QsWide(path.c_str()).c_str(), 1113, &text, 4), c.loaded)
            << c.name;
        if (c.loaded && text)
            EXPECT_EQ(char16string(text), W(c.text)) << c.name;
        else
            EXPECT_EQ(text, nullptr) << c.name;
        delete[] text;
    }
    unsigned short* text = nullptr;
    const char16string missing = QsWide((dir / "missing.xml").c_str());
    EXPECT_FALSE(QscXMLUtilities::LoadFileOrResource(missing.c_str(), 1113, &text, 4));
    EXPECT_FALSE(QscXMLUtilities::LoadFileOrResource(nullptr, 1113, &text, 4));
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(
        QscXMLUtilities::LoadFileOrResource(QsWide((dir / "plain.xml").c_str()).c_str(), 0, nullptr, 0));
    std::filesystem::remove_all(dir);
}

TEST(QsMsgsTest, ForwardsToTheMessageTables) {
    QuillscriptCompiler::Shutdown();
    QsMsgsInternal::LoadMessages(
        W(u"<m><error id=\"1000\" text=\"a\\nb %1\"/><field id=\"7\" text=\"Target\"/></m>").c_str());
    char16string out;
    EXPECT_TRUE(QsMsgs::GetErrorMessage(1000, out));
    EXPECT_EQ(out, W(u"a\\nb %1"));
    EXPECT_EQ(QsMsgs::GetErrorMessage(1000), out);
    QsMsgs::ConvertNewlinesInText(out);
    EXPECT_EQ(out, W(u"a\nb %1"));
    EXPECT_FALSE(QsMsgs::GetErrorMessage(7, out));
    EXPECT_EQ(out, W(u"Unknown error ID #0007"));
    EXPECT_EQ(QsMsgs::GetFieldText(7), W(u"Target"));
    EXPECT_EQ(QsMsgs::GetFieldText(8), W(u"Unknown field ID #008"));
    QuillscriptCompiler::Shutdown();
}

} // namespace

#include "framework/application/CAcceleratorTable.h"
#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/char16.h"
#include "utility/strings/GranitStringOps.h"

#include <gtest/gtest.h>

#include <string>

using namespace GranitStringOps;

namespace {
CString S(const char16_t* text) {
    return CString(text);
}
std::u16string Text(const CString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetAsUniCharStr()), size_t(s.GetLength()));
}
} // namespace

TEST(GranitStringOpsTest, AcceleratorMarksAndFirstLine) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {{u"&File", u"File"},
                 {u"Save (&S)...", u"Save ..."},
                 {u"A&&B", u"AB"},
                 {u"(&x", u"(x"},
                 {u"plain", u"plain"}};
    for (const Case& c : cases) {
        CString s = S(c.in);
        StripTheAndSymbol(s);
        EXPECT_EQ(Text(s), c.out);
    }
    EXPECT_EQ(Text(GetFirstLine(S(u"one\rtwo"))), u"one");
}

TEST(GranitStringOpsTest, LineBreaksCountAndTranslate) {
    CString mixed = S(u"a\rb\r\nc\nd\r");
    EXPECT_EQ(CountLinebreaks(mixed, kLineBreakCR), 2);
    EXPECT_EQ(CountLinebreaks(mixed, kLineBreakCRLF), 1);
    EXPECT_EQ(CountLinebreaks(mixed, kLineBreakLF), 1);
    CString lf = mixed;
    EXPECT_EQ(TranslateLinebreaks(lf, kLineBreakLF), 8);
    EXPECT_EQ(Text(lf), u"a\nb\nc\nd\n");
    TranslateLinebreaks(lf, kLineBreakCRLF);
    EXPECT_EQ(Text(lf), u"a\r\nb\r\nc\r\nd\r\n");
    EXPECT_EQ(CountLinebreaks(lf, kLineBreakCRLF), 4);
}

TEST(GranitStringOpsTest, ColourTextsParse) {
    struct Case {
        const char16_t* text;
        bool ok;
        tagPALETTEENTRY entry;
    } cases[] = {
        {u"AliceBlue", true, {0xF0, 0xF8, 0xFF, 0}},
        {u"yellowgreen", true, {0x9A, 0xCD, 0x32, 0}},
        {u"lightgrey", true, {0xD3, 0xD3, 0xD3, 0}},
        {u"#FF8000", true, {0xFF, 0x80, 0x00, 0}},
        {u"##o1", true, {0x01, 0, 0, 0}},
        {u"#FFF", true, {255, 15, 0, 0}},
        {u"#GG0000", false, {0, 0, 0, 1}},
        {u"", false, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        tagPALETTEENTRY e{};
        EXPECT_EQ(StringToPaletteEntry(S(c.text), e), c.ok);
        EXPECT_EQ(e.peRed, c.entry.peRed);
        EXPECT_EQ(e.peGreen, c.entry.peGreen);
        EXPECT_EQ(e.peBlue, c.entry.peBlue);
        EXPECT_EQ(e.peFlags, c.entry.peFlags);
    }
    tagPALETTEENTRY e{};
    EXPECT_FALSE(LookupColorName(S(u"#red"), e));
    CString text;
    PaletteEntryToString({0x12, 0xAB, 0x00, 0}, text);
    EXPECT_EQ(Text(text), u"#12AB00");
    PaletteEntryToString({1, 2, 3, 1}, text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(GranitStringOpsTest, CsvFieldsUnquote) {
    CStringArray fields;
    CSVToArray(char16_units(u"a,\"b,c\",\"say \\\"hi\\\"\","), fields);
    ASSERT_EQ(fields.GetSize(), 4);
    EXPECT_EQ(Text(fields[0]), u"a");
    EXPECT_EQ(Text(fields[1]), u"b,c");
    EXPECT_EQ(Text(fields[2]), u"say \"hi\"");
    EXPECT_EQ(Text(fields[3]), u"");
}

TEST(GranitStringOpsTest, UndoLabelTakesTheShortcut) {
    CString label;
    GetUndoOrRedoString(label, true);
    EXPECT_EQ(Text(label), u"Undo\t\u0011Z");
    CAcceleratorTable table;
    table.AddEntry(0xE12C, S(u"Shift+Ctrl+Z"));
    CAcceleratorTable::SetApplicationTable(&table);
    CString redo;
    GetUndoOrRedoString(redo, false);
    CString undo;
    GetUndoOrRedoString(undo, true);
    CAcceleratorTable::SetApplicationTable(nullptr);
    EXPECT_EQ(Text(redo), u"Redo\tShift+Ctrl+Z");
    EXPECT_EQ(Text(undo), u"Undo");
}

TEST(GranitStringOpsTest, FileNamesAndLocalUrls) {
    CString url;
    FileNameToLocalURL(char16_units(u"Disk:Folder:a/b"), url);
    EXPECT_EQ(Text(url), u"file:///Disk/Folder/a%3Ab");
    FileNameToLocalURL(char16_units(u"FILE://x"), url);
    EXPECT_EQ(Text(url), u"FILE://x");
    CString name;
    LocalURLToFileName(char16_units(u"file:///Disk/Folder/a%3ab"), name);
    EXPECT_EQ(Text(name), u"Disk/Folder/a/b");
    LocalURLToFileName(char16_units(u"file:C|x"), name);
    EXPECT_EQ(Text(name), u"C/x");
    LocalURLToFileName(char16_units(u"http://host/p"), name);
    EXPECT_EQ(Text(name), u"host/p");
    LocalURLToFileName(nullptr, name);
    EXPECT_TRUE(name.IsEmpty());
}

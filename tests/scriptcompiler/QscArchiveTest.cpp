#include "scriptcompiler/QsImportTable.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsTypeTable.h"
#include "scriptcompiler/QscArchive.h"
#include "scriptcompiler/QscMemOutputStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class QscArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path =
            std::filesystem::temp_directory_path() /
            ("qsarchive-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        m_wide = QsWide(m_path.string().c_str());
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    std::string FileBytes() const {
        std::ifstream file(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void WriteFile(const std::string& bytes) const { std::ofstream(m_path, std::ios::binary) << bytes; }

    std::filesystem::path m_path;
    char16string m_wide;
};

TEST_F(QscArchiveTest, PrimitivesRoundTripAndTheFileIsWrittenOnClose) {
    {
        QscArchive out(m_wide.c_str(), kQscArchiveStore);
        ASSERT_TRUE(out.IsOpen());
        out.GetOutput().PutWord(0x1234);
        out << std::string("ab") << QsWide("xy") << 1.5 << -std::nan("");
        EXPECT_EQ(FileBytes(), "");
    }
    std::string bytes = FileBytes();
    ASSERT_EQ(bytes.size(), 2u + 7 + 10 + 16);
    // The double is stored high half first: 1.5 is 0x3FF8000000000000.
    EXPECT_EQ(bytes.substr(19, 8), std::string("\x00\x00\xF8\x3F\x00\x00\x00\x00", 8));

    QscArchive in(m_wide.c_str(), kQscArchiveLoad);
    ASSERT_TRUE(in.IsOpen());
    unsigned short word = 0;
    ASSERT_TRUE(in.GetInput().GetWord(word));
    EXPECT_EQ(word, 0x1234);
    std::string narrow;
    char16string wide;
    double a = 0;
    double b = 0;
    in >> narrow >> wide >> a >> b;
    EXPECT_EQ(narrow, "ab");
    EXPECT_EQ(wide, QsWide("xy"));
    EXPECT_EQ(a, 1.5);
    EXPECT_TRUE(std::isnan(b));
    EXPECT_FALSE(in.HasFailed());
    unsigned char extra = 0;
    EXPECT_FALSE(in.GetInput().GetByte(extra));
}

// A corrupt length cannot make the reader allocate or loop beyond the data it has.
TEST_F(QscArchiveTest, TruncatedAndCorruptArchivesFail) {
    const std::string cases[] = {
        std::string("\xFF\xFF\xFF\xFF"
                    "a\0b\0",
                    8), // announces four billion units
        std::string("\x03\x00\x00\x00"
                    "a\0",
                    6),             // ends inside the string
        std::string("\x02\x00", 2), // ends inside the count
    };
    for (const std::string& bytes : cases) {
        WriteFile(bytes);
        QscArchive in(m_wide.c_str(), kQscArchiveLoad);
        char16string text;
        in >> text;
        EXPECT_TRUE(in.HasFailed());
        EXPECT_LE(text.size(), 2u);
    }
    QscArchive missing(QsWide("/nonexistent/dir/x.qso").c_str(), kQscArchiveLoad);
    EXPECT_FALSE(missing.IsOpen());
}

TEST(QscMemOutputStreamTest, SeekOverwritesAndGrowsInBlocks) {
    QscMemOutputStream stream;
    stream.PutDWord(0);
    stream.PutByte(7);
    stream.Seek(0);
    stream.PutWord(0xBEEF);
    EXPECT_EQ(stream.GetLength(), 5);
    EXPECT_EQ(stream.GetPos(), 2);
    stream.Seek(6);
    EXPECT_EQ(stream.GetPos(), 2);
    EXPECT_EQ(stream.GetBuffer()[0], 0xEF);
    std::vector<unsigned char> block(65536, 1);
    stream.Seek(5);
    EXPECT_TRUE(stream.Write(block.data(), static_cast<int>(block.size())));
    EXPECT_EQ(stream.GetLength(), 65541);
    stream.Clear();
    EXPECT_EQ(stream.GetLength(), 0);
}

TEST_F(QscArchiveTest, TypeEntriesAndImportTablesRoundTrip) {
    QsTypeTable types;
    int id = types.RegisterType(QsWide("a.Shape"));
    int unknown = 99;
    QsImportTable imports;
    imports.InsertFullName(QsWide("a.b.C"));
    imports.InsertFullName(QsWide("x.D"));
    {
        QscArchive out(m_wide.c_str(), kQscArchiveStore);
        types.Serialize(out, id);
        types.Serialize(out, unknown);
        imports.Serialize(out);
    }
    QsTypeTable loaded;
    for (const char* name : {"p.One", "p.Two"})
        loaded.RegisterType(QsWide(name));
    QsImportTable loadedImports;
    QscArchive in(m_wide.c_str(), kQscArchiveLoad);
    int first = 0;
    int second = 55;
    loaded.Serialize(in, first);
    loaded.Serialize(in, second);
    loadedImports.Serialize(in);
    EXPECT_EQ(first, id);
    EXPECT_EQ(loaded.GetTypeName(id), QsWide("a.Shape"));
    EXPECT_EQ(second, 55);
    char16string full;
    EXPECT_TRUE(loadedImports.LookupSimpleName(QsWide("D"), full));
    EXPECT_EQ(full, QsWide("x.D"));
    EXPECT_TRUE(loadedImports.LookupFullName(QsWide("a.b.C")));
    EXPECT_FALSE(in.HasFailed());
}

} // namespace

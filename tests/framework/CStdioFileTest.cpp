#include "TempFolder.h"
#include "framework/archive/CStdioFile.h"
#include "framework/exceptions/CFileException.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CStdioFile, ModeTable) {
    struct Case {
        UINT flags;
        const char* mode;
    } cases[] = {
        {CFile::modeRead, "r"},
        {CFile::modeReadWrite, "r+"},
        {CFile::modeWrite, "a"},
        {CFile::modeCreate | CFile::modeWrite, "w"},
        {CFile::modeCreate | CFile::modeRead, "w+"},
        {CFile::modeCreate | CFile::modeReadWrite, "w+"},
        {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, "a"},
        {CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, "a+"},
        {CFile::modeRead | CFile::typeBinary, "rb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        char mode[4];
        EXPECT_STREQ(CStdioFile::ModeForFlags(c.flags, mode), c.mode);
    }
}

TEST(CStdioFile, LinesAndBytes) {
    TempFolder dir;
    dir.Write("lines.txt", std::string("a\r\nb\rc\n\n") + std::string(300, 'x'));
    CStdioFile file(dir.Text("lines.txt"), CFile::modeRead | CFile::typeBinary);
    CString line;
    const char* expected[] = {"a", "b", "c", ""};
    for (const char* e : expected) {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, CString(e));
    }
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.GetLength(), 300);
    EXPECT_FALSE(file.ReadString(line));

    // The buffer form keeps the line end and stops one unit short of the size.
    file.Seek(0, CFile::begin);
    unsigned short buffer[8];
    ASSERT_NE(file.ReadString(buffer, 8), nullptr);
    EXPECT_EQ(CString(buffer), CString("a\n"));
    ASSERT_NE(file.ReadString(buffer, 2), nullptr);
    EXPECT_EQ(CString(buffer), CString("b"));
    ASSERT_NE(file.ReadString(buffer, 1), nullptr);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(file.ReadString(buffer, 0), nullptr);
}

TEST(CStdioFile, WritesLowBytesAndAppends) {
    TempFolder dir;
    {
        CStdioFile file(dir.Text("out.txt"), CFile::modeCreate | CFile::modeWrite);
        const unsigned short text[] = {'h', 'i', 0x263A, '\n', 0};
        file.WriteString(text);
        EXPECT_EQ(file.GetPosition(), 4u);
    }
    EXPECT_EQ(dir.Read("out.txt"), "hi\x3A\n");
    {
        // Write access without create appends.
        CStdioFile file(dir.Text("out.txt"), CFile::modeWrite);
        file.Write("more", 4);
    }
    EXPECT_EQ(dir.Read("out.txt"), "hi\x3A\nmore");
    {
        CStdioFile file(dir.Text("out.txt"), CFile::modeRead);
        EXPECT_EQ(file.Seek(-4, CFile::end), 4);
        char tail[8] = {};
        EXPECT_EQ(file.Read(tail, 8), 4u);
        EXPECT_STREQ(tail, "more");
        EXPECT_EQ(file.Read(tail, 8), 0u);
    }
}

TEST(CStdioFile, OpenFailuresAndCreatedFolders) {
    TempFolder dir;
    CStdioFile file;
    CFileException e;
    EXPECT_FALSE(file.Open(dir.Text("missing.txt"), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::generic);
    EXPECT_EQ(e.m_lOsError, -1);
    try {
        CStdioFile failing(dir.Text("missing.txt"), CFile::modeReadWrite);
        FAIL() << "opened a missing file";
    } catch (CFileException* thrown) {
        EXPECT_EQ(thrown->m_cause, CFileException::generic);
        thrown->Delete();
    }
    // Creating through the standard-I/O route makes the missing folders too.
    CStdioFile made(dir.Text("new/deeper/file.txt"), CFile::modeCreate | CFile::modeWrite);
    made.WriteString(CString("x"));
    made.Close();
    EXPECT_EQ(dir.Read("new/deeper/file.txt"), "x");
}

#include "framework/archive/CArchive.h"
#include "framework/archive/CMemFile.h"
#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CFileException.h"
#include "framework/exceptions/CMemoryException.h"
#include "platform/toolbox/core/MacMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(CMemFile, GrowsByWholeSteps) {
    CMemFile file(1024);
    std::vector<BYTE> data(3000, 7);
    file.Write(data.data(), 3000);
    EXPECT_EQ(file.GetBufferSize(), 3072u);
    EXPECT_EQ(file.GetLength(), 3000u);
    EXPECT_EQ(file.GetPosition(), 3000u);

    // Seeking past the end is allowed; the size follows only a later write.
    EXPECT_EQ(file.Seek(100, CFile::end), 3100);
    EXPECT_EQ(file.GetLength(), 3000u);
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 3101u);
    EXPECT_EQ(file.GetBufferSize(), 4096u);

    file.SetLength(10);
    EXPECT_EQ(file.GetPosition(), 10u);
    BYTE back[16] = {};
    file.Seek(0, CFile::begin);
    EXPECT_EQ(file.Read(back, 16), 10u);
    EXPECT_EQ(back[9], 7);
}

TEST(CMemFile, FixedBufferAndBadSeeks) {
    BYTE buffer[100];
    for (int i = 0; i < 100; ++i)
        buffer[i] = BYTE(i);
    CMemFile file(buffer, 100);
    BYTE back[100] = {};
    EXPECT_EQ(file.Read(back, 200), 100u);
    EXPECT_EQ(std::memcmp(back, buffer, 100), 0);
    EXPECT_THROW(file.Write("x", 1), CMemoryException*);
    EXPECT_EQ(file.GetLength(), 100u);

    try {
        file.Seek(-1, CFile::begin);
        FAIL() << "seeked before the start";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        EXPECT_EQ(e->m_lOsError, -1);
        EXPECT_TRUE(e->m_strFileName.IsEmpty());
        e->Delete();
    }
    file.Seek(5, CFile::begin);
    EXPECT_EQ(file.Seek(0, 7), -1);
    EXPECT_EQ(file.GetPosition(), 5u);

    // The caller's buffer survives the file.
    EXPECT_EQ(file.Detach(), buffer);
}

TEST(CMemFile, DirectBufferCommands) {
    CMemFile file(64);
    void* start = nullptr;
    void* end = nullptr;
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferCheck), UINT(CFile::bufferDirect));
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferWrite, 10, &start, &end), 10u);
    EXPECT_EQ(file.GetBufferSize(), 64u);
    std::memcpy(start, "0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 0u);
    file.GetBufferPtr(CFile::bufferCommit, 10);
    EXPECT_EQ(file.GetLength(), 10u);

    file.Seek(4, CFile::begin);
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 0xFFFFFFFF, &start, &end), 6u);
    EXPECT_EQ(std::memcmp(start, "456789", 6), 0);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 4, &start, &end), 0u);
    EXPECT_EQ(start, end);

    // Beyond the data the range is empty, never reversed.
    file.Seek(40, CFile::begin);
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 4, &start, &end), 0u);
    EXPECT_EQ(start, end);
    EXPECT_EQ(file.GetPosition(), 40u);
}

TEST(CMemFile, ArchivesWriteStraightIntoTheBuffer) {
    CMemFile file(16);
    {
        CArchive ar(&file, CArchive::store, 128);
        for (DWORD i = 0; i < 1000; ++i)
            ar << i;
    }
    EXPECT_EQ(file.GetLength(), 4000u);
    file.Seek(0, CFile::begin);
    CArchive ar(&file, CArchive::load, 128);
    DWORD value = 0;
    for (DWORD i = 0; i < 1000; ++i) {
        ar >> value;
        ASSERT_EQ(value, i);
    }
    try {
        ar >> value;
        FAIL() << "read past the end";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

TEST(CSMemFile, KeepsItsBufferInAHandle) {
    const std::size_t before = plat::mem::BytesInUse();
    {
        CSMemFile file;
        std::vector<BYTE> data(20000, 3);
        file.Write(data.data(), UINT(data.size()));
        EXPECT_EQ(file.GetBufferSize(), 24576u);
        EXPECT_GE(plat::mem::BytesInUse(), before + 24576);
        file.SetLength(0);
        file.Seek(0, CFile::begin);
        file.Write("ab", 2);
        EXPECT_EQ(file.GetLength(), 2u);
    }
    EXPECT_EQ(plat::mem::BytesInUse(), before);

    CSMemFile failing;
    plat::mem::FailAllocationsAfter(0);
    EXPECT_THROW(failing.Write("x", 1), CMemoryException*);
    plat::mem::ResetTestHooks();
    EXPECT_EQ(failing.GetLength(), 0u);
}

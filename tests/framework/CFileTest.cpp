#include "TempFolder.h"
#include "framework/archive/CFile.h"
#include "framework/archive/CFile.h"
#include "framework/exceptions/CFileException.h"
#include "framework/exceptions/CFileException.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs an operation that must throw a file exception; its cause and OS error.
template <class F> std::pair<int, long> FileError(F f) {
    try {
        f();
    } catch (CFileException* e) {
        const std::pair<int, long> result{e->m_cause, e->m_lOsError};
        e->Delete();
        return result;
    }
    return {-1, 0};
}

constexpr OSType kType = 0x54455354;    // 'TEST'
constexpr OSType kCreator = 0x4F52564B; // 'ORVK'

} // namespace

TEST(CFile, OpenFlags) {
    TempFolder dir;
    dir.Write("old.bin", "0123456789");
    struct Case {
        const char* name;
        UINT flags;
        bool opens;
        long osError;
        unsigned long lengthAfter;
    } cases[] = {
        {"missing.bin", CFile::modeRead, false, -43, 0},
        {"missing.bin", CFile::modeReadWrite, false, -43, 0},
        {"new.bin", CFile::modeCreate | CFile::modeWrite, true, 0, 0},
        {"old.bin", CFile::modeRead | CFile::shareDenyWrite, true, 0, 10},
        {"old.bin", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, true, 0, 10},
        {"old.bin", CFile::modeCreate | CFile::modeReadWrite, true, 0, 0},
        {"nofolder/new.bin", CFile::modeCreate | CFile::modeWrite, false, -37, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFile file;
        file.m_creator = kCreator;
        file.m_fileType = kType;
        CFileException e;
        const CString path = dir.Text(c.name);
        ASSERT_EQ(bool(file.Open(path, c.flags, &e)), c.opens);
        if (!c.opens) {
            EXPECT_EQ(e.m_lOsError, c.osError);
            EXPECT_EQ(e.m_cause, CFileException::OsErrorToException(c.osError));
            EXPECT_EQ(e.m_strFileName, path);
            EXPECT_EQ(file.m_hFile, CFile::hFileNull);
            continue;
        }
        EXPECT_EQ(file.GetLength(), c.lengthAfter);
        EXPECT_EQ(file.GetFilePath(), path);
        EXPECT_EQ(file.GetFileName(),
                  CString(std::string(c.name).substr(std::string(c.name).rfind('/') + 1).c_str()));
        file.Close();
    }
    // A created file carries the object's codes.
    FSRef ref;
    FSCatalogInfo info;
    ASSERT_TRUE(CFile::MakeFSRef(dir.Text("new.bin"), &ref));
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr), noErr);
    EXPECT_EQ(info.finderInfo.fileType, kType);
    EXPECT_EQ(info.finderInfo.fileCreator, kCreator);
}

TEST(CFile, ReadWriteSeekAndErrors) {
    TempFolder dir;
    CFile file(dir.Text("data.bin"), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("abcdefgh", 8);
    EXPECT_EQ(file.GetPosition(), 8u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2);
    EXPECT_EQ(file.Seek(3, CFile::current), 5);
    EXPECT_EQ(file.Seek(-1, CFile::end), 7);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 16), 1u); // short at the end, no throw
    EXPECT_EQ(buffer[0], 'h');
    EXPECT_EQ(file.Read(buffer, 16), 0u);

    file.Seek(3, CFile::begin);
    EXPECT_EQ(file.GetLength(), 8u);
    EXPECT_EQ(file.GetPosition(), 3u);
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);

    EXPECT_EQ(FileError([&] { file.Seek(-1, CFile::begin); }).first, CFileException::badSeek);
    EXPECT_EQ(FileError([&] { file.Seek(0, 0); }).first, CFileException::generic);
    file.Close();
    file.Close();
    EXPECT_EQ(FileError([&] { file.Read(buffer, 1); }),
              (std::pair<int, long>{CFileException::invalidFile, -51}));

    CFile readOnly(dir.Text("data.bin"), CFile::modeRead);
    EXPECT_EQ(FileError([&] { readOnly.Write("x", 1); }).first, CFileException::accessDenied);
    EXPECT_EQ(dir.Read("data.bin"), "abcd");
}

TEST(CFile, OpeningConstructorThrowsTheOpenError) {
    TempFolder dir;
    const CString path = dir.Text("absent");
    try {
        CFile file(path, CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, -43);
        EXPECT_EQ(e->m_strFileName, path);
        e->Delete();
    }
}

TEST(CFile, LongPathsResolveThroughTheirParent) {
    TempFolder dir;
    std::string relative;
    while (dir.Path(relative).size() < 300)
        relative += std::string(40, char('a' + relative.size() % 26)) + "/";
    dir.Write(relative + "leaf.txt", "deep");
    for (const std::string& rel : {relative + "leaf.txt", relative.substr(0, relative.size() - 1)}) {
        const CString path = dir.Text(rel);
        ASSERT_GT(path.GetLength(), 255);
        FSRef viaParent, direct;
        ASSERT_TRUE(CFile::MakeFSRef(path, &viaParent));
        ASSERT_EQ(FSPathMakeRef(dir.Path(rel).c_str(), &direct, nullptr), noErr);
        EXPECT_STREQ(viaParent.path, direct.path);
    }
    EXPECT_FALSE(CFile::MakeFSRef(dir.Text(relative + "missing.txt"), nullptr));
    CFile file(dir.Text(relative + "leaf.txt"), CFile::modeRead);
    EXPECT_EQ(file.GetLength(), 4u);
}

TEST(CFile, PathStylesAndCanonicalText) {
    TempFolder dir;
    dir.Write("a.txt", "x");
    FSRef posix, hfs;
    ASSERT_TRUE(CFile::MakeFSRef(dir.Text("a.txt"), &posix));
    std::string hfsText = dir.Path("a.txt").substr(1);
    for (char& c : hfsText)
        if (c == '/')
            c = ':';
    ASSERT_TRUE(CFile::MakeFSRef(CString(hfsText.c_str()), &hfs));
    EXPECT_STREQ(posix.path, hfs.path);
    EXPECT_EQ(CFile::GetFilePath(posix, kCFURLHFSPathStyle), CString(hfsText.c_str()));

    EXPECT_FALSE(CFile::MakeFSRef(CString(), &posix));
    const unsigned short lone[] = {'/', 0xD800, 'x', 0};
    EXPECT_FALSE(CFile::MakeFSRef(lone, &posix));

    EXPECT_EQ(CFile::ConvertFilePathToUseComposedChars(char16_units(u"/caf\u0065\u0301")),
              CString(char16_units(u"/caf\u00E9")));
    EXPECT_TRUE(CFile::ConvertFilePathToUseComposedChars(lone).IsEmpty());
    CString decomposed;
    ASSERT_TRUE(CFile::ConvertToCanonicalForHFSPlus(char16_units(u"\u00E9"), 1, &decomposed));
    EXPECT_EQ(decomposed, CString(char16_units(u"\u0065\u0301")));
}

TEST(CFile, StatusAttributesAndRoundTrip) {
    TempFolder dir;
    dir.Write("plain.txt", "12345");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(dir.Text("plain.txt"), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute, 0);
    EXPECT_LE((CTime::GetCurrentTime() - status.m_mtime).GetTotalSeconds(), 120);

    ASSERT_TRUE(CFile::GetStatus(dir.Text(), status));
    EXPECT_EQ(status.m_attribute, CFile::directory);
    EXPECT_FALSE(CFile::GetStatus(dir.Text("missing"), status));
    EXPECT_EQ(status.m_size, 0u);

    CFileStatus wanted;
    ASSERT_TRUE(CFile::GetStatus(dir.Text("plain.txt"), wanted));
    wanted.m_attribute = CFile::readOnly | CFile::hidden | CFile::noWrite;
    wanted.m_mtime = CTime(2001, 2, 3, 4, 5, 6);
    ASSERT_TRUE(CFile::SetStatus(dir.Text("plain.txt"), wanted));
    ASSERT_TRUE(CFile::GetStatus(dir.Text("plain.txt"), status));
    EXPECT_EQ(status.m_attribute, wanted.m_attribute);
    EXPECT_EQ(status.m_finderFlags, kIsInvisible);
    EXPECT_EQ(status.m_mtime, wanted.m_mtime);

    // A locked file cannot be opened for writing; clearing the attributes unlocks it.
    CFileException e;
    CFile file;
    EXPECT_FALSE(file.Open(dir.Text("plain.txt"), CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    wanted.m_attribute = 0;
    ASSERT_TRUE(CFile::SetStatus(dir.Text("plain.txt"), wanted));
    ASSERT_TRUE(CFile::GetStatus(dir.Text("plain.txt"), status));
    EXPECT_EQ(status.m_attribute, 0);
    EXPECT_TRUE(file.Open(dir.Text("plain.txt"), CFile::modeWrite, &e));
    EXPECT_FALSE(CFile::SetStatus(dir.Text("missing"), wanted));
}

TEST(CFile, DirectoriesRemoveAndRename) {
    TempFolder dir;
    FSRef made;
    ASSERT_TRUE(CFile::CreateDirectory(dir.Text("a/b/c"), &made));
    EXPECT_EQ(std::string(made.path), dir.Path("a/b/c"));
    ASSERT_TRUE(CFile::CreateDirectory(dir.Text("a/b/c"), nullptr));
    FSRef parent;
    ASSERT_TRUE(CFile::CreateParentDirectory(dir.Text("x/y/file.txt"), &parent));
    EXPECT_EQ(std::string(parent.path), dir.Path("x/y"));

    dir.Write("one.txt", "1");
    dir.Write("two.txt", "2");
    EXPECT_EQ(FileError([&] { CFile::Rename(dir.Text("one.txt"), dir.Text("two.txt")); }),
              (std::pair<int, long>{CFileException::fileExists, -48}));
    CFile::Rename(dir.Text("one.txt"), dir.Text("three.txt"));
    EXPECT_EQ(dir.Read("three.txt"), "1");
    CFile::Remove(dir.Text("three.txt"));
    EXPECT_EQ(FileError([&] { CFile::Remove(dir.Text("three.txt")); }).first, CFileException::fileNotFound);
}

TEST(CFile, SpecificationsAndNames) {
    TempFolder dir;
    dir.Write("f.txt", "");
    FSSpec fsSpec;
    EXPECT_EQ(CFile::MakeFSSpec(dir.Text("f.txt"), &fsSpec), noErr);
    EXPECT_EQ(CFile::GetFilePath(&fsSpec), dir.Text("f.txt"));
    EXPECT_EQ(CFileImpl::FSSpecToFilename(fsSpec), CString("f.txt"));
    EXPECT_EQ(CFile::MakeFSSpec(dir.Text("g.txt"), &fsSpec), fnfErr);
    EXPECT_EQ(CFile::GetFilePath(&fsSpec), dir.Text("g.txt"));
    EXPECT_EQ(CFile::MakeFSSpec(dir.Text("none/g.txt"), &fsSpec), dirNFErr);
    EXPECT_EQ(CFile::MakeFSSpec(CString(), &fsSpec), fnfErr);
    EXPECT_EQ(CFile::MakeFSSpec(dir.Text(std::string(300, 'q')), &fsSpec), bdNamErr);

    // An alias names the file by its absolute path; a missing file has none.
    AliasHandle alias = CFile::CreateAlias(dir.Text("f.txt"));
    ASSERT_NE(alias, nullptr);
    FSRef aliased;
    ASSERT_EQ(FSPathMakeRef(*alias, &aliased, nullptr), noErr);
    EXPECT_EQ(CFile::GetFilePath(aliased), dir.Text("f.txt"));
    DisposeHandle(alias);
    EXPECT_EQ(CFile::CreateAlias(dir.Text("g.txt")), nullptr);

    EXPECT_TRUE(CFileImpl::GetFileName(CFile::hFileNull).IsEmpty());
    EXPECT_TRUE(CFileImpl::GetFilePath(CFile::hFileNull, kCFURLPOSIXPathStyle).IsEmpty());

    unsigned short folder[32], name[32];
    CFile::GetParentDirectory(char16_units(u"/a/b/c.txt"), folder, name);
    EXPECT_EQ(CString(folder), CString(u"/a/b/"));
    EXPECT_EQ(CString(name), CString(u"c.txt"));
    CFile::GetParentDirectory(char16_units(u"c.txt"), folder, name);
    EXPECT_TRUE(CString(folder).IsEmpty());
    EXPECT_EQ(CString(name), CString(u"c.txt"));
}

TEST(CFile, MacTypeScope) {
    TempFolder dir;
    const OSType before = CFileImpl::GetDefaultFileType();
    {
        CFile_MacType scope(CString(), kType, kCreator);
        EXPECT_EQ(CFileImpl::GetDefaultFileType(), kType);
        EXPECT_EQ(CFileImpl::GetDefaultCreator(), kCreator);
        CFile made(dir.Text("scoped.txt"), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(made.m_fileType, kType);
    }
    EXPECT_EQ(CFileImpl::GetDefaultFileType(), before);

    dir.Write("later.txt", "");
    {
        CFile_MacType scope(dir.Text("later.txt"), 0x54455854, kCreator); // 'TEXT'
    }
    FSRef ref;
    FSCatalogInfo info;
    ASSERT_TRUE(CFile::MakeFSRef(dir.Text("later.txt"), &ref));
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoFinderInfo, &info, nullptr, nullptr), noErr);
    EXPECT_EQ(info.finderInfo.fileType, 0x54455854u);
    EXPECT_EQ(info.finderInfo.fileCreator, kCreator);
}

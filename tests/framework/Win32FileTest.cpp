#include "TempFolder.h"
#include "framework/archive/CFile.h"
#include "framework/archive/CFile.h"
#include "framework/archive/Win32File.h"
#include "framework/archive/Win32File.h"
#include "imported/coretypes/char16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

std::string Narrow(const unsigned short* s) {
    std::string out;
    for (; *s != 0; ++s)
        out.push_back(char(*s));
    return out;
}

std::set<std::string> List(const CString& pattern) {
    std::set<std::string> names;
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile(pattern, &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        names.insert(Narrow(data.cFileName));
    } while (FindNextFile(h, &data));
    EXPECT_FALSE(FindNextFile(h, &data));
    EXPECT_TRUE(FindClose(h));
    return names;
}

long LastError() {
    return long(int32_t(GetLastError()));
}

size_t CountItems(const std::string& path) {
    return size_t(
        std::distance(std::filesystem::directory_iterator(path), std::filesystem::directory_iterator()));
}

} // namespace

TEST(Win32File, SplitPath) {
    struct Case {
        const char16_t* path;
        const char16_t* drive;
        const char16_t* dir;
        const char16_t* fname;
        const char16_t* ext;
    } cases[] = {
        {u"/Users/me/file.txt", u"", u"/Users/me/", u"file", u".txt"},
        {u"Disk/a/b.c", u"Disk", u"/a/", u"b", u".c"},
        {u"name", u"", u"", u"name", u""},
        {u"Disk/x.tar.gz", u"Disk", u"/", u"x.tar", u".gz"},
        {u"/top", u"", u"/", u"top", u""},
        {u"/a/b/", u"", u"/a/b/", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(char16_units(c.path)));
        unsigned short drive[64], dir[64], fname[64], ext[64];
        _tsplitpath(char16_units(c.path), drive, dir, fname, ext);
        EXPECT_EQ(CString(drive), CString(c.drive));
        EXPECT_EQ(CString(dir), CString(c.dir));
        EXPECT_EQ(CString(fname), CString(c.fname));
        EXPECT_EQ(CString(ext), CString(c.ext));
    }
    unsigned short fname[4] = {'x', 0};
    _tsplitpath(nullptr, nullptr, nullptr, fname, nullptr);
    EXPECT_EQ(fname[0], 0);
}

TEST(Win32File, WildcardMatch) {
    struct Case {
        const char16_t* pattern;
        const char16_t* name;
        bool matches;
    } cases[] = {
        {u"*.txt", u"a.TXT", true}, {u"*.txt", u"a.txt.bak", false},
        {u"a?c", u"abc", true},     {u"a?c", u"ac", false},
        {u"a**", u"a", false},      {u"a*", u"a", true},
        {u"*", u"", true},          {u"", u"", true},
        {u"?", u"", false},         {u"*.*", u"abc", false},
        {u"*b*", u"abc", true},     {u"**c", u"abc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(char16_units(c.pattern)) + " ~ " + Narrow(char16_units(c.name)));
        EXPECT_EQ(bool(WildcardMatch(char16_units(c.pattern), char16_units(c.name))), c.matches);
    }
    // Patterns full of stars finish quickly.
    const std::u16string stars(200, u'*');
    EXPECT_FALSE(
        WildcardMatch(char16_units((stars + u"z").c_str()), char16_units(std::u16string(250, u'a').c_str())));
}

TEST(Win32File, FindFilesWithWildcardsAndBatches) {
    TempFolder dir;
    for (const char* name : {"a.txt", "B.TXT", "c.doc", "txt"})
        dir.Write(name, "x");
    std::filesystem::create_directory(dir.Path("sub.txt"));
    EXPECT_EQ(List(dir.Text("*.txt")), (std::set<std::string>{"a.txt", "B.TXT", "sub.txt"}));
    EXPECT_EQ(List(dir.Text("?.doc")), (std::set<std::string>{"c.doc"}));
    EXPECT_EQ(List(dir.Text("c.doc")), (std::set<std::string>{"c.doc"}));
    EXPECT_TRUE(List(dir.Text("*.none")).empty());
    EXPECT_TRUE(List(dir.Text("missing/*")).empty());
    EXPECT_TRUE(List(dir.Text("missing.doc")).empty());
    EXPECT_EQ(FindFirstFile(nullptr, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, nullptr));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));

    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile(dir.Text("sub.txt"), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY);
    FindClose(h);
    h = FindFirstFile(dir.Text("a.txt"), &data);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_NE(data.ftLastWriteTime.dwLowDateTime, 0u);
    FindClose(h);

    TempFolder many;
    for (int i = 0; i < 70; ++i)
        many.Write("f" + std::to_string(i), "");
    EXPECT_EQ(List(many.Text("*")).size(), 70u);
}

TEST(Win32File, Attributes) {
    TempFolder dir;
    dir.Write("f", "");
    EXPECT_EQ(GetFileAttributes(dir.Text("missing")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributes(dir.Text("f")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(dir.Text()), FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(SetFileAttributes(dir.Text("f"), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(dir.Text("f")), 0x18u);
    EXPECT_TRUE(SetFileAttributes(dir.Text("f"), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributes(dir.Text("f")), 0x09u);
    EXPECT_FALSE(SetFileAttributes(dir.Text("missing"), 0));
}

TEST(Win32File, CreateAndDelete) {
    TempFolder dir;
    SetLastError(12345);
    EXPECT_TRUE(CreateDirectory(dir.Text("a/b/"), nullptr));
    EXPECT_FALSE(CreateDirectory(dir.Text("a/b"), nullptr));
    EXPECT_EQ(GetLastError(), 12345u);
    EXPECT_FALSE(CreateDirectory(CString(), nullptr));

    EXPECT_FALSE(RemoveDirectory(dir.Text("a")));
    EXPECT_EQ(LastError(), -47);
    EXPECT_TRUE(RemoveDirectory(dir.Text("a/b")));
    EXPECT_EQ(LastError(), 0);
    EXPECT_FALSE(DeleteFileW(dir.Text("missing")));
    EXPECT_EQ(LastError(), -120);

    dir.Write("locked", "");
    SetFileAttributes(dir.Text("locked"), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileW(dir.Text("locked")));
    EXPECT_EQ(LastError(), -45);
}

TEST(Win32File, CopyKeepsAnExistingDestinationUntilTheCopyIsWhole) {
    TempFolder dir;
    dir.Write("src", "new contents");
    dir.Write("dst", "old");
    EXPECT_FALSE(CopyFile(dir.Text("src"), dir.Text("dst"), TRUE));
    EXPECT_EQ(LastError(), -48);
    EXPECT_EQ(dir.Read("dst"), "old");

    EXPECT_TRUE(CopyFile(dir.Text("src"), dir.Text("dst"), FALSE));
    EXPECT_EQ(LastError(), 0);
    EXPECT_EQ(dir.Read("dst"), "new contents");
    EXPECT_EQ(CountItems(dir.Path()), 2u);

    EXPECT_FALSE(CopyFile(dir.Text("missing"), dir.Text("dst"), FALSE));
    EXPECT_EQ(LastError(), -43);

    EXPECT_TRUE(CopyFile(dir.Text("src"), dir.Text("deep/er/copy"), TRUE));
    EXPECT_EQ(dir.Read("deep/er/copy"), "new contents");

    // A locked destination cannot be replaced: it stays as it was and no scratch copy is left.
    SetFileAttributes(dir.Text("dst"), FILE_ATTRIBUTE_READONLY);
    dir.Write("src", "third");
    EXPECT_FALSE(CopyFile(dir.Text("src"), dir.Text("dst"), FALSE));
    EXPECT_EQ(LastError(), -45);
    EXPECT_EQ(dir.Read("dst"), "new contents");
    EXPECT_EQ(CountItems(dir.Path()), 3u);

    // A locked source gives a locked copy.
    SetFileAttributes(dir.Text("src"), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(CopyFile(dir.Text("src"), dir.Text("locked copy"), FALSE));
    EXPECT_EQ(GetFileAttributes(dir.Text("locked copy")), 0x18u);

    // Folders copy whole.
    dir.Write("tree/inner/leaf", "leaf");
    EXPECT_TRUE(CopyFile(dir.Text("tree"), dir.Text("tree2"), FALSE));
    EXPECT_EQ(dir.Read("tree2/inner/leaf"), "leaf");
}

TEST(Win32File, MoveKeepsLocksAndRefusesDuplicates) {
    TempFolder dir;
    dir.Write("a", "A");
    dir.Write("b", "B");
    EXPECT_FALSE(MoveFile(dir.Text("a"), dir.Text("b")));
    EXPECT_EQ(LastError(), -48);
    EXPECT_FALSE(MoveFile(dir.Text("missing"), dir.Text("c")));
    EXPECT_EQ(LastError(), -43);

    SetFileAttributes(dir.Text("a"), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(MoveFile(dir.Text("a"), dir.Text("moved/a2")));
    EXPECT_EQ(LastError(), 0);
    EXPECT_EQ(GetFileAttributes(dir.Text("a")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributes(dir.Text("moved/a2")), 0x18u);
    EXPECT_EQ(dir.Read("moved/a2"), "A");

    EXPECT_TRUE(MoveFile(dir.Text("moved"), dir.Text("renamed/")));
    EXPECT_EQ(dir.Read("renamed/a2"), "A");
}

TEST(Win32File, FoldersAndModulePath) {
    unsigned short buffer[1024];
    const DWORD length = GetTempPath(1024, buffer);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(buffer[length - 1], '/');
    unsigned short tiny[2] = {'q', 0};
    EXPECT_EQ(GetTempPath(2, tiny), length);
    EXPECT_EQ(tiny[0], 'q');
    EXPECT_EQ(GetFullPathName(char16_units(u"x"), 10, buffer, nullptr), 0u);

    TempFolder first, second;
    setenv("ORVEX_APP_ROOT", first.Path().c_str(), 1);
    {
        AfxAppCache cache;
        EXPECT_EQ(GetModuleFileName(nullptr, buffer, 1024), DWORD(first.Path().size()));
        EXPECT_EQ(Narrow(buffer), first.Path());
        setenv("ORVEX_APP_ROOT", second.Path().c_str(), 1);
        GetModuleFileName(nullptr, buffer, 1024);
        EXPECT_EQ(Narrow(buffer), first.Path());
        EXPECT_EQ(GetModuleFileName(nullptr, buffer, 4), 4u);
    }
    GetModuleFileName(nullptr, buffer, 1024);
    EXPECT_EQ(Narrow(buffer), second.Path());
    unsetenv("ORVEX_APP_ROOT");

    EXPECT_TRUE(AfxComparePath(char16_units(u"/A/b"), char16_units(u"/a/B")));
    EXPECT_FALSE(AfxComparePath(char16_units(u"/a/b"), char16_units(u"/a/c")));
}

TEST(Win32File, WfopenCreatesMissingFiles) {
    TempFolder dir;
    EXPECT_EQ(_wfopen(dir.Text("none.txt"), char16_units(u"r")), nullptr);
    FILE* f = _wfopen(dir.Text("made/here.txt"), char16_units(u"w"));
    ASSERT_NE(f, nullptr);
    std::fputs("ok", f);
    std::fclose(f);
    EXPECT_EQ(dir.Read("made/here.txt"), "ok");
    const unsigned short bad[] = {'/', 0xDC00, 0};
    EXPECT_EQ(_wfopen(bad, char16_units(u"w")), nullptr);
}

TEST(Win32File, FileTimes) {
    // Equal low words differ by their high words, which the comparison honours.
    const FILETIME a{5, 0}, b{5, 1}, c{6, 0};
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &c), 1);
    EXPECT_EQ(CompareFileTime(&a, &c), -1);

    // 2000-01-01 00:00:00 is 3,029,529,600 seconds after 1904.
    const FILETIME y2k{3029529600u, 0};
    SYSTEMTIME st{};
    st.wMilliseconds = 77;
    ASSERT_TRUE(FileTimeToSystemTime(&y2k, &st));
    EXPECT_EQ(st.wYear, 2000);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 7); // a Saturday
    EXPECT_EQ(st.wMilliseconds, 77);
    // Beyond 2040 the high word carries the seconds.
    const FILETIME y2050{uint32_t((uint64_t(3029529600u) + 50ull * 365 * 86400 + 13 * 86400) & 0xFFFFFFFF),
                         1};
    ASSERT_TRUE(FileTimeToSystemTime(&y2050, &st));
    EXPECT_EQ(st.wYear, 2050);

    const char* tz = std::getenv("TZ");
    const std::string savedTz = tz != nullptr ? tz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&y2k, &local));
    EXPECT_EQ(CompareFileTime(&local, &y2k), 0);
    if (tz != nullptr)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    unsigned short text[64] = {'q', 0};
    EXPECT_EQ(GetDateFormat(0, 1, &st, nullptr, text, 64), 0);
    EXPECT_GT(CString(text).GetLength(), 0);
    EXPECT_EQ(GetTimeFormat(0, 0, &st, nullptr, text, 64), 0);
    EXPECT_GT(CString(text).GetLength(), 0);
    GetDateFormat(0, 0, &st, nullptr, text, 1);
    EXPECT_EQ(text[0], 0);
}

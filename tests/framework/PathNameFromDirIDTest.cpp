#include "TempFolder.h"
#include "framework/archive/CFileImpl.h"
#include "framework/archive/Win32File.h"
#include "platform/toolbox/files/FSNodeID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

long NumberOf(const std::string& path) {
    FSRef ref;
    EXPECT_EQ(FSPathMakeRef(path.c_str(), &ref, nullptr), noErr);
    long id = 0;
    bool isDirectory = false;
    EXPECT_EQ(FSGetNodeID(&ref, &id, &isDirectory), noErr);
    EXPECT_TRUE(isDirectory);
    return id;
}

TEST(PathNameFromDirIDTest, NumberedFoldersGiveTheirPathsInEveryForm) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("sub"));
    const long id = NumberOf(dir.Path("sub"));
    EXPECT_GT(id, long(fsRtDirID));
    EXPECT_EQ(NumberOf(dir.Path("sub")), id); // asked again: the same number

    CString path;
    ASSERT_EQ(CFileImpl::PathNameFromDirID(kHostVolumeRefNum, id, path, kCFURLPOSIXPathStyle), noErr);
    EXPECT_EQ(path, CString(dir.Path("sub").c_str()));

    unsigned char pascal[256];
    ASSERT_EQ(PathNameFromDirID(kHostVolumeRefNum, id, pascal), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal + 1), pascal[0]), dir.Path("sub"));

    char text[8];
    ASSERT_TRUE(SzPathNameFromDirID(kHostVolumeRefNum, id, text, sizeof text));
    EXPECT_EQ(std::string(text), dir.Path("sub").substr(0, 7));
    EXPECT_FALSE(SzPathNameFromDirID(kHostVolumeRefNum, id, text, 0));

    ASSERT_EQ(CFileImpl::PathNameFromDirID(0, fsRtDirID, path, kCFURLPOSIXPathStyle), noErr);
    EXPECT_EQ(path, CString("/"));

    // An item inside a numbered folder is found by its name; a name cannot climb out.
    dir.Write("sub/file.txt", "x");
    FSRef ref;
    const unsigned char name[] = "\x08"
                                 "file.txt";
    ASSERT_EQ(FSMakeFSRef(0, int32_t(id), name, &ref), noErr);
    EXPECT_EQ(std::string(ref.path), dir.Path("sub/file.txt"));
    const unsigned char up[] = "\x02"
                               "..";
    EXPECT_EQ(FSMakeFSRef(0, int32_t(id), up, &ref), fnfErr);
    EXPECT_EQ(FSMakeFSRef(0, int32_t(id), name, nullptr), paramErr);
}

TEST(PathNameFromDirIDTest, UnknownOrVanishedFoldersAreErrorsWithEmptyResults) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("gone"));
    const long id = NumberOf(dir.Path("gone"));
    std::filesystem::remove(dir.Path("gone"));

    for (long bad : {id, 999999L, -5L}) {
        SCOPED_TRACE(bad);
        CString path("stale");
        EXPECT_EQ(CFileImpl::PathNameFromDirID(0, bad, path, kCFURLPOSIXPathStyle), dirNFErr);
        EXPECT_TRUE(path.IsEmpty());
        unsigned char pascal[256] = {5, 'j', 'u', 'n', 'k', '!'};
        EXPECT_EQ(PathNameFromDirID(0, bad, pascal), dirNFErr);
        EXPECT_EQ(pascal[0], 0);
        char text[16] = "junk";
        EXPECT_FALSE(SzPathNameFromDirID(0, bad, text, sizeof text));
    }
}

} // namespace

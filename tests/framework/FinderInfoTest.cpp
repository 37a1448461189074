#include "framework/TempFolder.h"
#include "framework/archive/FinderInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(FinderInfo, CreatorAndTypeGoOnFilesAndFoldersTakeTheNewDate) {
    TempFolder folder;
    folder.Write("doc.oxa", "x");
    FSRef file{};
    FSRef parent{};
    ASSERT_EQ(FSPathMakeRef(folder.Path("doc.oxa").c_str(), &file, nullptr), noErr);
    ASSERT_EQ(FSPathMakeRef(folder.Path().c_str(), &parent, nullptr), noErr);

    EXPECT_EQ(_FSChangeCreatorType(&file, 0x4F727678, 0x4F584144), noErr); // 'Orvx' 'OXAD'
    FSCatalogInfo info{};
    ASSERT_EQ(FSGetCatalogInfo(&file, kFSCatInfoFinderInfo, &info, nullptr, nullptr), noErr);
    EXPECT_EQ(info.finderInfo.fileCreator, 0x4F727678u);
    EXPECT_EQ(info.finderInfo.fileType, 0x4F584144u);
    // A folder has no codes; its date moves forward.
    EXPECT_EQ(_FSChangeCreatorType(&parent, 1, 1), notAFileErr);
    ASSERT_EQ(FSGetCatalogInfo(&parent, kFSCatInfoContentMod, &info, nullptr, nullptr), noErr);
    const uint32_t before = info.contentModDate.lowSeconds;
    EXPECT_EQ(_FSBumpDate(&parent), noErr);
    ASSERT_EQ(FSGetCatalogInfo(&parent, kFSCatInfoContentMod, &info, nullptr, nullptr), noErr);
    EXPECT_GE(info.contentModDate.lowSeconds, before);
    EXPECT_EQ(_FSBumpDate(nullptr), paramErr);
    EXPECT_EQ(_FSChangeCreatorType(nullptr, 1, 1), paramErr);
}

} // namespace

#include "TimelineFixture.h"
#include "model/objects/COXBHelper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

class SelfCheckTest : public TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        m_checkFolder = m_folder.Path("check");
        m_doc->SetOXBFolder(m_checkFolder, "movie");
    }
    void TearDown() override {
        COXBHelper::m_nEnableOXBTests = 0;
        TimelineFixture::TearDown();
    }

    void SetLogging(int value) {
        m_app->WriteProfileInt(reinterpret_cast<const unsigned short*>(u"Settings"),
                               reinterpret_cast<const unsigned short*>(u"OXA File Logging"), value);
        COXBHelper::ReloadLevel();
    }

    std::set<std::string> Files() const {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_checkFolder, error))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string m_checkFolder;
};

TEST_F(SelfCheckTest, TheLevelTakesOnlyValuesUpToThree) {
    EXPECT_EQ(COXBHelper::m_nEnableOXBTests, 0);
    SetLogging(5);
    EXPECT_EQ(COXBHelper::m_nEnableOXBTests, 0);
    SetLogging(2);
    EXPECT_EQ(COXBHelper::m_nEnableOXBTests, 2);
    SetLogging(-1);
    EXPECT_EQ(COXBHelper::m_nEnableOXBTests, 2);
    SetLogging(0);
}

TEST_F(SelfCheckTest, BelowLevelThreeNothingIsWritten) {
    CPicPage page;
    COXBHelper::m_nEnableOXBTests = 2;
    EXPECT_EQ(page.m_oxbHelper.GenerateOXB(m_doc.get()), 1);
    EXPECT_TRUE(Files().empty());
}

TEST_F(SelfCheckTest, RecordFilesAreNumberedInWritingOrderAndCompared) {
    COXBHelper::m_nEnableOXBTests = 3;
    CPicPage page;
    AddLayerWithSpans(page, {4});
    page.AddGuide(CGuideLine(0, 60));
    CPicShape shape;
    EXPECT_EQ(page.m_oxbHelper.GenerateOXB(m_doc.get()), 1);
    EXPECT_EQ(shape.m_oxbHelper.GenerateOXB(m_doc.get()), 1);
    EXPECT_EQ(Files(), (std::set<std::string>{"movie.oxbstream", "movie_00001_CPicPage.oxb",
                                              "movie_00002_CPicShape.oxb"}));
    // The page's own fields without its counters: version, current frame, one guide.
    const std::string record = m_checkFolder + "/movie_00001_CPicPage.oxb";
    EXPECT_EQ(std::filesystem::file_size(record), 1u + 4 + 4 + 8);

    // Reading back visits the objects in the same order.
    CZadozuDoc reader;
    reader.SetOXBFolder(m_checkFolder, "movie");
    EXPECT_EQ(page.m_oxbHelper.ValidateOXB(&reader), 1);
    EXPECT_EQ(shape.m_oxbHelper.ValidateOXB(&reader), 1);
    EXPECT_TRUE(reader.GetLog().empty());

    std::ofstream(record, std::ios::binary | std::ios::app).put('\0');
    CZadozuDoc again;
    again.SetOXBFolder(m_checkFolder, "movie");
    EXPECT_EQ(page.m_oxbHelper.ValidateOXB(&again), 0) << "a longer record file differs";
    ASSERT_EQ(again.GetLog().size(), 1u);
    const CString& line = again.GetLog()[0];
    for (const char* part : {"00001", "CPicPage", "offset 17"})
        EXPECT_NE(line.Find(CString(part)), -1) << part;
}

TEST_F(SelfCheckTest, WithoutACheckFolderNothingIsNamed) {
    COXBHelper::m_nEnableOXBTests = 3;
    CZadozuDoc doc;
    CPicPage page;
    EXPECT_EQ(page.m_oxbHelper.GenerateOXB(&doc), 0);
    EXPECT_EQ(page.m_oxbHelper.ValidateOXB(&doc), 1);
    std::string folder, record, stream;
    EXPECT_FALSE(m_doc->GetOXBPathAndFilenames("", folder, record, stream));
    EXPECT_TRUE(record.empty());
}

} // namespace

#include "TestAnimationCore.h"

#include "motion/animation-core/MotionXMLUtilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Replays every document of the corpus through each reader of motion XML; any of them may refuse a
// document, none may crash, hang or leave a description that does not read back.
TEST(MotionXmlCorpus, EveryReaderSurvivesEveryDocument) {
    const std::filesystem::path folder = std::filesystem::path(ORVEX_TEST_DATA_DIR) / "motion-xml";
    int documents = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::u16string text(bytes.begin(), bytes.end());
        AnimationCore::Utilities::StringIsValidMotionXML(text);
        const std::string path = entry.path().string();
        AnimationCore::Utilities::FileIsValidMotionXML(std::u16string(path.begin(), path.end()));
        AnimationCore::Utilities::MotionXMLStringsHaveSameProperties(text, text);
        MotionTest::TestAnimationCore core;
        if (core.SetXmlDescription(text, true)) {
            std::u16string written, rewritten;
            ASSERT_TRUE(core.GetXmlDescription(written));
            MotionTest::TestAnimationCore copy;
            ASSERT_TRUE(copy.SetXmlDescription(written, true));
            ASSERT_TRUE(copy.GetXmlDescription(rewritten));
            EXPECT_EQ(rewritten, written);
        }
        ++documents;
    }
    EXPECT_GE(documents, 5);
}

} // namespace

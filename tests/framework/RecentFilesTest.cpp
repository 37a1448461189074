#include "framework/application/CWinApp.h"
#include "framework/archive/LPreferencesFileImpl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RecentFilesTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("orvex-recent-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadConfig = old != nullptr;
        if (m_hadConfig)
            m_oldConfig = old;
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        m_app = std::make_unique<CWinApp>();
    }
    void TearDown() override {
        m_app.reset();
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(m_dir);
    }

    std::vector<std::u16string> List() {
        std::vector<std::u16string> list;
        for (int i = 0; i < CWinAppImpl::kRecentFileSlots; ++i) {
            CString path;
            if (m_app->RecentFilesGet(i, &path))
                list.emplace_back(
                    reinterpret_cast<const char16_t*>(static_cast<const unsigned short*>(path)));
        }
        return list;
    }
    void Add(const char16_t* path) { m_app->RecentFilesAdd(CString(path)); }
    std::string StoreBytes() const {
        for (const auto& entry : fs::directory_iterator(m_dir / "orvex")) {
            std::ifstream in(entry.path(), std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }
        return {};
    }

    fs::path m_dir;
    bool m_hadConfig = false;
    std::string m_oldConfig;
    std::unique_ptr<CWinApp> m_app;
};

TEST_F(RecentFilesTest, AddPutsTheNewestFirstAndKeepsTen) {
    Add(u"/d/A");
    Add(u"/d/B");
    Add(u"/d/C");
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/d/C", u"/d/B", u"/d/A"}));
    for (char16_t c = u'D'; c <= u'K'; ++c)
        Add((std::u16string(u"/d/") + c).c_str());
    std::vector<std::u16string> list = List();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), u"/d/K");
    EXPECT_EQ(list.back(), u"/d/B"); // /d/A, the oldest, fell off
    EXPECT_EQ(m_app->RecentFilesCount(), 10);
}

TEST_F(RecentFilesTest, AddIgnoresCaseButDeleteDoesNot) {
    Add(u"/x/doc.oxa");
    Add(u"/x/b");
    Add(u"/x/c");
    Add(u"/x/Doc.oxa");
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/x/Doc.oxa", u"/x/c", u"/x/b"}));
    m_app->RecentFilesDelete(CString(u"/x/doc.oxa"));
    EXPECT_EQ(List().size(), 3u);
    m_app->RecentFilesDelete(CString(u"/x/c"));
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/x/Doc.oxa", u"/x/b"}));
    EXPECT_EQ(m_app->RecentFilesCount(), 2);
}

TEST_F(RecentFilesTest, SaveAsReplacesInPlaceOrAdds) {
    Add(u"/a");
    Add(u"/b");
    Add(u"/c");
    m_app->RecentFilesSaveAs(CString(u"/b"), CString(u"/d"));
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/c", u"/d", u"/a"}));
    m_app->RecentFilesSaveAs(CString(u"/missing"), CString(u"/e"));
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/e", u"/c", u"/d", u"/a"}));
}

TEST_F(RecentFilesTest, GetOutsideTheSlotsAnswersFalse) {
    Add(u"/a");
    CString path;
    EXPECT_TRUE(m_app->RecentFilesGet(0, &path));
    EXPECT_FALSE(m_app->RecentFilesGet(10, &path));
    EXPECT_FALSE(m_app->RecentFilesGet(-1, &path));
    EXPECT_FALSE(m_app->RecentFilesGet(1, &path));
}

TEST_F(RecentFilesTest, TheListPersistsAcrossRuns) {
    Add(u"/kept/one");
    Add(u"/kept/two");
    m_app = std::make_unique<CWinApp>();
    EXPECT_EQ(List(), (std::vector<std::u16string>{u"/kept/two", u"/kept/one"}));
}

TEST_F(RecentFilesTest, AnUnreadableStoreChangesNothing) {
    Add(u"/a");
    fs::path store;
    for (const auto& entry : fs::directory_iterator(m_dir / "orvex"))
        store = entry.path();
    ASSERT_FALSE(store.empty());
    // Cut the file short: it is refused whole and left as it is.
    const std::string bytes = StoreBytes();
    const std::string cut = bytes.substr(0, bytes.size() - 3);
    std::ofstream(store, std::ios::binary | std::ios::trunc) << cut;
    Add(u"/b");
    m_app->RecentFilesDelete(CString(u"/a"));
    EXPECT_EQ(m_app->RecentFilesCount(), 0);
    EXPECT_TRUE(List().empty());
    EXPECT_EQ(StoreBytes(), cut);
}

TEST_F(RecentFilesTest, AnUncreatableStoreIsSilent) {
    // The configuration folder is a plain file: the preference file can be neither read nor made.
    fs::remove_all(m_dir / "orvex");
    std::ofstream(m_dir / "orvex") << "not a folder";
    Add(u"/a");
    EXPECT_EQ(m_app->RecentFilesCount(), 0);
    CString path;
    EXPECT_FALSE(m_app->RecentFilesGet(0, &path));
}

} // namespace

#include "framework/application/CWinApp.h"
#include "framework/dialogs/CTabCtrl.h"
#include "framework/dialogs/WaylineAlerts.h"
#include "imported/kpa/QZUIApplication.h"
#include "platform/host/Alerts.h"
#include "platform/host/Alerts.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/OutputSink.h"
#include "platform/host/OutputSink.h"
#include "platform/toolbox/qd/GDevices.h"
#include "platform/toolbox/scrap/Scrap.h"
#include "utility/appservices/ScreenRects.h"
#include "utility/appservices/ZadozuAppServices.h"
#include "utility/files/ZadozuUtilities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// An application with a profile in memory and the services the utilities ask for.
class TestApp : public CWinApp, public ZadozuAppServices {
public:
    TestApp() { ZadozuAppServices::Set(this); }
    ~TestApp() override { ZadozuAppServices::Set(nullptr); }

    CString GetProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                 const unsigned short* defaultValue) override {
        const auto found = m_profile.find(Key(section, entry));
        return found == m_profile.end() ? CString(defaultValue) : CString(found->second.c_str());
    }
    BOOL WriteProfileStringImpl(const unsigned short* section, const unsigned short* entry,
                                const unsigned short* value) override {
        m_profile[Key(section, entry)] = reinterpret_cast<const char16_t*>(value);
        return TRUE;
    }

    bool IsBatchProcess() const override { return m_batch; }
    void SetBatchProcess(bool on) override {
        m_batch = on;
        m_batchChanges.push_back(on);
    }
    bool IsDoubleByteScript() const override { return false; }
    const CStringArray& GetExcludedFileNames() const override { return m_excluded; }
    void BuildOutputWindow(BOOL) override { ++m_outputShown; }
    void AppendTraceLine(const unsigned short* text) override {
        m_trace += reinterpret_cast<const char16_t*>(text);
    }

    static std::u16string Key(const unsigned short* section, const unsigned short* entry) {
        return std::u16string(reinterpret_cast<const char16_t*>(section)) + u"|" +
               reinterpret_cast<const char16_t*>(entry);
    }

    std::map<std::u16string, std::u16string> m_profile;
    bool m_batch = false;
    std::vector<bool> m_batchChanges;
    CStringArray m_excluded;
    int m_outputShown = 0;
    std::u16string m_trace;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessHost::Reset();
        plat::ui::ClearAlerts();
        plat::ui::ClearOutput();
        QZUI::Application::s_instance = &m_panelLayer;
    }
    void TearDown() override {
        QZUI::Application::s_instance = nullptr;
        plat::ResetVirtualScreens();
    }

    QZUI::Application m_panelLayer;
};

} // namespace

TEST_F(MessageBoxTest, RoutesByBatchModeAndPanelLayer) {
    TestApp app;
    const CString text(u"Disk full");
    m_panelLayer.m_dialogsAvailable = true;
    plat::ui::PushAnswer(2);
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBox(text, 0, false), 2);
    ASSERT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_EQ(plat::ui::Alerts()[0].text, u"Disk full");

    // Early in start-up the framework box shows it, with the same answer queue.
    m_panelLayer.m_dialogsAvailable = false;
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBoxWithTitle(text, CString(u"Title"), 3), 1);
    ASSERT_EQ(plat::ui::Alerts().size(), 2u);
    EXPECT_EQ(plat::ui::Alerts()[1].title, u"Title");
    EXPECT_EQ(plat::ui::Alerts()[1].style, 3u);

    app.m_batch = true;
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBox(text, 0, false), 0);
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBox("$$$/IDS_X=Keyed text", 0), 0);
    EXPECT_EQ(app.m_trace, u"Disk fullKeyed text");
    EXPECT_EQ(app.m_outputShown, 2);
    EXPECT_EQ(plat::ui::Alerts().size(), 2u);
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBox(text, 0, true), 1);
    EXPECT_EQ(plat::ui::Alerts().size(), 3u);
}

TEST_F(MessageBoxTest, WithoutAnApplicationTraceGoesToTheOutputText) {
    EXPECT_EQ(ZadozuUtilities::AppendMessageToTrace(CString(u"line")), 0);
    EXPECT_EQ(ZadozuUtilities::AppendMessageToTrace(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(plat::ui::OutputText(), u"line\n");
}

TEST_F(MessageBoxTest, CheckboxDialogShowsAgainAndReportsTheBox) {
    TestApp app;
    const std::u16string key =
        TestApp::Key(CString(u"Warning Dialog Windows"), CString(u"Veyra Orvex KT5.5"));
    app.m_profile[key] = u"TRUE"; // the user once asked not to see it
    bool dontShow = true;
    plat::ui::PushAnswer(2);
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBoxWithCheckbox(CString(u"Sure?"), 0, dontShow, false), 2);
    EXPECT_FALSE(dontShow);
    EXPECT_EQ(plat::ui::Alerts().size(), 1u);

    plat::ui::PushCheckBoxAnswer(true);
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBoxWithCheckbox(CString(u"Sure?"), 0, dontShow, false), 1);
    EXPECT_TRUE(dontShow);
    EXPECT_EQ(app.m_profile[key], u"FALSE");

    app.m_batch = true;
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBoxWithCheckbox(CString(u"Quiet"), 0, dontShow, false), 0);
    EXPECT_FALSE(dontShow);
    EXPECT_EQ(plat::ui::Alerts().size(), 2u);
    EXPECT_EQ(ZadozuUtilities::DisplayMessageBoxWithCheckbox(CString(u"Forced"), 0, dontShow, true), 1);
    EXPECT_EQ(plat::ui::Alerts().size(), 3u);
    // Batch mode is off while the forced dialog is up, and back on afterwards.
    EXPECT_EQ(app.m_batchChanges, (std::vector<bool>{false, true}));
    EXPECT_TRUE(app.m_batch);
}

TEST_F(MessageBoxTest, OptionalWarningStaysQuietOnceTheBoxIsTicked) {
    TestApp app;
    const CString key(u"IK and Motion Objects do not support sound");
    WaylineOptionalDialog(key, CString(u"Not here."), 0, nullptr, 0, 1).DoModal();
    ASSERT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_EQ(plat::ui::Alerts()[0].text, u"Not here.");

    plat::ui::PushCheckBoxAnswer(true);
    EXPECT_EQ(WaylineOptionalDialog(key, CString(u"Not here."), 0, nullptr, 0, 1).DoModal(), 1);
    EXPECT_EQ(app.m_profile[TestApp::Key(CString(u"Warning Dialog Windows"), key)], u"TRUE");
    EXPECT_EQ(WaylineOptionalDialog(key, CString(u"Not here."), 0, nullptr, 0, 1).DoModal(), 1);
    EXPECT_EQ(plat::ui::Alerts().size(), 2u);
}

TEST_F(MessageBoxTest, InvalidDoubleByteNameBeepsAndTells) {
    TestApp app;
    m_panelLayer.m_dialogsAvailable = true;
    EXPECT_TRUE(ZadozuUtilities::IsValidFilenameDoubleByte(CString(u"good"), "$$$/IDS_BAD=Bad name"));
    EXPECT_FALSE(ZadozuUtilities::IsValidFilenameDoubleByte(CString(u"a:b"), "$$$/IDS_BAD=Bad name"));
    EXPECT_EQ(plat::ui::BeepCount(), 1);
    ASSERT_EQ(plat::ui::Alerts().size(), 1u);
    EXPECT_EQ(plat::ui::Alerts()[0].text, u"Bad name");
}

TEST_F(MessageBoxTest, ClipboardAndTabs) {
    std::vector<uint8_t> bytes;
    PutStringOnClipboard(CString(u"first"));
    PutStringOnClipboard(CString(u""));
    PutStringOnClipboard(nullptr);
    ASSERT_TRUE(GetScrapFlavorBytes(kScrapFlavorTypeUnicode, &bytes));
    ASSERT_EQ(bytes.size(), 10u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), 5), u"first");

    CTabCtrl tabs;
    EXPECT_TRUE(ZadozuUtilities::InsertTabItemZString(&tabs, 0, "$$$/IDS_TAB=Layout"));
    EXPECT_TRUE(ZadozuUtilities::InsertTabItemZString(&tabs, 0, "$$$/IDS_TAB2=Colour"));
    EXPECT_FALSE(ZadozuUtilities::InsertTabItemZString(nullptr, 0, "$$$/IDS_TAB=Layout"));
    EXPECT_FALSE(ZadozuUtilities::InsertTabItemZString(&tabs, -1, "$$$/IDS_TAB=Layout"));
    ASSERT_EQ(tabs.GetItemCount(), 2);
    EXPECT_TRUE(tabs.GetItemText(0) == CString(u"Colour"));
}

TEST_F(MessageBoxTest, ScreenRectangles) {
    const CRect main = GetScreenRect();
    EXPECT_EQ(main.top, 22);
    EXPECT_EQ(main.Width(), 1920);
    EXPECT_EQ(main.bottom, 1080);

    // A second screen to the right; the main one cannot tell its available bounds.
    plat::SetVirtualScreens({plat::MakeScreen(Rect{0, 0, 800, 1000}, Rect{}),
                             plat::MakeScreen(Rect{-100, 1000, 900, 2280}, Rect{-100, 1000, 900, 2280})},
                            25);
    const CRect fallback = GetScreenRect();
    EXPECT_EQ(fallback.top, 25);
    EXPECT_EQ(fallback.right, 1000);
    const CRect all = GetMultiScreenRect();
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(all.top, -100);
    EXPECT_EQ(all.right, 2280);
    EXPECT_EQ(all.bottom, 900);

    const CRect mostlyRight = GetMultiScreenRect(CRect(900, 0, 1500, 500));
    EXPECT_EQ(mostlyRight.left, 1000);
    EXPECT_EQ(mostlyRight.top, -100);
    const CRect onMain = GetMultiScreenRect(CRect(10, 10, 400, 400));
    EXPECT_EQ(onMain.top, 25);
    const CRect nowhere = GetMultiScreenRect(CRect(5000, 5000, 5100, 5100));
    EXPECT_EQ(nowhere.left, 0);
    EXPECT_EQ(nowhere.top, 0);
    EXPECT_EQ(nowhere.right, all.Width());
    EXPECT_EQ(nowhere.bottom, all.Height());

    plat::SetVirtualScreens({}, 0);
    EXPECT_EQ(GetMultiScreenRect().Width(), 0);
}

TEST_F(MessageBoxTest, CheckForSnapTranslatesEdgeCodesAndSnapsToTheScreen) {
    const struct {
        int code;
        int edges;
    } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 0}, {5, 6}, {6, 8}, {7, 5}, {8, 10}, {16, 9}, {9, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SnapEdgesForEdgeCode(c.code), c.edges);
    }

    // Dragged to 3 pixels from the screen's left edge, the window lands on it, keeping its size.
    const CRect screen = GetScreenRect();
    CRect dragged(screen.left + 3, screen.top + 100, screen.left + 203, screen.top + 200);
    CheckForSnap(dragged, 0, nullptr, false);
    EXPECT_EQ(dragged.left, screen.left);
    EXPECT_EQ(dragged.Width(), 200);

    // Stretching by the top edge (code 3) moves only the top onto the screen's top.
    CRect stretched(screen.left + 300, screen.top + 4, screen.left + 500, screen.top + 300);
    CheckForSnap(stretched, 3, nullptr, true);
    EXPECT_EQ(stretched.top, screen.top);
    EXPECT_EQ(stretched.left, screen.left + 300);
    EXPECT_EQ(stretched.bottom, screen.top + 300);
}

#include "framework/dialogs/COrvexDialog.h"
#include "imported/kestle/KESTLEUI.h"
#include "imported/kpa/QZUIApplication.h"
#include "platform/host/HeadlessHost.h"

#include <gtest/gtest.h>

namespace {

constexpr int kIDOK = 1;
constexpr int kIDCancel = 2;

bool SameRect(const tagRECT& a, const tagRECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(OrvexDialogTest, ParentMostlyOnTheSecondScreenCentresThere) {
    const std::vector<tagRECT> screens = {{0, 0, 1024, 768}, {1024, 0, 2944, 1080}};
    EXPECT_EQ(COrvexDialog::GetMaxIntersectedDevice({900, 100, 1300, 400}, screens), 1u);
    EXPECT_EQ(COrvexDialog::GetMaxIntersectedDevice({800, 100, 1100, 400}, screens), 0u);
    EXPECT_EQ(COrvexDialog::GetMaxIntersectedDevice({-500, -500, -100, -100}, screens), 0u);

    const tagRECT centred = COrvexDialog::CenteredOn({0, 0, 301, 200}, screens[1]);
    EXPECT_TRUE(SameRect(centred, {1833, 440, 2134, 640}));
    const tagRECT again = COrvexDialog::CenteredOn(centred, screens[1]);
    EXPECT_TRUE(SameRect(again, centred));
}

TEST(OrvexDialogTest, AlertsRunTheDialogItselfWithTheScriptedAnswer) {
    HeadlessHost::Reset();
    COrvexDialog dialog(100, nullptr);
    dialog.SetCaption(reinterpret_cast<const unsigned short*>(u"Question"));
    EXPECT_EQ(dialog.DoModal(), kIDOK);
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_EQ(dialog.DoAlert(0, 5u, 1u, 2u, 0u, nullptr), kIDCancel);
    HeadlessHost::AnswerNextModal(kIDCancel);
    EXPECT_EQ(dialog.DoAlert(0, reinterpret_cast<const unsigned short*>(u"Sure?"), 1u, 2u, 0u, nullptr),
              kIDCancel);
    ASSERT_EQ(HeadlessHost::ModalLog().size(), 3u);
    EXPECT_EQ(HeadlessHost::ModalLog().back(), u"Question");
}

} // namespace

namespace {

class ThemeProbeDialog : public COrvexDialog {
public:
    BOOL OnInitDialog() override {
        activeWhileRunning = KESTLEUIIsActive();
        return COrvexDialog::OnInitDialog();
    }
    int activeWhileRunning = -1;
};

TEST(OrvexDialogTest, ThePanelsThemeLayerIsInactiveWhileAModalDialogRuns) {
    HeadlessHost::Reset();
    QZUI::Application panels;
    QZUI::Application::s_instance = &panels;
    ThemeProbeDialog before;
    before.DoModal();
    EXPECT_EQ(before.activeWhileRunning, 1); // the theme layer is not up yet

    panels.m_themeReady = 1;
    ThemeProbeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), kIDOK);
    EXPECT_EQ(dialog.activeWhileRunning, 0);
    EXPECT_EQ(KESTLEUIIsActive(), 1);
    QZUI::Application::s_instance = nullptr;
}

} // namespace

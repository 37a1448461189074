#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CMacCompositFrameWnd.h"
#include "framework/windows/CMacCompositeView.h"
#include "framework/windows/CWnd.h"
#include "platform/toolbox/windows/WindowGroups.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ViewCompositeTest : public ::testing::Test {
protected:
    void SetUp() override { new CImplMacWindow(&m_host, kDocumentWindowClass, Rect{100, 100, 400, 500}, 0); }
    void TearDown() override { m_host.DestroyWindow(); }
    CWnd m_host;
};

TEST_F(ViewCompositeTest, TheFloatingFrameSharesAGroupWithTheViewsWindow) {
    CMacCompositeView view;
    ASSERT_TRUE(
        view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 10, 20, 200, 100, m_host.m_pImpl, 0));
    CMacCompositFrameWnd* frame = view.GetFrame();
    ASSERT_NE(frame, nullptr);
    WindowRef own = CImplMacWindow::TopLevelOf(view.m_pImpl)->GetMacWindow();
    WindowRef floating = frame->GetMacWindow();
    ASSERT_NE(floating, nullptr);
    WindowGroupRef group = view.GetGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(GetWindowGroup(own), group);
    EXPECT_EQ(GetWindowGroup(floating), group);
    EXPECT_EQ(GetWindowGroupAttributes(group), kWindowGroupAttrMoveTogether | kWindowGroupAttrLayerTogether |
                                                   kWindowGroupAttrSharedActivation);
    EXPECT_EQ(GetWindowGroupParent(group), GetWindowGroupOfClass(kDocumentWindowClass));
    EXPECT_EQ(GetWindowAttributes(floating) & kWindowHideOnSuspendAttribute, 0u);

    // The frame lies over the view.
    tagRECT viewRect;
    view.GetWindowRect(&viewRect);
    const Rect bounds = GetWindowBounds(floating);
    EXPECT_EQ(bounds.left, viewRect.left);
    EXPECT_EQ(bounds.top, viewRect.top);
    EXPECT_EQ(bounds.right - bounds.left, viewRect.right - viewRect.left);

    // Showing and sizing follow the view.
    view.OnShowWindow(FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(floating));
    view.OnShowWindow(TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(floating));
    view.OnSize(0, 150, 60);
    tagRECT frameRect;
    frame->GetWindowRect(&frameRect);
    EXPECT_EQ(frameRect.right - frameRect.left, 150);
    EXPECT_EQ(frameRect.bottom - frameRect.top, 60);
    view.OnMove(30, 40); // moving keeps the frame's size
    frame->GetWindowRect(&frameRect);
    EXPECT_EQ(frameRect.right - frameRect.left, 150);

    // Destruction releases the group once and takes the frame down.
    RetainWindowGroup(group);
    view.DestroyWindow();
    EXPECT_EQ(view.GetFrame(), nullptr);
    EXPECT_EQ(view.GetGroup(), nullptr);
    EXPECT_EQ(GetWindowGroupRetainCount(group), 1u);
    ReleaseWindowGroup(group);
    EXPECT_EQ(GetWindowGroupRetainCount(group), 0u);
    EXPECT_EQ(GetWindowGroup(own), GetWindowGroupOfClass(kDocumentWindowClass));
}

TEST_F(ViewCompositeTest, AViewOutsideAToolboxWindowCannotBeGrouped) {
    CMacCompositeView view;
    EXPECT_FALSE(view.CreateEx(0, nullptr, nullptr, WS_VISIBLE, 0, 0, 50, 50, nullptr, 0));
    EXPECT_EQ(view.GetGroup(), nullptr);
    view.DestroyWindow();
    EXPECT_EQ(view.GetFrame(), nullptr);
}

} // namespace

#include "platform/powerplant/UDesktop.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsTest, TheFrontVisibleWindowDecidesModality) {
    EXPECT_FALSE(UDesktop::FrontWindowIsModal());
    WindowRef document = NewHeadlessWindow(kDocumentWindowClass, Rect{0, 0, 100, 200});
    ASSERT_NE(document, nullptr);
    WindowRef dialog = NewHeadlessWindow(kMovableModalWindowClass, Rect{10, 10, 60, 110});
    ShowWindow(document);
    EXPECT_EQ(FrontWindow(), document); // the dialog is in front but hidden
    EXPECT_FALSE(UDesktop::FrontWindowIsModal());
    ShowWindow(dialog);
    EXPECT_TRUE(UDesktop::FrontWindowIsModal());
    SelectWindow(document);
    EXPECT_FALSE(UDesktop::FrontWindowIsModal());
    SetWindowModality(document, kWindowModalityAppModal);
    EXPECT_TRUE(UDesktop::FrontWindowIsModal());

    Rect bounds;
    GetPortBounds(GetWindowPort(dialog), &bounds);
    EXPECT_EQ(bounds.right, 100);
    EXPECT_EQ(bounds.bottom, 50);
    DisposeWindow(dialog);
    EXPECT_EQ(GetWindowPort(dialog), nullptr);
    DisposeWindow(document);
    EXPECT_EQ(FrontWindow(), nullptr);
}

} // namespace

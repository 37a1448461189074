#include "framework/menus/CMenu.h"
#include "framework/windows/CImplBase.h"
#include "framework/windows/CImplMacWindow.h"
#include "framework/windows/CWnd.h"
#include "framework/windows/WinWindows.h"
#include "platform/host/HeadlessHost.h"
#include "platform/toolbox/windows/MacWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CCountingWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 1)
            ++received;
        return message == WM_USER + 1 ? 7 : CWnd::WindowProc(message, wParam, lParam);
    }
    int received = 0;
};

// A top-level framework window on the toolbox window list.
struct TopWindow {
    explicit TopWindow(const Rect& bounds) {
        impl = new CImplMacWindow(&wnd, kDocumentWindowClass, bounds, 0);
        impl->Show();
    }
    CCountingWnd wnd;
    CImplMacWindow* impl;
};

std::unique_ptr<CCountingWnd> MakeChild(CImplBase* parent, int x, int y, UINT id) {
    auto child = std::make_unique<CCountingWnd>();
    EXPECT_TRUE(child->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, x, y, 40, 30, parent, id));
    return child;
}

std::vector<CImplBase*> TopLevelOrder() {
    std::vector<CImplBase*> order;
    EnumThreadWindows(
        0,
        [](CImplBase* window, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<CImplBase*>*>(data)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    return order;
}

} // namespace

TEST(WinWindowsTest, HandlesForwardToTheirWindowsAndDeadOnesAnswerNothing) {
    TopWindow top(Rect{100, 100, 300, 400});
    auto child = MakeChild(top.impl, 10, 20, 42);
    CImplBase* h = child->GetSafeHwnd();

    EXPECT_TRUE(IsWindow(h));
    EXPECT_TRUE(IsChild(top.impl, h));
    EXPECT_FALSE(IsChild(h, top.impl));
    EXPECT_EQ(GetParent(h), top.impl);
    EXPECT_EQ(GetParent(nullptr), nullptr);
    EXPECT_EQ(GetDlgCtrlID(h), 42);
    EXPECT_EQ(GetWindowWrapper(top.impl->GetMacWindow()), top.impl);
    EXPECT_EQ(GetWindowWrapper(nullptr), nullptr);

    // One long per window, whatever the index.
    EXPECT_EQ(SetWindowLong(h, -16, 5), GetWindowLong(h, 0));
    EXPECT_EQ(SetWindowLong(h, -21, 9), 5);
    EXPECT_EQ(GetWindowLong(h, -16), 9);

    EnableWindow(h, FALSE);
    EXPECT_FALSE(child->IsWindowEnabled());
    EnableWindow(h, TRUE);
    EXPECT_TRUE(child->IsWindowEnabled());

    DWORD process = 77;
    EXPECT_EQ(GetWindowThreadProcessId(h, &process), 0u);
    EXPECT_EQ(process, 0u);
    EXPECT_FALSE(PeekMessage(nullptr, h, 0, 0, 0));

    // Client coordinates of the child, to the screen and back, and across windows.
    tagPOINT points[2] = {{0, 0}, {5, 6}};
    EXPECT_EQ(MapWindowPoints(h, nullptr, points, 2), 1);
    const tagPOINT origin = h->GlobalToClient(Point{int16_t(points[0].y), int16_t(points[0].x)});
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    EXPECT_EQ(points[1].x - points[0].x, 5);
    MapWindowPoints(nullptr, h, points, 2);
    EXPECT_EQ(points[1].x, 5);
    EXPECT_EQ(points[1].y, 6);
    MapWindowPoints(h, top.impl, points, 1);
    EXPECT_EQ(points[0].x, 10);
    EXPECT_EQ(points[0].y, 20);

    EXPECT_EQ(WinSendMessage(h, WM_USER + 1, 0, 0), 7);
    child->DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(WinSendMessage(h, WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(GetDlgCtrlID(h), 0);
    EXPECT_EQ(GetWindowLong(h, 0), 0);
    EXPECT_FALSE(EnableWindow(h, TRUE));
    EXPECT_FALSE(SetWindowPos(h, nullptr, 0, 0, 0, 0, 0));
    EXPECT_FALSE(IsMenu(nullptr));
}

TEST(WinWindowsTest, MenusAreMenusWhenTheyHaveAFrameworkMenu) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu(CString(u"Edit")));
    EXPECT_TRUE(IsMenu(menu.GetSafeHmenu()));
    menu.DestroyMenu();
}

TEST(WinWindowsTest, BroadcastReachesEveryTopLevelWindowOnceAndStackingFollowsInsertAfter) {
    TopWindow a(Rect{10, 10, 100, 100});
    TopWindow b(Rect{20, 20, 110, 110});
    TopWindow c(Rect{30, 30, 120, 120});
    auto child = MakeChild(a.impl, 0, 0, 1);

    EXPECT_EQ(WinSendMessage(HWND_BROADCAST, WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(a.wnd.received, 1);
    EXPECT_EQ(b.wnd.received, 1);
    EXPECT_EQ(c.wnd.received, 1);
    EXPECT_EQ(child->received, 0);

    const std::vector<CImplBase*> before = TopLevelOrder();
    ASSERT_GE(before.size(), 3u);
    CImplBase* front = before.front();
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (CImplBase* marker : {HWND_TOPMOST, HWND_NOTOPMOST}) {
        EXPECT_TRUE(SetWindowPos(front, marker, 0, 0, 0, 0, keep));
        EXPECT_EQ(TopLevelOrder(), before);
    }
    EXPECT_TRUE(SetWindowPos(front, HWND_BOTTOM, 0, 0, 0, 0, keep));
    const std::vector<CImplBase*> after = TopLevelOrder();
    EXPECT_EQ(after.back(), front);
    EXPECT_EQ(after.size(), before.size());

    // Deferred placements apply in order when the list ends.
    HDWP list = BeginDeferWindowPos(2);
    EXPECT_EQ(DeferWindowPos(list, child->GetSafeHwnd(), nullptr, 3, 4, 50, 60, SWP_NOZORDER), list);
    EXPECT_EQ(DeferWindowPos(list, child->GetSafeHwnd(), nullptr, 5, 6, 0, 0, SWP_NOZORDER | SWP_NOSIZE),
              list);
    EXPECT_EQ(DeferWindowPos(nullptr, child->GetSafeHwnd(), nullptr, 0, 0, 0, 0, 0), nullptr);
    EXPECT_TRUE(EndDeferWindowPos(list));
    EXPECT_FALSE(EndDeferWindowPos(nullptr));
    tagRECT rect;
    child->GetWindowRect(&rect);
    EXPECT_EQ(rect.right - rect.left, 50);
    EXPECT_EQ(rect.bottom - rect.top, 60);
    tagPOINT at{0, 0};
    MapWindowPoints(child->GetSafeHwnd(), a.impl, &at, 1);
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(at.y, 6);
}

TEST(WinWindowsTest, ChildWalkVisitsGrandchildrenAfterTheirParentAndAZeroEndsOnlyThatLevel) {
    TopWindow top(Rect{100, 100, 300, 400});
    auto first = MakeChild(top.impl, 0, 0, 1);
    auto second = MakeChild(top.impl, 50, 0, 2);
    auto grand1 = MakeChild(first->GetSafeHwnd(), 0, 0, 11);
    auto grand2 = MakeChild(first->GetSafeHwnd(), 5, 0, 12);

    struct Walk {
        std::vector<int> ids;
        int stopAt = 0;
    };
    auto walk = [&](int stopAt) {
        Walk w;
        w.stopAt = stopAt;
        EXPECT_TRUE(EnumChildWindows(
            top.impl,
            [](CImplBase* window, LPARAM data) -> BOOL {
                auto* w = reinterpret_cast<Walk*>(data);
                const int id = GetDlgCtrlID(window);
                w->ids.push_back(id);
                return id != w->stopAt;
            },
            reinterpret_cast<LPARAM>(&w)));
        return w.ids;
    };
    const std::vector<int> all = walk(0);
    ASSERT_EQ(all.size(), 4u);
    const auto at = [&](int id) { return std::find(all.begin(), all.end(), id) - all.begin(); };
    EXPECT_EQ(std::abs(at(11) - at(12)), 1);
    EXPECT_EQ(std::min(at(11), at(12)), at(1) + 1);

    // A 0 for the first grandchild visited skips its sibling but not the second child.
    const int firstGrandchild = all[size_t(at(1) + 1)];
    const std::vector<int> cut = walk(firstGrandchild);
    EXPECT_EQ(cut.size(), 3u);
    EXPECT_NE(std::find(cut.begin(), cut.end(), 2), cut.end());
    // A 0 at the top level ends everything.
    EXPECT_EQ(walk(all[0]).size(), 1u);
    EXPECT_FALSE(EnumChildWindows(nullptr, nullptr, 0));
}

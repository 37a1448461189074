#include "framework/windows/CCaret.h"
#include "framework/windows/CWnd.h"
#include "platform/toolbox/qd/Regions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Leak checking shows that the update region goes with its window.
TEST(CWndTeardown, TheCaretGoesWithItsOwnWindowOnlyAndTheUpdateRegionWithEveryWindow) {
    auto owner = std::make_unique<CWnd>();
    auto other = std::make_unique<CWnd>();
    EXPECT_EQ(owner->m_hUpdateRgn, nullptr);
    const Rect dirty{0, 0, 10, 20};
    owner->m_hUpdateRgn = NewRgn();
    RectRgn(owner->m_hUpdateRgn, &dirty);
    other->m_hUpdateRgn = NewRgn();

    CWnd::m_Caret = new CCaret(owner.get());
    other.reset();
    ASSERT_NE(CWnd::m_Caret, nullptr);
    EXPECT_EQ(CWnd::m_Caret->GetWnd(), owner.get());
    owner.reset();
    EXPECT_EQ(CWnd::m_Caret, nullptr);
}

} // namespace

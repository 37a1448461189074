#include "framework/dialogs/CEdit.h"
#include "framework/dialogs/COrvexDialog.h"
#include "framework/windows/CWnd.h"
#include "platform/powerplant/LCommander.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class DialogWnd : public CWnd {
public:
    BOOL IsDialog() const override { return TRUE; }
};

template <class T>
std::unique_ptr<T> MakeField(CWnd& parent, const char16_t* text, bool enabled = true, bool visible = true) {
    auto field = std::make_unique<T>();
    EXPECT_TRUE(field->CreateEx(0, nullptr, reinterpret_cast<const unsigned short*>(text),
                                WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 60, 20, parent.m_pImpl, 0));
    if (!enabled)
        field->EnableWindow(FALSE);
    return field;
}

class FocusTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, nullptr, WS_VISIBLE, 0, 0, 400, 300, nullptr, 0));
        // Tab order is creation order.
        a = MakeField<COrvexEdit>(m_parent, u"alpha");
        p1 = MakeField<CPropsEdit>(m_parent, u"p1");
        p2 = MakeField<CPropsEdit>(m_parent, u"p2", false);
        p3 = MakeField<CPropsEdit>(m_parent, u"p3");
        hidden = MakeField<COrvexEdit>(m_parent, u"hidden", true, false);
        c = MakeField<COrvexEdit>(m_parent, u"gamma");
    }
    void TearDown() override { LCommander::sTarget = nullptr; }

    CWnd* Tab(CWnd* from, bool backwards) {
        from->SetFocus();
        m_dialog.OnTabKey(from, backwards);
        return CWnd::GetFocus();
    }

    DialogWnd m_parent;
    COrvexDialog m_dialog;
    std::unique_ptr<COrvexEdit> a;
    std::unique_ptr<CPropsEdit> p1;
    std::unique_ptr<CPropsEdit> p2;
    std::unique_ptr<CPropsEdit> p3;
    std::unique_ptr<COrvexEdit> hidden;
    std::unique_ptr<COrvexEdit> c;
};

TEST_F(FocusTabTest, TabMovesThroughPropertyFieldsThenWrapsToTheProgramsFields) {
    EXPECT_EQ(Tab(p1.get(), false), p3.get()); // the disabled field is passed over
    EXPECT_EQ(Tab(p3.get(), false), a.get());  // no property field after: round to the first own field
    int start = -1;
    int end = -1;
    a->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);

    EXPECT_EQ(Tab(p3.get(), true), p1.get());
    EXPECT_EQ(Tab(p1.get(), true), c.get()); // backwards wraps from the last own field
    EXPECT_EQ(Tab(c.get(), false), a.get()); // the hidden field is passed over on the way
}

TEST_F(FocusTabTest, NowhereToGoLeavesTheFocusAlone) {
    DialogWnd lonely;
    ASSERT_TRUE(lonely.CreateEx(0, nullptr, nullptr, WS_VISIBLE, 0, 0, 100, 100, nullptr, 0));
    auto only = MakeField<COrvexEdit>(lonely, u"only");
    EXPECT_EQ(Tab(only.get(), false), only.get());
    EXPECT_EQ(Tab(only.get(), true), only.get());
    int start = -1;
    int end = -1;
    only->GetSel(start, end);
    EXPECT_EQ(end, 0); // nothing was selected either
    m_dialog.OnTabKey(nullptr, FALSE);
}

} // namespace

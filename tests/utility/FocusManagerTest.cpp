#include "framework/dialogs/CSftTree.h"
#include "framework/dialogs/FocusManager.h"
#include "platform/host/HostClock.h"
#include "platform/powerplant/LCommander.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 0 A, 1 A1, 2 A1a, 3 A2, 4 B, 5 C with ten children 6..15; five rows fit the window.
class FocusManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Build(m_tree, 0); }
    void TearDown() override { LCommander::sTarget = nullptr; }

    static void Build(CSftTree& tree, DWORD style) {
        ASSERT_TRUE(tree.CreateEx(0, nullptr, nullptr, WS_VISIBLE | style, 0, 0, 200,
                                  5 * CSftTree::kRowHeight, nullptr, 0));
        const int levels[] = {0, 1, 2, 1, 0, 0};
        for (int level : levels)
            tree.AddItem(level, nullptr);
        for (int i = 0; i < 10; ++i)
            tree.AddItem(1, nullptr);
        tree.SetFocus();
    }
    bool Key(UINT key, int caret, bool scroll = false) {
        m_tree.SetCaretIndex(caret);
        return m_manager.HandleKeysForTreeControl(&m_tree, key, scroll);
    }

    CSftTree m_tree;
    FocusManager m_manager;
};

TEST_F(FocusManagerTest, TheOutlineAnswersItsRelations) {
    EXPECT_EQ(m_tree.GetParentIndex(2), 1);
    EXPECT_EQ(m_tree.GetParentIndex(4), -1);
    EXPECT_EQ(m_tree.GetDependentCount(0, FALSE), 2);
    EXPECT_EQ(m_tree.GetDependentCount(0, TRUE), 3);
    EXPECT_EQ(m_tree.GetDependent(0, CSftTree::kLast), 3);
    EXPECT_EQ(m_tree.GetDependent(4, CSftTree::kFirst), -1);
    EXPECT_EQ(m_tree.GetSibling(1, CSftTree::kNext), 3);
    EXPECT_EQ(m_tree.GetSibling(3, CSftTree::kNext), -1);
    EXPECT_EQ(m_tree.GetSibling(5, CSftTree::kFirst), 0);
    EXPECT_EQ(m_tree.GetRow(5), 2);
    EXPECT_EQ(m_tree.GetRow(6), -1); // hidden in its collapsed parent
    EXPECT_EQ(m_tree.GetShownCount(), 5);
}

TEST_F(FocusManagerTest, LeftCollapsesAnOpenFolderOrMovesToTheParent) {
    m_tree.SetItemExpand(0, TRUE);
    EXPECT_TRUE(Key(FocusManager::kLeftArrow, 1)); // a closed folder: to its parent
    EXPECT_EQ(m_tree.GetCaretIndex(), 0);
    EXPECT_TRUE(m_tree.GetSel(0));
    EXPECT_TRUE(Key(FocusManager::kLeftArrow, 0)); // an open folder: closed
    EXPECT_FALSE(m_tree.GetItemExpand(0));
    EXPECT_EQ(m_tree.GetCaretIndex(), 0);
    EXPECT_TRUE(Key(FocusManager::kLeftArrow, 4)); // a top-level item stays
    EXPECT_EQ(m_tree.GetCaretIndex(), 4);
}

TEST_F(FocusManagerTest, RightOpensAFolderThenEntersIt) {
    EXPECT_TRUE(Key(FocusManager::kRightArrow, 0));
    EXPECT_TRUE(m_tree.GetItemExpand(0));
    EXPECT_EQ(m_tree.GetCaretIndex(), 0);
    EXPECT_TRUE(Key(FocusManager::kRightArrow, 0));
    EXPECT_EQ(m_tree.GetCaretIndex(), 1);
    EXPECT_TRUE(m_tree.GetSel(1));
    EXPECT_FALSE(m_tree.GetSel(0));
    EXPECT_TRUE(Key(FocusManager::kRightArrow, 4)); // a leaf: handled, nothing else
    EXPECT_EQ(m_tree.GetCaretIndex(), 4);
    EXPECT_FALSE(Key('Q', 4));
}

TEST_F(FocusManagerTest, OpeningScrollsTheChildrenIntoViewRowByRow) {
    const uint64_t before = HostClock::Nanoseconds();
    EXPECT_TRUE(Key(FocusManager::kRightArrow, 5, true));
    // The folder rises to the top row, the most that can be done for ten children in five rows.
    EXPECT_EQ(m_tree.GetTopIndex(), m_tree.GetRow(5));
    const uint64_t pauses = uint64_t(m_tree.GetTopIndex()) * FocusManager::kDramaticPause * 1000000000u / 60u;
    EXPECT_GE(HostClock::Nanoseconds() - before, pauses);

    // Without the flag the view stays.
    m_tree.SetTopIndex(0);
    m_tree.SetItemExpand(5, FALSE);
    EXPECT_TRUE(Key(FocusManager::kRightArrow, 5, false));
    EXPECT_EQ(m_tree.GetTopIndex(), 0);
}

TEST_F(FocusManagerTest, KeypadKeysExpandAllExpandAndCollapse) {
    EXPECT_TRUE(Key(FocusManager::kKeypadMultiply, 0));
    EXPECT_TRUE(m_tree.GetItemExpand(0));
    EXPECT_TRUE(m_tree.GetItemExpand(1));
    EXPECT_FALSE(m_tree.GetItemExpand(3)); // a leaf keeps its state
    EXPECT_TRUE(Key(FocusManager::kMinus, 0));
    EXPECT_FALSE(m_tree.GetItemExpand(0));
    EXPECT_TRUE(Key(FocusManager::kKeypadAdd, 0));
    EXPECT_TRUE(m_tree.GetItemExpand(0));
    EXPECT_TRUE(Key(FocusManager::kKeypadSubtract, 0));
    EXPECT_FALSE(m_tree.GetItemExpand(0));
    EXPECT_TRUE(Key(FocusManager::kKeypadAdd, 4));
    EXPECT_FALSE(m_tree.GetItemExpand(4));
}

TEST_F(FocusManagerTest, OnlyAFocusedTreeTakesKeys) {
    CSftTree other;
    Build(other, 0); // takes the focus
    m_tree.SetCaretIndex(0);
    EXPECT_FALSE(m_manager.HandleKeysForTreeControl(&m_tree, FocusManager::kRightArrow, false));
    EXPECT_FALSE(m_tree.GetItemExpand(0));
    EXPECT_FALSE(m_manager.HandleKeysForTreeControl(nullptr, FocusManager::kRightArrow, false));
}

TEST_F(FocusManagerTest, MultipleSelectionTreesMoveTheSelectionAlong) {
    CSftTree multi;
    Build(multi, CSftTree::kMultipleSelection);
    multi.SetSel(4, TRUE);
    multi.SetItemExpand(0, TRUE);
    multi.SetCaretIndex(1);
    multi.SetSel(1, TRUE);
    EXPECT_TRUE(m_manager.HandleKeysForTreeControl(&multi, FocusManager::kLeftArrow, false));
    EXPECT_TRUE(multi.GetSel(0));
    EXPECT_FALSE(multi.GetSel(1));
    EXPECT_TRUE(multi.GetSel(4)); // the rest of the selection stays
    m_manager.UpdateTreeControl(&multi, -1, 0, true);
    EXPECT_EQ(multi.GetCaretIndex(), 0);
}

} // namespace

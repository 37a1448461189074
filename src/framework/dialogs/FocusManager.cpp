#include "framework/dialogs/FocusManager.h"

#include "framework/dialogs/CSftTree.h"
#include "framework/windows/CWnd.h"
#include "platform/host/HostClock.h"

#include <chrono>
#include <thread>

namespace {

bool HasFocus(CSftTree* tree) {
    return tree != nullptr && CWnd::GetFocus() == tree;
}

bool HasChildren(CSftTree* tree, int item) {
    return tree->GetDependentCount(item, FALSE) > 0;
}

// The last row of the item's children lies within the window.
bool ChildrenShown(CSftTree* tree, int item) {
    const int last = tree->GetDependent(item, CSftTree::kLast);
    return last < 0 || tree->GetRow(last) < tree->GetTopIndex() + tree->GetShownCount();
}

} // namespace

bool FocusManager::HandleKeysForTreeControl(CSftTree* tree, UINT key, bool scrollToShow) {
    if (!HasFocus(tree))
        return false;
    const int item = tree->GetCaretIndex();
    switch (key) {
    case kLeftArrow:
        if (HasChildren(tree, item) && tree->GetItemExpand(item))
            tree->SetItemExpand(item, FALSE);
        else
            UpdateTreeControl(tree, tree->GetParentIndex(item), item, false);
        return true;
    case kRightArrow:
        if (!HasChildren(tree, item))
            return true;
        if (!tree->GetItemExpand(item)) {
            tree->SetItemExpand(item, TRUE);
            // One row at a time, so that the eye can follow.
            while (scrollToShow && !ChildrenShown(tree, item) && tree->GetRow(item) > tree->GetTopIndex()) {
                tree->SetTopIndex(tree->GetTopIndex() + 1);
                PauseForDramaticEffect();
            }
        } else {
            UpdateTreeControl(tree, tree->GetDependent(item, CSftTree::kFirst), item, false);
        }
        return true;
    case kKeypadMultiply:
    case kKeypadAdd:
    case kKeypadSubtract:
    case kMinus:
        return HandleSimpleKeysForTreeControl(tree, key);
    default:
        return false;
    }
}

bool FocusManager::HandleSimpleKeysForTreeControl(CSftTree* tree, UINT key) {
    if (!HasFocus(tree))
        return false;
    const int item = tree->GetCaretIndex();
    switch (key) {
    case kKeypadMultiply:
        ExpandFolderInTreeControl(tree, item);
        return true;
    case kKeypadAdd:
        if (HasChildren(tree, item))
            tree->SetItemExpand(item, TRUE);
        return true;
    case kKeypadSubtract:
    case kMinus:
        if (HasChildren(tree, item) && tree->GetItemExpand(item))
            tree->SetItemExpand(item, FALSE);
        return true;
    default:
        return false;
    }
}

void FocusManager::ExpandFolderInTreeControl(CSftTree* tree, int item) {
    if (!tree->GetItemExpand(item))
        tree->SetItemExpand(item, TRUE);
    for (int child = tree->GetDependent(item, CSftTree::kFirst); child >= 0;
         child = tree->GetSibling(child, CSftTree::kNext))
        if (HasChildren(tree, child))
            ExpandFolderInTreeControl(tree, child);
}

void FocusManager::UpdateTreeControl(CSftTree* tree, int newItem, int previousItem, bool) {
    if (tree == nullptr || newItem < 0)
        return;
    if ((tree->GetStyle() & CSftTree::kMultipleSelection) != 0) {
        tree->SetSel(previousItem, FALSE);
        tree->SetSel(newItem, TRUE);
    } else {
        tree->SetCurSel(newItem);
    }
    tree->SetCaretIndex(newItem);
}

void FocusManager::PauseForDramaticEffect() {
    const uint64_t pause = uint64_t(kDramaticPause) * 1000000000u / 60u; // [ns]
    if (HostClock::IsVirtual())
        HostClock::AdvanceTo(HostClock::Nanoseconds() + pause);
    else
        std::this_thread::sleep_for(std::chrono::nanoseconds(pause));
}

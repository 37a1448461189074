#include "platform/powerplant/LView.h"

#include <algorithm>

LView::~LView() {
    // Each subpane takes itself out of the list as it dies.
    while (!mSubPanes.empty()) {
        delete mSubPanes.back();
    }
}

LPane* LView::GetNthSubPane(int32_t n) const {
    if (n < 1 || n > CountSubPanes()) {
        return nullptr;
    }
    return mSubPanes[size_t(n - 1)];
}

int32_t LView::GetSubPaneIndex(const LPane* pane) const {
    auto it = std::find(mSubPanes.begin(), mSubPanes.end(), pane);
    return it == mSubPanes.end() ? 0 : int32_t(it - mSubPanes.begin()) + 1;
}

void LView::ArrangeSubPane(LPane* pane, int32_t n) {
    auto it = std::find(mSubPanes.begin(), mSubPanes.end(), pane);
    if (it == mSubPanes.end()) {
        return;
    }
    mSubPanes.erase(it);
    n = std::clamp(n, int32_t(1), CountSubPanes() + 1);
    mSubPanes.insert(mSubPanes.begin() + (n - 1), pane);
}

void LView::AddSubPane(LPane* pane) {
    mSubPanes.push_back(pane);
}

void LView::RemoveSubPane(LPane* pane) {
    std::erase(mSubPanes, pane);
}

void LView::StatesChanged() {
    for (LPane* pane : mSubPanes) {
        pane->SuperChanged();
        if (auto* view = dynamic_cast<LView*>(pane)) {
            view->StatesChanged();
        }
    }
}

void LView::Show() {
    LPane::Show();
    StatesChanged();
}

void LView::Hide() {
    LPane::Hide();
    StatesChanged();
}

void LView::Enable() {
    LPane::Enable();
    StatesChanged();
}

void LView::Disable() {
    LPane::Disable();
    StatesChanged();
}

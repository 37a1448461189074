#pragma once

#include "platform/powerplant/LPane.h"

#include <cstdint>
#include <vector>

// A pane that holds subpanes, drawn first to last: the last subpane is the frontmost. A view's
// image may be larger than its frame and scrolled within it.
class LView : public LPane {
public:
    LView() = default;
    // Deletes the subpanes that are still inside.
    ~LView() override;

    // 1-based positions; null outside 1..count.
    int32_t CountSubPanes() const { return int32_t(mSubPanes.size()); }
    LPane* GetNthSubPane(int32_t n) const;
    // 0 when the pane is not a subpane of this view.
    int32_t GetSubPaneIndex(const LPane* pane) const;
    const std::vector<LPane*>& GetSubPanes() const { return mSubPanes; }
    // Moves a subpane to position n (1-based, clamped).
    void ArrangeSubPane(LPane* pane, int32_t n);

    void GetImageLocation(SPoint32& location) const { location = mImageLocation; }
    void SetImageLocation(SPoint32 location) { mImageLocation = location; }

    void Show() override;
    void Hide() override;
    void Enable() override;
    void Disable() override;

private:
    void AddSubPane(LPane* pane);
    void RemoveSubPane(LPane* pane);
    void StatesChanged();

    std::vector<LPane*> mSubPanes;
    SPoint32 mImageLocation{0, 0}; // [port pixels] top-left of the image

    friend class LPane;
};

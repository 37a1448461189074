#pragma once

#include "imported/coretypes/WinTypes.h"

#include <cstdint>

class CSftTree;

// Keyboard navigation of the application: the panels' outline trees take the arrow and keypad
// keys for moving, expanding and collapsing.
// FIXME: moving the selection between stage objects joins once the stage view and its layers exist.
class FocusManager {
public:
    // Virtual key codes the trees take.
    static constexpr UINT kLeftArrow = 37;
    static constexpr UINT kRightArrow = 39;
    static constexpr UINT kKeypadMultiply = 106;
    static constexpr UINT kKeypadAdd = 107;
    static constexpr UINT kKeypadSubtract = 109;
    static constexpr UINT kMinus = 189;
    static constexpr uint32_t kDramaticPause = 8; // [ticks]

    virtual ~FocusManager() = default;

    // Only while the tree has the keyboard focus, for the item at the caret: left collapses an
    // expanded folder or moves to the parent, right expands a folder (scrolling its children
    // into view when asked) or moves into an expanded one; the keypad keys are the simple ones.
    bool HandleKeysForTreeControl(CSftTree* tree, UINT key, bool scrollToShow);
    // '*' expands the caret item and all below it, '+' expands it and '-' collapses it.
    bool HandleSimpleKeysForTreeControl(CSftTree* tree, UINT key);
    void ExpandFolderInTreeControl(CSftTree* tree, int item);
    // Selects the new item (alone, or in place of the previous one in a multiple-selection tree)
    // and puts the caret on it; a negative item changes nothing.
    void UpdateTreeControl(CSftTree* tree, int newItem, int previousItem, bool wholeView);
    void PauseForDramaticEffect();
    void ResetAppTabFocusVars() {}

    // Set while the stage has the keyboard focus for object navigation.
    bool m_bStageNavigation = false;
};

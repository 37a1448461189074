#pragma once

#include "framework/objects/CList.h"

#include <cstdint>

class CPicLayer;

// A block of frames: a run of consecutive layers from the first one down, and a run of frames
// on each; or whole layers.
class CFrameSelection {
public:
    CFrameSelection() = default;
    // The whole layer.
    explicit CFrameSelection(CPicLayer* layer);
    CFrameSelection(CPicLayer* layer, int start, int span);

    void Clear() { *this = CFrameSelection(); }
    // 1 when the frames and the layers of the two blocks overlap; *contained is 1 when the
    // inner block lies wholly inside the outer one.
    int OverlappingSelections(const CFrameSelection& other, int* contained) const;
    // The frame after the last one.
    int End() const { return start + span; }
    bool ContainsLayer(const CPicLayer* layer) const;
    bool operator==(const CFrameSelection&) const = default;

    CPicLayer* layer = nullptr;
    int32_t start = 0;
    int32_t layerCount = 0;
    int32_t span = 0;
    uint32_t wholeLayer = 0;
    uint32_t extra1 = 0;
    uint32_t activeFrame = 0;
    uint32_t extra2 = 0;
    uint32_t mark = 0;
};

// A timeline's selection: one-layer entries sorted by the page order of their layers and then by
// start frame; entries of one layer never overlap or touch.
class CFrameSelectionList {
public:
    CFrameSelectionList() : m_list(10) {}
    CFrameSelectionList(const CFrameSelectionList&) = delete;
    CFrameSelectionList& operator=(const CFrameSelectionList&) = delete;

    void AddItem(CFrameSelection& selection);
    void AddItemToList(CFrameSelection& selection);
    POSITION InsertItemSorted(CFrameSelection& selection);
    void MergeSelectionLayer(POSITION position, CPicLayer* layer);
    void MergeItems(CFrameSelection& a, CFrameSelection& b);

    int WinGetItem(int index, CFrameSelection* out) const;
    int GetCount() const { return m_list.GetCount(); }
    int HasSelection() const { return m_list.IsEmpty() ? 0 : 1; }
    int IsLayerSelected(const CPicLayer* layer) const;
    int IsLayerSelectionsOnly() const;
    int FindItem(const CPicLayer* layer, int frame, CFrameSelection** out);
    int GetItemIndex(const CFrameSelection& selection) const;
    int GetRectSelection(CFrameSelection* out) const;
    int RemoveByIndex(int index);
    int RemoveByLayer(const CPicLayer* layer);
    void MarkDeleted(int mark);
    void DeleteMarked();
    void Invalidate();
    void ResetList() { m_list.RemoveAll(); }

private:
    friend class CFrameSelectionIter;
    friend class CFrameSelectionConstIter;

    CList<CFrameSelection, CFrameSelection&> m_list;
};

class CFrameSelectionIter {
public:
    explicit CFrameSelectionIter(CFrameSelectionList& list) : m_list(list), m_pos(list.m_list.GetHeadPosition()) {}
    // The next entry, or null at the end.
    CFrameSelection* GetNext();
    void Reset() { m_pos = m_list.m_list.GetHeadPosition(); }

private:
    CFrameSelectionList& m_list;
    POSITION m_pos;
};

class CFrameSelectionConstIter {
public:
    explicit CFrameSelectionConstIter(const CFrameSelectionList& list)
        : m_list(list), m_pos(list.m_list.GetHeadPosition()) {}
    const CFrameSelection* GetNext();
    void Reset() { m_pos = m_list.m_list.GetHeadPosition(); }

private:
    const CFrameSelectionList& m_list;
    POSITION m_pos;
};

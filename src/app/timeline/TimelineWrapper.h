#pragma once

class CPicLayer;
class CZadozuView;

// The timeline of a stage view, as the document model asks it to redraw itself.
// FIXME: the timeline panel draws nothing yet; the wrapper counts what it was asked so far.
class TimelineWrapper {
public:
    // The timeline of the view; one per view, made on first use and kept until ForgetView.
    static TimelineWrapper* Instance(CZadozuView* view);
    static void ForgetView(CZadozuView* view);

    void InvalidateSelection() { ++m_selectionInvalidations; }
    void InvalidateLayerLabels() { ++m_labelInvalidations; }
    void ResetSelectionList() { ++m_selectionResets; }
    void MakeSureLayerIsVisible(CPicLayer* layer) { m_lastLayerShown = layer; }

    int m_selectionInvalidations = 0;
    int m_labelInvalidations = 0;
    int m_selectionResets = 0;
    CPicLayer* m_lastLayerShown = nullptr;
};

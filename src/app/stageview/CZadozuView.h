#pragma once

#include "model/objects/CFrameSelection.h"
#include "raster/Geometry.h"

#include <vector>

class CDocumentPage;
class CPicObj;
class CPicSymbol;
class CPicPage;
class CPicUpdate;
class CZadozuDoc;

// A stage view on a document, without a window. Its state is set directly by whoever drives it;
// what it was told to redraw and which objects were cleared under it is kept for reading back.
class CZadozuView {
public:
    explicit CZadozuView(CZadozuDoc* doc = nullptr) : m_pDocument(doc) {}
    virtual ~CZadozuView() = default;
    CZadozuView(const CZadozuView&) = delete;
    CZadozuView& operator=(const CZadozuView&) = delete;

    CZadozuDoc* GetDocument() const { return m_pDocument; }
    int GetMode() const { return m_mode; }
    bool EditMultiple() const { return m_editMultiple; }
    // The timeline the view shows.
    CPicPage* PageObj() const { return m_pPage; }
    void SymbolToRoot(MATRIX* out) const { *out = m_symbolToRoot; }
    bool InSymbolInPlaceOnPage() const { return m_inSymbolInPlace; }

    virtual void ObjectCleared(CPicObj* obj);
    virtual void Invalidate(CPicUpdate* update, CPicObj* obj);

    // The timeline state an edit records and its undo restores.
    int TimelineHasFocus() const { return m_timelineHasFocus; }
    virtual void SetTimelineHasFocus(int focus, int) { m_timelineHasFocus = focus; }
    int ActiveFrame() const { return m_currentFrame; }
    virtual void SetActiveFrame(int frame, int, bool) { m_currentFrame = frame; }
    CFrameSelectionList& GetFrameSelections() { return m_frameSelections; }
    void ResetSelectionList() { m_frameSelections.ResetList(); }
    virtual void SetSelection(CFrameSelection& selection) { m_frameSelections.AddItem(selection); }
    virtual void UpdateHandles() { ++m_handleUpdates; }

    // The editing context that undo restores.
    virtual void SetPage(CDocumentPage* page, int, int, int);
    int IsEditingSymbols() const { return m_editingSymbols; }
    virtual void EditSymbols(int on) { m_editingSymbols = on; }
    // False when there was no symbol being edited in place.
    virtual bool InternalExitSymbolInPlace();
    virtual void InternalEditSymbol(CPicSymbol* symbol) { m_pEditedSymbol = symbol; }
    virtual void InternalEditSymbolInPlace(CPicSymbol* symbol);
    // Opens a page for editing, in a new window when asked.
    virtual void EditSymbol(CDocumentPage* page, int, int, int, int) { m_pOpenedForEditing = page; }

    CZadozuDoc* m_pDocument;
    CPicPage* m_pPage = nullptr;
    int m_mode = 0;
    int m_currentFrame = 0;
    bool m_editMultiple = false;
    bool m_inSymbolInPlace = false;
    // Showing an in-between frame of a motion span, of an IK span.
    bool m_showsMotionBetween = false;
    bool m_showsIKBetween = false;
    MATRIX m_symbolToRoot{0x10000, 0, 0, 0x10000, 0, 0};
    // The groups and symbols entered for editing, outermost first.
    std::vector<CPicObj*> m_editPath;
    // Objects whose symbol bitmaps must be refreshed, while collecting.
    std::vector<CPicObj*> m_symbolBitmapRefresh;
    bool m_collectSymbolBitmaps = false;

    int m_timelineHasFocus = 0;
    CFrameSelectionList m_frameSelections;
    int m_handleUpdates = 0;
    int m_editingSymbols = 0;
    CPicSymbol* m_pEditedSymbol = nullptr;
    CDocumentPage* m_pOpenedForEditing = nullptr;

    std::vector<CPicObj*> m_clearedObjects;
    std::vector<CPicObj*> m_invalidatedObjects;
    SRECT m_invalidatedArea{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
};

#pragma once

#include "imported/coretypes/CString.h"
#include "model/objects/CFrameSelection.h"
#include "model/objects/CGuideLine.h"
#include "model/objects/CPicObj.h"
#include "raster/Geometry.h"
#include "raster/RColor.h"

class CDocumentPage;
class CPicFrame;
class CPicLayer;

// Outline colours of new layers and folders.
extern const SRGB gLayerColor[8];

// The timeline of one scene or symbol: its children are the layers, from the top row (first
// child) to the bottom.
class CPicPage : public CPicObj {
    DECLARE_SERIAL(CPicPage)

public:
    CPicPage();
    ~CPicPage() override;

    bool IsPicPage() const override { return true; }
    void GetBounds(CPicBounds* bounds, int excludeCenter, int second) override;
    void GetRawBounds(CPicBounds* bounds) override;
    bool HitTest(CPicHitTest* test) override;
    bool HasHiddenLayer() override;
    bool CanLaunchAndEdit() override;
    void Invalidate(int kind) override;
    void CalcUpdateSelf() override;
    void ChildAdded(CPicObj* child) override;
    void ChildRemoved(CPicObj* child) override;
    CLibraryItem* FindInLibrary() override;

    // Bounds with the application setting alone deciding on hidden layers when appSettingOnly is set.
    void GetBounds(CPicBounds* bounds, bool excludeCenter, bool second, bool appSettingOnly);

    // Layers.
    CPicLayer* AddLayer(int noBookmark, int makeCurrent);
    CPicLayer* AddFolder();
    CPicLayer* AddNewLayer(CPicLayer* where, int below, int folder, const CString& name);
    CPicLayer* AddMotionGuide(CPicLayer* layer);
    CPicLayer* MoveLayer(CPicLayer* layer, CPicLayer* target, int below, int intoFolder, CPicLayer* newParent);
    int DeleteLayers(CFrameSelectionList* list);
    void ExpandLayer(CPicLayer* layer, int open, int all);
    // Merges the mask's floating objects into its drawing and locks the mask with its layers.
    int ShowLayerMasking(CPicLayer* layer);
    // Takes a layer out of its guide or mask group, or into the group above it.
    void RemoveLayerFromGroup(CPicLayer* layer);
    void GenerateUniqueLayerName(const unsigned short* name, CString& result);
    void FixNextLayerID();
    void FixNextFolderID();
    int GetNextLayerID(int bump);
    int GetNextFolderID(int bump);
    void SetNextLayerID(int id) { m_nextLayerID = id; }
    CPicLayer* GetLayerFromIndex(int index) const;
    int GetNumLayers() const;
    // The page index of a layer (0 = top), or -1.
    int GetLayerIndex(const CPicLayer* layer) const;
    CPicLayer* GetCurrentLayer() const;
    bool CanHideOthers(CFrameSelectionList* list) const;
    bool CanLockOthers(CFrameSelectionList* list) const;
    bool CanDuplicateLayers(CFrameSelectionList* list) const;

    // Frames.
    int GetNumFrames();
    void InvalNumFrames() { m_frameCount = -1; }
    int GetCurrentFrame() const { return m_currentFrame; }
    void SetCurrentFrame(int frame);
    int FrameFromLabel(const unsigned short* label, CPicFrame** out);
    CFrameSelectionList& GetFrameSelection() { return m_frameSelection; }

    // Guides and scale-9.
    void AddGuide(const CGuideLine& guide);
    void ClearGuides();
    const VectorOfCGuideLine& GetGuides() const { return m_guides; }
    void SetOwner(CDocumentPage* owner);
    CDocumentPage* GetOwner() const { return m_pOwner; }
    CDocumentPage* GetDocumentPage() const { return m_pOwner; }
    // For the owner's destruction: the page outlives nobody's pointer.
    void ForgetOwner() { m_pOwner = nullptr; }
    void InitScale9Guides();
    void SetScale9Rect(const SRECT& rect);
    int GetScale9Rect(SRECT& out) const;
    int GetClampedScale9Rect(SRECT& out) const;
    void SetClampedScale9Rect(const SRECT& rect) { m_clampedScale9 = rect; }
    void ClearScale9Guides();
    const VectorOfCGuideLine& GetScale9Guides() const { return m_scale9Guides; }
    bool NeedsGuideRedraw() const { return m_guideRedraw; }

    // Whether hidden layers take part in drawing, bounds and hit tests.
    bool IncludeHiddenLayers(bool appSettingOnly) const;

private:
    bool OwnerHasScale9() const;
    void ColorNewLayer(CPicLayer* layer);
    void AddStripForGuide(const CGuideLine& guide);

    int m_frameCount = 1;
    int m_nextLayerID = 1;
    int m_nextFolderID = 1;
    CDocumentPage* m_pOwner = nullptr;
    VectorOfCGuideLine m_guides;
    VectorOfCGuideLine m_scale9Guides;
    SRECT m_clampedScale9{kEmptyRect, kEmptyRect, kEmptyRect, kEmptyRect};
    int m_currentFrame = 0;
    CFrameSelectionList m_frameSelection;
    bool m_guideRedraw = false;
};

// Walk the layers of a page that a mask masks (a guide guides), top first.
class CMaskedLayerIter {
public:
    CMaskedLayerIter(CPicPage* page, CPicLayer* mask);
    CPicLayer* Next();

private:
    CPicObj* m_pCursor;
    CPicLayer* m_pMask;
};

class CGuidedLayerIter {
public:
    CGuidedLayerIter(CPicPage* page, CPicLayer* guide);
    CPicLayer* Next();

private:
    CPicObj* m_pCursor;
    CPicLayer* m_pGuide;
};

#pragma once

#include "imported/coretypes/CString.h"
#include "model/objects/CFrameSelection.h"
#include "model/objects/CGuideLine.h"
#include "model/objects/CPicObj.h"
#include "raster/Geometry.h"
#include "raster/RColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDocumentPage;
class CPicFrame;
class CPicLayer;
class CStringArray;
namespace egrt {
class COXLFile;
class IOXLHandler;
} // namespace egrt
class ConnectionAcceptor;
class ConnectionInitiator;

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
    void Snap(SnapRecord* record) override;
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
    CPicLayer* MoveLayer(CPicLayer* layer, CPicLayer* target, int below, int intoFolder,
                         CPicLayer* newParent);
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

    // Persistence.
    void Serialize(CArchive& ar) override;
    int GetSerializeWarning(int formatVersion, CStringArray& warnings) override;
    uint8_t GetVersionForStore(const CArchive& ar) const;
    static const int verArray[5][2];
    static const int kNewestPageVersion = 7;
    // The layers of the package's timeline element, from the top; 0 when writing threw.
    int WriteOXL(egrt::IOXLHandler* handler, egrt::COXLFile* file);
    // The timeline element's own values.
    int ReadOXL(unsigned currentFrame, const char* guides);
    // After the reader has built the layers: the layer and folder numbers and a current layer.
    int ReadOXL2();
    // Puts guided layers below their guide and attaches the layer after a mask to it, as the
    // oldest records left them apart.
    void FixO3GuideMaskLayers();

    // Connections between objects, matched by the acceptors' unique ids while the page is read,
    // written or pasted into. Flags: 0 read or pasted, 1 and 2 kept across an edit, 2 being replaced.
    struct UIDInfo {
        ConnectionAcceptor* acceptor;
        uint8_t flags;
    };
    struct SerializeXnInfo {
        std::string ownID;
        std::string targetID;
        ConnectionInitiator* initiator;
        int index;
        uint8_t flags;
    };
    void AddUIDForConnectionAcceptor(ConnectionAcceptor* acceptor, uint8_t flags);
    void AddPicObjXn(ConnectionInitiator* initiator, const char* ownID, int index, const char* targetID,
                     uint8_t flags);
    // Links every pending connection to its registered target; with newIDs the acceptors read or
    // pasted get fresh ids. Frees all connection state.
    void ResolvePicObjXns(int newIDs);
    void CleanupSerializeXnInfo();
    // An object going away takes its acceptor out of the registry; the acceptor is not touched.
    void ForgetConnectionAcceptor(const ConnectionAcceptor* acceptor);
    size_t GetPendingXnCount() const { return m_pendingXns.size(); }

    // The page being read or written; objects register their connections with it.
    static CPicPage* s_currentlySerializingPicPage;
    // Makes the page current for its lifetime unless it already is; the page that it made current
    // drops its connection state at the end.
    class StCurrentlySerializingPicPage {
    public:
        explicit StCurrentlySerializingPicPage(CPicPage* page);
        ~StCurrentlySerializingPicPage();
        StCurrentlySerializingPicPage(const StCurrentlySerializingPicPage&) = delete;
        StCurrentlySerializingPicPage& operator=(const StCurrentlySerializingPicPage&) = delete;

    private:
        CPicPage* m_pPage;
        CPicPage* m_pPrevious;
    };
    // Holds resolution off for its lifetime.
    class StSuppressResolvePicObjXns {
    public:
        explicit StSuppressResolvePicObjXns(CPicPage* page);
        ~StSuppressResolvePicObjXns();
        StSuppressResolvePicObjXns(const StSuppressResolvePicObjXns&) = delete;
        StSuppressResolvePicObjXns& operator=(const StSuppressResolvePicObjXns&) = delete;

    private:
        CPicPage* m_pPage;
        bool m_saved;
    };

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

    void ResolveXnWithFlags(const SerializeXnInfo& xn);
    bool m_suppressResolve = false;
    std::unique_ptr<std::unordered_multimap<std::string, UIDInfo>> m_pUIDRegistry;
    std::vector<SerializeXnInfo> m_pendingXns; // oldest first; resolution walks newest first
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

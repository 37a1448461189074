#pragma once

#include "player/display/ActionList.h"
#include "player/display/SObject.h"
#include "player/display/STransform.h"
#include "raster/CRaster.h"
#include "utility/collections/ChunkAlloc.h"

#include <cstdint>

class CBitBuffer;
class ScriptThread;
struct SCharacter;

// The player's scene: a tree of placed objects under one root, the camera from twips to
// supersampled device units, the background and the dirty rectangles still to repaint.
class DisplayList {
public:
    enum Quality { qualityLow = 0, qualityMedium = 1, qualityHigh = 2 };

    STransform camera;
    SObject root;
    SRGB backgroundColor{255, 255, 255, 255}; // alpha 0 with all channels 0: no background painted
    int backgroundLevel = 0;
    CBitBuffer* bits = nullptr;
    bool noBitmapSmoothing = false;
    bool devFontEdit = false;
    bool needsCalcUpdate = false;
    SRECT devViewRect;
    SRECT bitsDirty;
    SRECT dirtyUnion;
    int dirtyCount = 0;
    SRECT dirtyRects[4];
    int64_t dirtyArea[4] = {};
    CRaster raster;
    SObject* holdList = nullptr;
    SObject* holdParent = nullptr;
    ScriptThread* threads = nullptr;
    int instanceCount = 0;
    bool hasUnloading = false;   // some object waits at a negative depth for its unload actions
    bool suppressUnload = false; // removals send no unload events
    ChunkAlloc edgeAlloc;
    ChunkAlloc objectAlloc;
    ChunkAlloc colorAlloc;
    ActionList actionList;

    DisplayList();
    ~DisplayList();
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    void SetCamera(const SRECT* frame, const SRECT* view, Quality quality, int scaleMode);
    void ModifyCamera();
    void GetCameraMatrix(MATRIX* out) const;
    void SetBits(CBitBuffer* b);
    void SetBackgroundColor(SRGB color, int level);
    void Reset();
    int Factor() const { return raster.m_superSampleFactor; }
    // The rasteriser colours are prepared for: null while no bitmap with pixels is attached.
    CRaster* PaintingRaster();

    SObject* PlaceObject(SObject* parent, PlaceInfo* info);
    SObject* MoveObject(SObject* parent, PlaceInfo* info);
    void RemoveObject(SObject* parent, long depth);
    void DoRemove(SObject** link);
    // Exchanges the objects at two depths, or moves the one at depth1 to an empty depth2.
    void SwapObjects(SObject* parent1, long depth1, SObject* parent2, long depth2);
    void BeginHold(SObject* parent);
    void FinishHold();
    void RemoveUnloadedThreads();
    // Whether some object, held ones included, shows the character.
    bool CharacterInUse(const SCharacter* ch) const;
    // Drops every cached edge and colour (fills may use a freed bitmap's pixels or another
    // target's format) and returns the pools' empty blocks.
    void FreeCache();
    SObject* HitTest(const SPOINT* pt);

    void AddThread(ScriptThread* thread);
    void RemoveThread(ScriptThread* thread);

    int InvalidateRect(const SRECT* r);
    int MergeDirtyList(int force);
    void DecomposeDirtyList();
    static void DecomposeRect(SRECT* a, SRECT* b);
    static int64_t UnionArea(const SRECT* a, const SRECT* b);
    void CalcUpdate();
    void CalcBitsDirty(SRECT* out);
    void CalcBitsDirty(const SRECT* in, SRECT* out) const;
    void Update(SObject* only = nullptr);
    int UpdateRect(const SRECT* r, SObject* only);
    void UpdateDevViewRect();

    // An edge from the pool, or null when the pool is exhausted.
    REdge* AllocEdge();
    void FreeEdge(REdge* e);
    RColor* AllocColor() { return static_cast<RColor*>(colorAlloc.Alloc()); }
    void FreeColor(RColor* c);

private:
    SObject* NewObject();
    void FreeObject(SObject* obj);
    int ParentChainLength(const SObject* parent) const;
    bool m_cameraSet = false;
    int m_objectCount = 0; // objects taken from the pool
    int m_edgeCount = 0;   // edges taken from the pool
    friend struct SObject;
};

// Drops the cached edges and colours of the object and its whole subtree.
void FreeCache(SObject* obj);

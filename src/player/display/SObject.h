#pragma once

#include "player/display/STransform.h"
#include "raster/RColor.h"

#include <cstdint>

class CRaster;
class DisplayList;
class ScriptThread;
struct REdge;
struct SCharacter;

// One placed object of the display list. Children are kept sorted by ascending depth; the
// first child is drawn first, at the bottom.
struct SObject {
    DisplayList* display;
    SObject* parent;
    SObject* above;
    SObject* bottomChild;
    SCharacter* character;
    int depth; // an object waiting for its unload actions sits at -depth - 1
    uint16_t ratio;
    char* name; // owned
    ScriptThread* thread;
    STransform xform;
    SRECT devBounds;
    bool scriptControlled;
    uint8_t buttonState;
    bool drawn;
    bool dirty;
    bool visible;
    uint16_t clipDepth;
    REdge* edges;
    RColor* colors;

    void Modify();
    void BuildEdges(const STransform* x);
    void Draw(CRaster* raster, STransform x, RColor* clipColor);
    SObject* DrawClipBracket(CRaster* raster, STransform x, RColor* clipColor);
    void CalcDevBounds(const MATRIX* mat);
    int CalcUpdate(const MATRIX* parentMatrix, int forced);
    void HitTest(SObject*& result, STransform x, const SPOINT* pt);
    int HitTestOne(const STransform* x, const SPOINT* pt);
    bool IsTimelineObject() const;
    void FreeCache();
    void Free();
    void FreeChildren();
    // Unloads the children: their unload handlers are queued; non-zero while some are pending.
    int DoEventUnload();
};

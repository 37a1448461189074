#pragma once

#include "raster/Geometry.h"
#include "raster/RColor.h"
#include "utility/collections/ChunkAlloc.h"

#include <cstdint>
#include <new>

class CBitBuffer;
class CRaster;
struct BlendStack;
struct CURVE;
struct RActiveEdge;
struct RPixel;
struct RRun;
struct SColorInfo;

// Per-format pixel functions; all work on the raster's current row.
using RBackgroundReader = void (*)(CRaster* raster, int32_t x0, int32_t x1, RGBI* out);
using RSlabWriter = void (*)(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in);
using RDitherFunction = void (*)(CRaster* raster, int32_t x0, int32_t x1, const RGBI* in, uint8_t* indices);

using RRuleFunction = void (*)(CRaster* raster, RActiveEdge* edge);
using RStepFunction = void (*)(RActiveEdge* edge, int32_t y);

// One y-monotonic line or quadratic curve, filled in by the callers. Field order is fixed.
struct REdge {
    REdge* next;         // next edge of the same batch
    REdge* nextInBucket; // written by CRaster::AddEdges
    RColor* color1;
    RColor* color2; // used by the edge rule only
    int16_t anchor1x, anchor1y;
    int16_t controlx, controly;
    int16_t anchor2x, anchor2y; // [supersampled device pixels]; anchor1y < anchor2y
    uint8_t isLine;
    uint8_t fillRule; // 0 edge rule, 1 even-odd, 2 non-zero winding
    int8_t dir;       // +1 or -1 for the winding rule

    void Set(const CURVE* curve);
};

enum : uint8_t { kEdgeRule = 0, kEvenOddRule = 1, kWindingRule = 2 };

struct RActiveEdge {
    RActiveEdge* next;
    RActiveEdge* prev;
    int32_t x;    // at the current scanline, rounded
    int32_t yEnd; // the edge covers scanlines y < yEnd
    // Line: dx is the 16.16 slope. Curve: forward differences in 8.24; x moves up to 32767
    // supersampled pixels a step, which needs the 64 bits.
    int64_t dx, ddx;
    int32_t dy, ddy;
    int32_t xh, yh; // 16.16
    int32_t stepsLeft;
    RColor* color1;
    RColor* color2;
    int32_t dir;
    RRuleFunction doRule;
    RStepFunction step;

    void SetUp(const REdge* edge, int32_t y, bool interpolate);
};

constexpr int kRunMaxColors = 24;

// The colours visible on one sub-scanline of a slab, topmost first, down to the first opaque one.
// Collected once per slab and shared by every run the slab covers until the device row is resolved.
struct RStack {
    RColor* colors[kRunMaxColors];
    int32_t count;
    uint8_t kinds;
    uint8_t hasStack;
    uint8_t transparent;
    RGBI color; // the stack composited, when it holds only solid colours without blend stacks

    void Collect(RColor* shownColors);
};

// A sub-pixel interval [x0, x1) of the current device row with the colour stacks seen on each sub-scanline.
struct RRun {
    int32_t x0, x1; // [supersampled pixels]
    RRun* next;
    int32_t nSamples;
    uint8_t kinds; // OR of the recorded colour kinds
    uint8_t hasStack;
    uint8_t sameRows;
    uint8_t transparent;
    RStack* rows[4]; // each sub-scanline's stack
    // Each sub-scanline's colours composited, while the run holds only solid colours without
    // blend stacks: such a run has the same colour at every x.
    RGBI rowColors[4];

    // Records the stack as the next sub-scanline; an empty stack records nothing.
    void AddColor(RStack* stack);
    static RRun* Split(RRun* run, CRaster* raster, int32_t x);
    void CalcColor(int32_t x, int32_t y, RGBI* out, CRaster* raster);
    // Composites the blend group starting at the deepest of the count colours into the accumulator
    // at device pixel x; answers how many colours remain.
    int32_t CalcBlendColor(RColor** colors, int32_t count, int32_t x, uint32_t key, RGBI* accumulator,
                           int32_t level);
};

// Items of one size handed out in order and all taken back at once when a device row is resolved;
// the blocks stay for the next rows.
template <typename T> class RRowPool {
public:
    RRowPool() = default;
    ~RRowPool() { Release(); }
    RRowPool(const RRowPool&) = delete;
    RRowPool& operator=(const RRowPool&) = delete;

    // An uninitialised item, or null when a new block is needed and memory is exhausted.
    T* Alloc() {
        if (!m_current || m_used == kItems) {
            Block* next = m_current ? m_current->next : m_first;
            if (!next) {
                next = new (std::nothrow) Block;
                if (!next)
                    return nullptr;
                next->next = nullptr;
                (m_current ? m_current->next : m_first) = next;
            }
            m_current = next;
            m_used = 0;
        }
        return &m_current->items[m_used++];
    }
    void Reset() {
        m_current = nullptr;
        m_used = 0;
    }
    void Release() {
        Reset();
        while (m_first) {
            Block* next = m_first->next;
            delete m_first;
            m_first = next;
        }
    }

private:
    static constexpr int kItems = 128;
    struct Block {
        Block* next;
        T items[kItems];
    };
    Block* m_first = nullptr;
    Block* m_current = nullptr;
    int m_used = 0;
};

class CRaster {
public:
    int32_t m_superSampleFactor; // 1, 2 or 4
    int32_t m_backgroundValid;   // 0: compositing takes the target as opaque white
    int32_t m_bitmapSmoothing;
    int32_t m_ditherMode;      // 0 none, 1 ordered, 2 error diffusion
    int32_t m_solidDitherMode; // how solid colours are approximated on indexed targets
    int32_t m_edgesPending;
    uint32_t m_objectCounter; // high 16 bits: the current object number
    CBitBuffer* m_target;
    SColorInfo* m_colorInfo;
    SRECT m_edgeBounds; // the clip rectangle times the factor
    SRECT m_clipRect;   // [device pixels]
    int32_t m_patternPhaseX, m_patternPhaseY;
    SRGB m_selectionColor; // the selection highlight colour, given by the caller
    RColor* m_shownColors; // sorted by order key, highest first
    int32_t m_lastX;       // where the next slab starts

    // Error diffusion: two rows of three int32 errors (red, green, blue) per entry.
    int32_t m_errorBufferSize; // [bytes]
    int32_t* m_errorBuffer;
    int32_t m_errorRowLength; // [int32 values] of one row
    int32_t* m_currentErrorRow;
    int32_t* m_nextErrorRow;

    RActiveEdge* m_activeEdges; // sorted by x
    // Edges being put in x order: the batch below at first, grown on the heap when a
    // scanline needs more.
    struct EdgeKey {
        int64_t key; // x in the high half, the place in the list in the low half
        RActiveEdge* edge;
    };
    EdgeKey m_edgeBatch[64];
    EdgeKey* m_edgeScratch;
    int32_t m_edgeScratchCapacity;
    REdge** m_edgeBuckets; // one list per supersampled scanline of the edge bounds
    int32_t m_bucketCapacity;
    int32_t m_scanlineCount;
    int32_t m_currentScanline;
    RRun* m_runList;
    RRun* m_runCursor;

    ChunkAlloc m_activeEdgeAlloc;
    RRowPool<RRun> m_runPool;
    RRowPool<RStack> m_stackPool;
    ChunkAlloc m_gradientRampAlloc; // 257 four-byte entries per item
    ChunkAlloc m_colorMapAlloc;

    // Copied from the target by Attach.
    int32_t m_bottomUp;
    uint8_t* m_baseAddress;
    int32_t m_rowBytes;
    int32_t m_pixelFormat;
    int32_t m_height;
    int32_t m_pixelOffset;

    uint8_t* m_rowAddress; // set by SetYCoord
    int32_t m_deviceY;

    RSlabWriter m_slabWriter;
    RDitherFunction m_ditherFunction;
    RBackgroundReader m_backgroundReader;

    CRaster();
    ~CRaster();
    CRaster(const CRaster&) = delete;
    CRaster& operator=(const CRaster&) = delete;

    int32_t Attach(CBitBuffer* target, const SRECT* clip, int32_t factor);
    void BeginPaint();
    void AddEdges(REdge* edges);
    void AddEdges(REdge* edges, RColor* colors, RColor* clipColor, BlendStack* stack);
    void PaintBits();
    void Flush();
    int32_t FillBackground(SRGB color);
    void UseAlphaChannel();
    void FreeEmpties();

    void ApplySuperSampleFactor(SRECT* rect) const;
    void ApplySuperSampleFactor(SPOINT* pt) const;
    void RemoveSuperSampleFactor(SRECT* rect) const;
    void RemoveSuperSampleFactor(MATRIX* mat) const;
    void RemoveSuperSampleFactor(const MATRIX* in, MATRIX* out) const;

    // Scan conversion steps.
    void AddActive();
    void SortActive();
    void PaintActive();
    void SetYCoord(int32_t y);
    void ShowColor(RColor* color, int32_t x);
    void HideColor(RColor* color, int32_t x);
    void PaintSlab(int32_t x);

    // Anti-aliasing.
    void PaintAARuns();
    void DrawRGBAPixel(int32_t x, const RGBI& c);
    void DrawRGBASlab(int32_t x0, int32_t x1, const RGBI* c);

    // Compositing of a colour stack ordered from the topmost (index 0) down.
    void CompositeSlab(int32_t x0, int32_t x1, RColor** colors, int32_t count);
    int32_t CompositeBlendSlab(RColor** colors, int32_t count, int32_t x0, int32_t x1, RGBI* dst,
                               int32_t level);

    // Allocates and clears the error-diffusion rows on first use in a frame; false when memory is short.
    bool AllocErrorBuffer();

private:
    bool GrowEdgeScratch(int64_t count);
    void MergeActive(EdgeKey* batch, int32_t count);
    bool StableSortActive();
    void RecordSlab(int32_t x0, int32_t x);
    void ResolveRun(RRun* run, RPixel& pixel);
    void FreeRuns();
    void FreeErrorBuffer();
};

void DoEdgeEdgeRule(CRaster* raster, RActiveEdge* edge);
void DoEdgeEvenOddRule(CRaster* raster, RActiveEdge* edge);
void DoEdgeWindingRule(CRaster* raster, RActiveEdge* edge);

void StepLine(RActiveEdge* edge, int32_t y);
void StepCurve(RActiveEdge* edge, int32_t y);
void StepCurveInterpolate(RActiveEdge* edge, int32_t y);

// Shared tables, filled once per process by BuildRenderTables.
extern bool renderTablesBuilt;
extern uint8_t PixCoverage[8][8][4];  // bilinear weights of eighth-pixel fractions, summing to 8
extern uint32_t unmultiplyTable[256]; // 0xFF00 / alpha
void BuildRenderTables();

#include "raster/CRaster.h"

#include "raster/BlendStack.h"
#include "raster/CBitBuffer.h"
#include "raster/Curve.h"
#include "raster/RColor.h"
#include "raster/RColorMap.h"
#include "raster/RasterPixelFormats.h"
#include "utility/appservices/Spin.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr uint32_t kLaneMask = 0x00FF00FF;
constexpr int kChunk = 256; // compositing works on slabs of at most this many pixels
constexpr int kMaxSlabColors = 255;
RColor* const kClipChainEnd = reinterpret_cast<RColor*>(uintptr_t{1});

// A colour shows where every clip colour of its chain is visible, that is where the current x
// lies inside all the clipping shapes. A colour of kind 3 that belongs to a clipping shape only
// marks where its shape is.
inline bool IsPaintable(const RColor* c) {
    if (!c->clipColor)
        return true;
    if (c->kind == colorClip)
        return false;
    for (const RColor* clip = c->clipColor; clip && clip != kClipChainEnd; clip = clip->clipColor) {
        if (!clip->visibility)
            return false;
    }
    return true;
}

// Opaque, unclipped and without a blend stack: nothing below it can be seen.
bool Covers(const RColor* c) {
    return c->blendMode == 0 && !c->clipColor && !c->blendStack;
}

// c + d * (256 - alpha of c) >> 8, two channels per operation.
RGBI Over(const RGBI& c, const RGBI& d) {
    const uint32_t k = 256 - c.alpha;
    return RGBI::FromWords(c.Word0() + (((d.Word0() * k) >> 8) & kLaneMask),
                           c.Word1() + (((d.Word1() * k) >> 8) & kLaneMask));
}

RGBI Scale(const RGBI& c, uint32_t k) {
    return RGBI::FromWords(c.Word0() * k, c.Word1() * k);
}

RGBI Shift(const RGBI& c, int s) {
    return RGBI::FromWords((c.Word0() >> s) & kLaneMask, (c.Word1() >> s) & kLaneMask);
}

void AddTo(RGBI& sum, const RGBI& c) {
    sum.SetWords(sum.Word0() + c.Word0(), sum.Word1() + c.Word1());
}

// Stacks are short: a plain loop beats a library compare.
bool SameStacks(const RStack* a, const RStack* b) {
    if (a == b)
        return true;
    if (a->count != b->count)
        return false;
    for (int32_t i = 0; i < a->count; i++) {
        if (a->colors[i] != b->colors[i])
            return false;
    }
    return true;
}

} // namespace

// One partly covered device pixel of an anti-aliased row.
struct RPixel {
    CRaster* raster;
    RGBI sum;
    int32_t x;

    void Paint() {
        if (sum.alpha) {
            const int s = raster->m_superSampleFactor == 4 ? 4 : 2;
            raster->DrawRGBAPixel(x, Shift(sum, s));
        }
        sum = RGBI{};
    }

    // Moves the accumulator to pixel px, painting what it held for another pixel.
    void MoveTo(int32_t px) {
        if (x != px) {
            Paint();
            x = px;
        }
    }
};

bool renderTablesBuilt = false;
uint8_t PixCoverage[8][8][4];
uint32_t unmultiplyTable[256];

void BuildRenderTables() {
    for (int kx = 0; kx < 8; kx++) {
        for (int ky = 0; ky < 8; ky++) {
            const int raw[4] = {(8 - kx) * (8 - ky), kx * (8 - ky), (8 - kx) * ky, kx * ky};
            int sum = 0;
            int largest = 0;
            for (int i = 0; i < 4; i++) {
                PixCoverage[kx][ky][i] = static_cast<uint8_t>((raw[i] + 4) / 8);
                sum += PixCoverage[kx][ky][i];
                if (raw[i] > raw[largest])
                    largest = i;
            }
            PixCoverage[kx][ky][largest] = static_cast<uint8_t>(PixCoverage[kx][ky][largest] + 8 - sum);
        }
    }
    unmultiplyTable[0] = 0;
    for (uint32_t a = 1; a < 256; a++)
        unmultiplyTable[a] = 0xFF00 / a;
    renderTablesBuilt = true;
}

// ---------------------------------------------------------------------------------------------
// Edges

void REdge::Set(const CURVE* curve) {
    anchor1x = static_cast<int16_t>(curve->anchor1.x);
    anchor1y = static_cast<int16_t>(curve->anchor1.y);
    controlx = static_cast<int16_t>(curve->control.x);
    controly = static_cast<int16_t>(curve->control.y);
    anchor2x = static_cast<int16_t>(curve->anchor2.x);
    anchor2y = static_cast<int16_t>(curve->anchor2.y);
    isLine = CurveFlatness(curve) <= 1 ? 1 : 0;
}

void RActiveEdge::SetUp(const REdge* edge, int32_t y, bool interpolate) {
    const int32_t x1 = edge->anchor1x, y1 = edge->anchor1y;
    const int32_t cx = edge->controlx, cy = edge->controly;
    const int32_t x2 = edge->anchor2x, y2 = edge->anchor2y;
    if (edge->isLine) {
        step = StepLine;
        dx = (int64_t{x2 - x1} * 0x10000) / (y2 - y1);
        xh = Wrap32(int64_t{x1} * 0x10000 + (y != y1 ? int64_t{y - y1} * dx : 0));
        x = Wrap32((int64_t{xh} + 0x8000) >> 16);
    } else {
        step = interpolate ? StepCurveInterpolate : StepCurve;
        const int32_t n = 2 * (y2 - y1);
        const int64_t g = 0x1000000 / n;
        const int64_t g2 = Saturate32((g * g + 0x800000) >> 24);
        ddx = int64_t{x1 + x2 - 2 * cx} * 2 * g2;
        ddy = Saturate32(int64_t{y1 + y2 - 2 * cy} * 2 * g2);
        dx = int64_t{cx - x1} * 2 * g;
        dy = Saturate32(int64_t{cy - y1} * 2 * g);
        xh = x1 * 0x10000;
        yh = y1 * 0x10000;
        x = x1;
        stepsLeft = n;
    }
    yEnd = y2;
    color1 = edge->color1;
    color2 = edge->color2;
    dir = edge->dir;
    doRule = edge->fillRule == kWindingRule   ? DoEdgeWindingRule
             : edge->fillRule == kEvenOddRule ? DoEdgeEvenOddRule
                                              : DoEdgeEdgeRule;
    if (!edge->isLine && y1 < y)
        step(this, y);
}

// Positions accumulate in wrapping 32-bit arithmetic: an edge outside the callers' limits
// paints garbage rather than overflowing. A step may be wider than 32 bits while the position
// it reaches is not.
static int32_t AddWrap(int32_t a, int64_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(static_cast<uint64_t>(b)));
}

static int32_t RoundFixed(int32_t v) {
    return static_cast<int32_t>((int64_t{v} + 0x8000) >> 16);
}

void StepLine(RActiveEdge* e, int32_t) {
    e->xh = AddWrap(e->xh, e->dx);
    e->x = RoundFixed(e->xh);
}

static void StepCurveTo(RActiveEdge* e, int32_t y) {
    const int64_t target = int64_t{y} * 0x10000;
    while (e->yh < target && e->stepsLeft >= 0) {
        e->stepsLeft--;
        e->yh = AddWrap(e->yh, e->dy >> 8);
        e->dy = AddWrap(e->dy, e->ddy);
        e->xh = AddWrap(e->xh, e->dx >> 8);
        e->dx += e->ddx;
    }
}

void StepCurve(RActiveEdge* e, int32_t y) {
    StepCurveTo(e, y);
    e->x = RoundFixed(e->xh);
}

void StepCurveInterpolate(RActiveEdge* e, int32_t y) {
    const int32_t xh0 = e->xh, yh0 = e->yh;
    StepCurveTo(e, y);
    if (e->yh != yh0) {
        // The last step usually overshoots the scanline: pull x back along the chord.
        const int32_t back =
            FixedDiv(FixedMul(AddWrap(e->xh, -xh0), AddWrap(Wrap32(int64_t{y} * 0x10000), -e->yh)),
                     AddWrap(e->yh, -yh0));
        e->x = RoundFixed(AddWrap(e->xh, back));
    } else {
        e->x = RoundFixed(e->xh);
    }
}

// ---------------------------------------------------------------------------------------------
// Fill rules

static void ToggleColor(CRaster* raster, RColor* c, int32_t x) {
    if (!c->visibility) {
        raster->ShowColor(c, x);
        c->visibility = 1;
    } else {
        raster->HideColor(c, x);
        c->visibility = 0;
    }
}

void DoEdgeEvenOddRule(CRaster* raster, RActiveEdge* e) {
    if (e->color1)
        ToggleColor(raster, e->color1, e->x);
}

void DoEdgeEdgeRule(CRaster* raster, RActiveEdge* e) {
    if (e->color1)
        ToggleColor(raster, e->color1, e->x);
    if (e->color2)
        ToggleColor(raster, e->color2, e->x);
}

void DoEdgeWindingRule(CRaster* raster, RActiveEdge* e) {
    RColor* c = e->color1;
    // An edge without a direction adds nothing to the winding count.
    if (!c || !e->dir)
        return;
    const int32_t w = c->visibility;
    // The count saturates in its byte; it must never read 0 while the colour is shown.
    const int32_t d = std::clamp(e->dir, -127, 127);
    if (w == 0) {
        raster->ShowColor(c, e->x);
        c->visibility = static_cast<int8_t>(d);
    } else if (w + d == 0) {
        raster->HideColor(c, e->x);
        c->visibility = 0;
    } else {
        c->visibility = static_cast<int8_t>(std::clamp(w + d, -128, 127));
    }
}

// ---------------------------------------------------------------------------------------------
// The raster

CRaster::CRaster()
    : m_superSampleFactor(1), m_backgroundValid(0), m_bitmapSmoothing(0), m_ditherMode(1),
      m_solidDitherMode(1), m_edgesPending(0), m_objectCounter(0), m_target(nullptr),
      m_colorInfo(nullptr), m_edgeBounds{}, m_clipRect{}, m_patternPhaseX(0),
      m_patternPhaseY(0), m_selectionColor{0, 102, 255, 255}, m_shownColors(nullptr), m_lastX(0),
      m_errorBufferSize(0), m_errorBuffer(nullptr), m_errorRowLength(0), m_currentErrorRow(nullptr),
      m_nextErrorRow(nullptr), m_activeEdges(nullptr), m_edgeBatch{}, m_edgeScratch(m_edgeBatch),
      m_edgeScratchCapacity(64), m_edgeBuckets(nullptr), m_bucketCapacity(0), m_scanlineCount(0),
      m_currentScanline(0), m_runList(nullptr), m_runCursor(nullptr),
      m_activeEdgeAlloc(sizeof(RActiveEdge), 64, true, 0x33333333),
      m_gradientRampAlloc(257 * 4, 16, true, 0xEEEEEEEE), m_colorMapAlloc(sizeof(RColorMap), 8, true, 0),
      m_bottomUp(0), m_baseAddress(nullptr), m_rowBytes(0), m_pixelFormat(0), m_height(0), m_pixelOffset(0),
      m_rowAddress(nullptr), m_deviceY(0), m_slabWriter(nullptr), m_ditherFunction(nullptr),
      m_backgroundReader(nullptr) {
    if (!renderTablesBuilt)
        BuildRenderTables();
}

CRaster::~CRaster() {
    delete[] m_edgeBuckets;
    if (m_edgeScratch != m_edgeBatch)
        delete[] m_edgeScratch;
    FreeErrorBuffer();
}

int32_t CRaster::Attach(CBitBuffer* target, const SRECT* clip, int32_t factor) {
    // Runs hold at most four sub-scanlines; other factors are not supported.
    if (factor == 1 || factor == 2 || factor == 4)
        m_superSampleFactor = factor;
    int32_t width = 0, height = 0;
    if (target) {
        m_target = target;
        m_bottomUp = target->bottomUp;
        m_baseAddress = target->baseAddr;
        m_rowBytes = target->rowBytes;
        m_pixelFormat = std::clamp(target->pixelFormat, 0, 8);
        m_height = target->height;
        m_pixelOffset = target->pixelOffset;
        m_colorInfo = target->colorInfo;
        m_backgroundReader = backgroundReaders[m_pixelFormat];
        m_slabWriter = slabWriters[m_pixelFormat];
        m_ditherFunction = ditherFunctions[std::clamp(m_ditherMode, 0, 2)];
        width = target->width;
        height = target->height;
    } else {
        m_target = nullptr;
        m_colorInfo = nullptr;
        m_baseAddress = nullptr;
    }
    RectSet(0, 0, width, height, &m_clipRect);
    if (clip)
        RectIntersect(&m_clipRect, clip, &m_clipRect);
    m_edgeBounds = m_clipRect;
    ApplySuperSampleFactor(&m_edgeBounds);
    const int64_t lines = RectIsEmpty(&m_edgeBounds) ? 0 : int64_t{m_edgeBounds.ymax} - m_edgeBounds.ymin + 1;
    m_scanlineCount = lines < 0 || lines > INT32_MAX ? 0 : static_cast<int32_t>(lines);
    return m_scanlineCount;
}

void CRaster::BeginPaint() {
    if (m_scanlineCount > m_bucketCapacity) {
        delete[] m_edgeBuckets;
        m_edgeBuckets = new (std::nothrow) REdge*[static_cast<size_t>(m_scanlineCount)];
        m_bucketCapacity = m_edgeBuckets ? m_scanlineCount : 0;
        if (!m_edgeBuckets)
            return;
    }
    if (m_edgeBuckets)
        std::fill_n(m_edgeBuckets, m_scanlineCount, nullptr);
    while (m_activeEdges) {
        RActiveEdge* next = m_activeEdges->next;
        m_activeEdgeAlloc.Free(m_activeEdges);
        m_activeEdges = next;
    }
    m_shownColors = nullptr;
    m_edgesPending = 0;
    m_objectCounter = 0;
}

void CRaster::AddEdges(REdge* edges) {
    // Without a bucket per scanline nothing can be bucketed and the frame paints nothing.
    const bool bucketsReady = m_edgeBuckets && m_bucketCapacity >= m_scanlineCount && m_scanlineCount > 0;
    for (REdge* e = edges; e; e = e->next) {
        // Horizontal or upward edges break the callers' contract; they would divide by zero.
        if (!bucketsReady || e->anchor2y <= e->anchor1y)
            continue;
        if (e->anchor1y <= m_edgeBounds.ymax && e->anchor2y > m_edgeBounds.ymin) {
            const int32_t index = std::max(0, e->anchor1y - m_edgeBounds.ymin);
            if (index >= m_scanlineCount)
                continue;
            e->nextInBucket = m_edgeBuckets[index];
            m_edgeBuckets[index] = e;
        }
    }
    m_edgesPending = 1;
}

void CRaster::AddEdges(REdge* edges, RColor* colors, RColor* clipColor, BlendStack* stack) {
    if (edges)
        AddEdges(edges);
    if (stack && stack->levelCount > 0)
        stack->ids[stack->levelCount - 1] = static_cast<int16_t>(m_objectCounter >> 16);
    for (RColor* c = colors; c; c = c->nextColor) {
        c->orderKey = (c->orderKey & 0xFFFF) | m_objectCounter;
        c->clipColor = clipColor;
        delete c->blendStack;
        c->blendStack = nullptr;
        if (!stack)
            continue;
        // Colours of the object composite "normal" among themselves inside the group.
        if (stack->levelCount > 0 && stack->levelCount < kBlendMaxLevels &&
            stack->modes[stack->levelCount - 1] != blendNormal) {
            const int level = stack->levelCount++;
            stack->ids[level] = 0;
            stack->modes[level] = blendNormal;
            stack->CopyCX(level, nullptr);
        }
        c->blendStack = new (std::nothrow) BlendStack;
        if (c->blendStack)
            c->blendStack->Copy(*stack);
        c->blendMode = 1;
        switch (c->kind) {
        case colorSolid:
            c->slabPainter = solidSlabPainters[m_pixelFormat];
            c->slabBuilder = CompositeSolidSlab;
            break;
        case colorBitmap:
            c->slabPainter = DrawBitmapSlab;
            c->slabBuilder = CompositeBitmapSlab;
            break;
        case colorGradient:
            c->slabPainter = DrawGradientSlab;
            c->slabBuilder = CompositeGradientSlab;
            break;
        default:
            break;
        }
    }
    m_objectCounter += 0x10000;
}

void CRaster::PaintBits() {
    m_backgroundReader = m_backgroundValid ? backgroundReaders[m_pixelFormat] : GetBackgroundWhite;
    const bool ready = m_edgeBuckets && m_bucketCapacity >= m_scanlineCount && m_baseAddress && m_slabWriter;
    if (ready) {
        const int32_t mask = m_superSampleFactor - 1;
        for (int32_t y = m_edgeBounds.ymin; y < m_edgeBounds.ymax; y++) {
            m_currentScanline = y;
            AddActive();
            SortActive();
            PaintActive();
            if (m_superSampleFactor != 1 && (y & mask) == mask)
                PaintAARuns();
            if ((y & 31) == 0)
                Spin();
        }
    }
    while (m_activeEdges) {
        RActiveEdge* next = m_activeEdges->next;
        m_activeEdgeAlloc.Free(m_activeEdges);
        m_activeEdges = next;
    }
    // Colours still shown belong to contours the bounds cut off; the callers may free them.
    for (RColor* c = m_shownColors; c; c = c->listLink)
        c->visibility = 0;
    m_shownColors = nullptr;
    FreeRuns();
    FreeErrorBuffer();
}

void CRaster::FreeRuns() {
    m_runList = nullptr;
    m_runCursor = nullptr;
    m_runPool.Reset();
    m_stackPool.Reset();
}

void CRaster::Flush() {
    if (!m_edgesPending)
        return;
    PaintBits();
    BeginPaint();
    m_backgroundValid = 1;
}

int32_t CRaster::FillBackground(SRGB color) {
    // A full cover paints the same pixels at any factor, so the fill runs at device resolution.
    const int32_t savedFactor = m_superSampleFactor;
    const SRECT savedBounds = m_edgeBounds;
    const int32_t savedCount = m_scanlineCount;
    const int32_t savedFormat = m_pixelFormat;
    const RSlabWriter savedWriter = m_slabWriter;
    m_superSampleFactor = 1;
    m_edgeBounds = m_clipRect;
    m_scanlineCount = RectIsEmpty(&m_clipRect) ? 0 : std::max(0, m_clipRect.ymax - m_clipRect.ymin + 1);
    if (m_pixelFormat == pix32BitAlpha) {
        m_pixelFormat = pix32Bit;
        m_slabWriter = slabWriters[pix32Bit];
    }
    BeginPaint();

    RColor fill;
    fill.SetUp(this);
    fill.orderKey = 0;
    fill.blendMode = 0;
    fill.kind = colorSolid;
    fill.color = RGBI::FromChannels(color.red, color.green, color.blue, color.alpha);
    fill.BuildCache();

    const auto clampEdge = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32000, 32000)); };
    REdge edges[2] = {};
    for (int i = 0; i < 2; i++) {
        const int16_t x = clampEdge(i ? m_edgeBounds.xmax : m_edgeBounds.xmin);
        edges[i].next = i ? nullptr : &edges[1];
        edges[i].color1 = &fill;
        edges[i].anchor1x = edges[i].controlx = edges[i].anchor2x = x;
        edges[i].anchor1y = edges[i].controly = clampEdge(m_edgeBounds.ymin);
        edges[i].anchor2y = clampEdge(m_edgeBounds.ymax);
        edges[i].isLine = 1;
        edges[i].fillRule = kEvenOddRule;
        edges[i].dir = 0;
    }
    AddEdges(edges);
    PaintBits();
    fill.FreeCache();

    m_pixelFormat = savedFormat;
    m_slabWriter = savedWriter;
    m_superSampleFactor = savedFactor;
    m_edgeBounds = savedBounds;
    m_scanlineCount = savedCount;
    BeginPaint();
    const bool opaqueWhite =
        color.red == 255 && color.green == 255 && color.blue == 255 && color.alpha == 255;
    m_backgroundValid = opaqueWhite ? 0 : 1;
    return m_backgroundValid;
}

void CRaster::UseAlphaChannel() {
    if (m_pixelFormat != pix32Bit)
        return;
    m_pixelFormat = pix32BitAlpha;
    m_backgroundReader = backgroundReaders[pix32BitAlpha];
    m_slabWriter = slabWriters[pix32BitAlpha];
}

void CRaster::FreeEmpties() {
    m_activeEdgeAlloc.FreeEmpties();
    // Runs and stacks in use belong to a device row still being recorded.
    if (!m_runList) {
        m_runPool.Release();
        m_stackPool.Release();
    }
    m_gradientRampAlloc.FreeEmpties();
}

void CRaster::ApplySuperSampleFactor(SRECT* r) const {
    if (RectIsEmpty(r))
        return;
    r->xmin = Wrap32(int64_t{r->xmin} * m_superSampleFactor);
    r->xmax = Wrap32(int64_t{r->xmax} * m_superSampleFactor);
    r->ymin = Wrap32(int64_t{r->ymin} * m_superSampleFactor);
    r->ymax = Wrap32(int64_t{r->ymax} * m_superSampleFactor);
}

void CRaster::ApplySuperSampleFactor(SPOINT* pt) const {
    pt->x = Wrap32(int64_t{pt->x} * m_superSampleFactor);
    pt->y = Wrap32(int64_t{pt->y} * m_superSampleFactor);
}

void CRaster::RemoveSuperSampleFactor(SRECT* r) const {
    if (RectIsEmpty(r))
        return;
    r->xmin /= m_superSampleFactor;
    r->xmax /= m_superSampleFactor;
    r->ymin /= m_superSampleFactor;
    r->ymax /= m_superSampleFactor;
}

void CRaster::RemoveSuperSampleFactor(MATRIX* m) const {
    RemoveSuperSampleFactor(m, m);
}

void CRaster::RemoveSuperSampleFactor(const MATRIX* in, MATRIX* out) const {
    if (m_superSampleFactor == 1) {
        *out = *in;
        return;
    }
    MATRIX scale;
    MatrixScale(0x10000 / m_superSampleFactor, 0x10000 / m_superSampleFactor, &scale);
    MatrixConcat(in, &scale, out);
}

// ---------------------------------------------------------------------------------------------
// Scan conversion

bool CRaster::GrowEdgeScratch(int64_t count) {
    if (count <= m_edgeScratchCapacity)
        return true;
    const int64_t capacity = std::max(count, int64_t{m_edgeScratchCapacity} * 2);
    if (capacity > INT32_MAX / int64_t{sizeof(EdgeKey)})
        return false;
    auto* grown = new (std::nothrow) EdgeKey[static_cast<size_t>(capacity)];
    if (!grown)
        return false;
    std::copy_n(m_edgeScratch, m_edgeScratchCapacity, grown);
    if (m_edgeScratch != m_edgeBatch)
        delete[] m_edgeScratch;
    m_edgeScratch = grown;
    m_edgeScratchCapacity = static_cast<int32_t>(capacity);
    return true;
}

void CRaster::AddActive() {
    const int32_t y = m_currentScanline;
    // The scanline's new edges are put in x order first, so that they join the sorted list in
    // one walk however many start here.
    int32_t n = 0;
    for (REdge* e = m_edgeBuckets[y - m_edgeBounds.ymin]; e; e = e->nextInBucket) {
        auto* a = static_cast<RActiveEdge*>(m_activeEdgeAlloc.Alloc());
        if (!a)
            break;
        a->SetUp(e, y, m_superSampleFactor == 1);
        if (n == m_edgeScratchCapacity && !GrowEdgeScratch(int64_t{n} + 1)) {
            // Short of memory: join what is collected and go on in smaller batches.
            MergeActive(m_edgeScratch, n);
            n = 0;
        }
        m_edgeScratch[n] = {int64_t{a->x} * (int64_t{1} << 32) + n, a};
        n++;
    }
    MergeActive(m_edgeScratch, n);
}

static void SortKeys(CRaster::EdgeKey* keys, int64_t count) {
    std::sort(keys, keys + count,
              [](const CRaster::EdgeKey& a, const CRaster::EdgeKey& b) { return a.key < b.key; });
}

void CRaster::MergeActive(EdgeKey* batch, int32_t count) {
    SortKeys(batch, count);
    RActiveEdge* prev = nullptr;
    RActiveEdge* at = m_activeEdges;
    for (int32_t i = 0; i < count; i++) {
        RActiveEdge* a = batch[i].edge;
        while (at && at->x < a->x) {
            prev = at;
            at = at->next;
        }
        a->prev = prev;
        a->next = at;
        if (prev)
            prev->next = a;
        else
            m_activeEdges = a;
        if (at)
            at->prev = a;
        prev = a;
    }
}

void CRaster::SortActive() {
    // The list is nearly sorted: an insertion pass moves each edge left past the edges with a
    // greater x. Like exchanging neighbours, it never reorders equal x. Its cost grows with the
    // crossings, so past a budget linear in the edges the list is sorted by x and place
    // instead, which ends in the same order.
    int64_t budget = 64;
    RActiveEdge* e = m_activeEdges ? m_activeEdges->next : nullptr;
    while (e) {
        budget += 8;
        RActiveEdge* next = e->next;
        RActiveEdge* p = e->prev;
        if (p->x > e->x) {
            while (p->prev && p->prev->x > e->x) {
                p = p->prev;
                if (--budget < 0) {
                    if (StableSortActive())
                        return;
                    budget = INT64_MAX; // short of memory: finish by insertion
                }
            }
            // Unlink e and insert it before p.
            e->prev->next = next;
            if (next)
                next->prev = e->prev;
            e->prev = p->prev;
            e->next = p;
            if (p->prev)
                p->prev->next = e;
            else
                m_activeEdges = e;
            p->prev = e;
        }
        e = next;
    }
}

// False when memory is short; the list is then left as it was.
bool CRaster::StableSortActive() {
    int64_t n = 0;
    for (RActiveEdge* e = m_activeEdges; e; e = e->next) {
        if (n == m_edgeScratchCapacity && !GrowEdgeScratch(n + 1))
            return false;
        m_edgeScratch[n] = {int64_t{e->x} * (int64_t{1} << 32) + n, e};
        n++;
    }
    SortKeys(m_edgeScratch, n);
    RActiveEdge* prev = nullptr;
    for (int64_t i = 0; i < n; i++) {
        RActiveEdge* e = m_edgeScratch[i].edge;
        e->prev = prev;
        e->next = nullptr;
        if (prev)
            prev->next = e;
        prev = e;
    }
    m_activeEdges = n ? m_edgeScratch[0].edge : nullptr;
    return true;
}

void CRaster::PaintActive() {
    const int32_t y = m_currentScanline;
    if (m_superSampleFactor == 1) {
        SetYCoord(y);
    } else {
        if (!m_runList) {
            // On failure the scanline's slabs are not recorded, but the edges still advance.
            RRun* r = m_runPool.Alloc();
            if (r) {
                r->x0 = m_edgeBounds.xmin;
                r->x1 = m_edgeBounds.xmax;
                r->next = nullptr;
                r->nSamples = 0;
                r->kinds = 0;
                r->hasStack = 0;
                r->sameRows = 1;
                r->transparent = 0;
                m_runList = r;
            }
        }
        m_runCursor = m_runList;
    }
    for (RColor* c = m_shownColors; c; c = c->listLink)
        c->visibility = 0;
    m_shownColors = nullptr;
    m_lastX = m_edgeBounds.xmin;

    for (RActiveEdge* e = m_activeEdges; e;) {
        RActiveEdge* next = e->next;
        // The rule reads the colour of every crossing; colours are scattered in the callers' memory.
        if (next)
            __builtin_prefetch(next->color1);
        e->doRule(this, e);
        if (y + 1 < e->yEnd) {
            e->step(e, y + 1);
        } else {
            if (e->prev)
                e->prev->next = e->next;
            else
                m_activeEdges = e->next;
            if (e->next)
                e->next->prev = e->prev;
            m_activeEdgeAlloc.Free(e);
        }
        e = next;
    }
}

void CRaster::SetYCoord(int32_t y) {
    m_deviceY = y;
    const int64_t row = m_bottomUp ? int64_t{m_height} - 1 - y : y;
    m_rowAddress = m_baseAddress + row * m_rowBytes;
    if (m_errorBuffer) {
        std::swap(m_currentErrorRow, m_nextErrorRow);
        std::fill_n(m_nextErrorRow, m_errorRowLength, 0);
    }
}

void CRaster::ShowColor(RColor* color, int32_t x) {
    RColor** link = &m_shownColors;
    bool covered = false;
    while (*link && (*link)->orderKey >= color->orderKey) {
        covered = covered || Covers(*link);
        link = &(*link)->listLink;
    }
    if (!covered)
        PaintSlab(x);
    color->listLink = *link;
    *link = color;
}

void CRaster::HideColor(RColor* color, int32_t x) {
    RColor** link = &m_shownColors;
    bool covered = false;
    while (*link && *link != color) {
        covered = covered || Covers(*link);
        link = &(*link)->listLink;
    }
    if (!*link)
        return;
    if (!covered)
        PaintSlab(x);
    *link = color->listLink;
    color->listLink = nullptr;
}

void CRaster::PaintSlab(int32_t x) {
    int32_t x0 = m_lastX;
    m_lastX = x;
    if (!m_shownColors)
        return;
    if (m_superSampleFactor != 1) {
        RecordSlab(x0, x);
        return;
    }
    x0 = std::max(x0, m_clipRect.xmin);
    const int32_t x1 = std::min(x, m_clipRect.xmax);
    if (x0 >= x1)
        return;
    RColor* colors[kMaxSlabColors];
    int32_t n = 0;
    for (RColor* c = m_shownColors; c; c = c->listLink) {
        if (!IsPaintable(c))
            continue;
        colors[n < kMaxSlabColors ? n++ : kMaxSlabColors - 1] = c;
        if (c->blendMode == 0)
            break;
    }
    if (n == 0)
        return;
    if (colors[0]->blendMode == 0) {
        if (colors[0]->slabPainter)
            colors[0]->slabPainter(colors[0], x0, x1);
    } else {
        CompositeSlab(x0, x1, colors, n);
    }
}

bool CRaster::AllocErrorBuffer() {
    if (m_errorBuffer)
        return true;
    const int64_t width = m_target ? m_target->width : 0;
    // Three errors per entry, one entry per pixel plus a guard at each end.
    const int64_t rowLength = (std::abs(int64_t{m_pixelOffset}) + width) * 3 + 6;
    if (rowLength <= 0 || rowLength > INT32_MAX / 8)
        return false;
    m_errorBuffer = new (std::nothrow) int32_t[static_cast<size_t>(rowLength) * 2]();
    if (!m_errorBuffer)
        return false;
    m_errorRowLength = static_cast<int32_t>(rowLength);
    m_errorBufferSize = static_cast<int32_t>(rowLength * 2 * 4);
    m_currentErrorRow = m_errorBuffer;
    m_nextErrorRow = m_errorBuffer + rowLength;
    return true;
}

void CRaster::FreeErrorBuffer() {
    delete[] m_errorBuffer;
    m_errorBuffer = nullptr;
    m_currentErrorRow = m_nextErrorRow = nullptr;
    m_errorBufferSize = 0;
    m_errorRowLength = 0;
}

// ---------------------------------------------------------------------------------------------
// Anti-aliasing

void CRaster::RecordSlab(int32_t x0, int32_t x) {
    RRun* r = m_runCursor;
    if (!r || x <= r->x0)
        return;
    while (r->x1 <= x0) {
        r = r->next;
        if (!r) {
            m_runCursor = nullptr;
            return;
        }
    }
    if (r->x0 < x0) {
        r = RRun::Split(r, this, x0);
        if (!r)
            return;
    }
    if (x <= r->x0) {
        m_runCursor = r;
        return;
    }
    // The slab may span several runs; the visible stack is collected once for all of them.
    RStack* stack = m_stackPool.Alloc();
    if (stack)
        stack->Collect(m_shownColors);
    while (r && x > r->x0) {
        if (x < r->x1) {
            RRun* right = RRun::Split(r, this, x);
            m_runCursor = right ? right : r;
            if (right)
                r->AddColor(stack);
            return;
        }
        r->AddColor(stack);
        r = r->next;
    }
    m_runCursor = r;
}

void RStack::Collect(RColor* shownColors) {
    int32_t n = 0;
    uint8_t allKinds = 0, anyStack = 0, anyTransparent = 0;
    for (RColor* c = shownColors; c; c = c->listLink) {
        if (!IsPaintable(c))
            continue;
        // The deepest colours beyond the limit replace each other in the last slot.
        colors[std::min(n, kRunMaxColors - 1)] = c;
        n++;
        allKinds |= c->kind;
        if (c->blendStack)
            anyStack = 1;
        if (c->blendMode == 0 && !c->blendStack)
            break;
        anyTransparent = 1;
    }
    // Locals keep the test and the sum out of the fields just written.
    const int32_t kept = std::min(n, kRunMaxColors);
    count = kept;
    kinds = allKinds;
    hasStack = anyStack;
    transparent = anyTransparent;
    if (kept == 0 || allKinds || anyStack)
        return;
    RGBI composite = colors[kept - 1]->color;
    for (int32_t i = kept - 2; i >= 0; i--)
        composite = Over(colors[i]->color, composite);
    color = composite;
}

void RRun::AddColor(RStack* stack) {
    const int32_t s = nSamples;
    if (s >= 4 || !stack || stack->count == 0)
        return;
    rows[s] = stack;
    rowColors[s] = stack->color;
    kinds |= stack->kinds;
    hasStack |= stack->hasStack;
    transparent |= stack->transparent;
    if (s > 0 && !SameStacks(rows[0], stack))
        sameRows = 0;
    nSamples = s + 1;
}

RRun* RRun::Split(RRun* run, CRaster* raster, int32_t x) {
    RRun* r = raster->m_runPool.Alloc();
    if (!r)
        return nullptr;
    *r = *run;
    r->x0 = x;
    run->x1 = x;
    run->next = r;
    return r;
}

void RRun::CalcColor(int32_t x, int32_t y, RGBI* out, CRaster* raster) {
    if (!kinds && !hasStack) {
        if (sameRows) {
            *out = Scale(rowColors[nSamples - 1], static_cast<uint32_t>(nSamples));
        } else {
            RGBI sum{};
            for (int32_t s = 0; s < nSamples; s++)
                AddTo(sum, rowColors[s]);
            *out = sum;
        }
        return;
    }
    *out = RGBI{};
    const uint32_t key = (static_cast<uint32_t>(x) & 0xFFFF) | (static_cast<uint32_t>(y) << 16);
    const int32_t last = nSamples - 1;
    const int32_t first = sameRows ? last : 0;
    RGBI acc;
    int32_t evaluated = -1; // the last row evaluated; a row with the same colours gives the same result
    for (int32_t s = last; s >= first; s--) {
        RColor** row = rows[s]->colors;
        const int32_t n = rows[s]->count;
        if (evaluated >= 0 && SameStacks(rows[s], rows[evaluated])) {
            AddTo(*out, acc);
            continue;
        }
        evaluated = s;
        // Solid colours need no per-pixel colour.
        for (int32_t i = 0; kinds && i < n; i++) {
            RColor* c = row[i];
            if (c->pixelCacheKey != key && (c->kind == colorBitmap || c->kind == colorGradient)) {
                calcPixelProcs[c->kind](c, x, &c->color);
                if (!transparent)
                    c->color.alpha = 255;
            }
            c->pixelCacheKey = key;
        }
        if (!transparent) {
            acc = row[0]->color;
            AddTo(*out, acc);
            continue;
        }
        int32_t remaining = n;
        RColor* bottom = row[n - 1];
        if (!hasStack || (bottom->blendMode == 0 && !bottom->blendStack)) {
            acc = bottom->color;
            remaining--;
        } else {
            raster->m_backgroundReader(raster, x, x + 1, &acc);
        }
        while (remaining > 0) {
            RColor* c = row[remaining - 1];
            if (c->blendStack) {
                const int32_t left = CalcBlendColor(row, remaining, x, key, &acc, -1);
                remaining = left < remaining ? left : remaining - 1;
            } else {
                acc = Over(c->color, acc);
                remaining--;
            }
        }
        AddTo(*out, acc);
    }
    if (sameRows)
        *out = Scale(*out, static_cast<uint32_t>(nSamples));
}

void CRaster::PaintAARuns() {
    const int32_t deviceY = m_currentScanline >> (m_superSampleFactor == 4 ? 2 : 1);
    SetYCoord(deviceY);
    RPixel pixel{this, RGBI{}, -32000};
    for (RRun* run = m_runList; run; run = run->next) {
        if (run->nSamples)
            ResolveRun(run, pixel);
    }
    pixel.Paint();
    FreeRuns();
}

void CRaster::ResolveRun(RRun* run, RPixel& pixel) {
    const int32_t factor = m_superSampleFactor;
    const int s = factor == 4 ? 2 : 1;
    const int32_t mask = factor - 1;
    const int32_t deviceY = m_deviceY;
    int32_t p0 = run->x0 >> s;
    const int32_t f0 = run->x0 & mask;
    const int32_t p1 = run->x1 >> s;
    const int32_t f1 = run->x1 & mask;
    RGBI c;
    if (p0 == p1) {
        run->CalcColor(p1, deviceY, &c, this);
        pixel.MoveTo(p1);
        AddTo(pixel.sum, Scale(c, static_cast<uint32_t>(f1 - f0)));
        return;
    }
    bool haveColor = false;
    if (f0) {
        run->CalcColor(p0, deviceY, &c, this);
        haveColor = true;
        pixel.MoveTo(p0);
        AddTo(pixel.sum, Scale(c, static_cast<uint32_t>(factor - f0)));
        p0++;
    }
    if (p0 < p1) {
        if (run->sameRows && run->nSamples == factor) {
            // Every sub-scanline saw the same colours: paint at device resolution.
            if (run->transparent)
                CompositeSlab(p0, p1, run->rows[0]->colors, run->rows[0]->count);
            else if (run->rows[0]->colors[0]->slabPainter)
                run->rows[0]->colors[0]->slabPainter(run->rows[0]->colors[0], p0, p1);
        } else {
            const bool direct = run->nSamples == factor && !run->transparent;
            const int shift = factor >> 1;
            RGBI buf[kChunk];
            for (int32_t x = p0; x < p1; x += kChunk) {
                const int32_t n = std::min(kChunk, p1 - x);
                if (run->kinds) {
                    for (int32_t i = 0; i < n; i++) {
                        run->CalcColor(x + i, deviceY, &buf[i], this);
                        buf[i] = Shift(buf[i], shift);
                    }
                } else {
                    if (!haveColor) {
                        run->CalcColor(p0, deviceY, &c, this);
                        haveColor = true;
                    }
                    std::fill_n(buf, n, Shift(c, shift));
                }
                if (direct)
                    m_slabWriter(this, x, x + n, buf);
                else
                    DrawRGBASlab(x, x + n, buf);
            }
        }
    }
    if (f1) {
        if (run->kinds || !haveColor)
            run->CalcColor(p1, deviceY, &c, this);
        pixel.MoveTo(p1);
        AddTo(pixel.sum, Scale(c, static_cast<uint32_t>(f1)));
    }
}

void CRaster::DrawRGBAPixel(int32_t x, const RGBI& c) {
    if (c.alpha == 255) {
        m_slabWriter(this, x, x + 1, &c);
        return;
    }
    RGBI bg;
    m_backgroundReader(this, x, x + 1, &bg);
    const RGBI out = Over(c, bg);
    m_slabWriter(this, x, x + 1, &out);
}

void CRaster::DrawRGBASlab(int32_t x0, int32_t x1, const RGBI* c) {
    RGBI buf[kChunk];
    for (int32_t x = x0; x < x1; x += kChunk) {
        const int32_t n = std::min(kChunk, x1 - x);
        m_backgroundReader(this, x, x + n, buf);
        for (int32_t i = 0; i < n; i++)
            buf[i] = Over(c[x - x0 + i], buf[i]);
        m_slabWriter(this, x, x + n, buf);
    }
}

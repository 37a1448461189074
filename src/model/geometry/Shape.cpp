#include "model/geometry/Shape.h"

#include "framework/archive/CArchive.h"
#include "framework/exceptions/CArchiveException.h"
#include "model/objects/CPicHitTest.h"
#include "package/client/IOXLHandler.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kUnitShift = 8; // edge coordinates are twips * 256
constexpr int kFlattenSteps = 8;

bool SameColor(const SRGB& a, const SRGB& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

void ToTwips(const CURVE& in, CURVE* out) {
    CurveShift(&in, -kUnitShift, out);
}

// Points along an edge [twips], both ends included.
void Flatten(const CURVE& c, SPOINT* pts) {
    for (int i = 0; i <= kFlattenSteps; ++i)
        CurveCalcPoint(&c, (0x10000 * i) / kFlattenSteps, &pts[i]);
}

[[noreturn]] void ThrowCorrupt() {
    AfxThrowArchiveException(CArchiveException::endOfFile);
}

void WriteColor(CArchive& ar, const SRGB& c) {
    ar << c.red << c.green << c.blue << c.alpha;
}

void ReadColor(CArchive& ar, SRGB& c) {
    ar >> c.red >> c.green >> c.blue >> c.alpha;
}

} // namespace

bool SHAPE_LINE::operator==(const SHAPE_LINE& o) const {
    return SameColor(color, o.color) && width == o.width && styleKind == o.styleKind &&
           std::equal(hatch, hatch + 6, o.hatch) && capStyle == o.capStyle && jointStyle == o.jointStyle &&
           miterLimit == o.miterLimit && flags == o.flags && enhanced == o.enhanced;
}

bool SHAPE_FILL::operator==(const SHAPE_FILL& o) const {
    return SameColor(color, o.color) && fillKind == o.fillKind && flags == o.flags &&
           enhanced == o.enhanced && media == o.media;
}

namespace {

uint32_t gShapeEdits = 0;

} // namespace

void ShapeTouch(SHAPE* shape) {
    ++shape->generation;
    ++gShapeEdits;
}

uint32_t ShapeGlobalEditCount() {
    return gShapeEdits;
}

void ShapeInit(SHAPE* shape, SRECT*) {
    ShapeTouch(shape);
    shape->edges.clear();
    shape->lines.clear();
    shape->fills.clear();
    shape->changed = false;
    shape->beingEdited = false;
    shape->hasUndoRecord = false;
    RectSetEmpty(&shape->dirty);
}

void ShapeFree(SHAPE* shape) {
    shape->edges.clear();
    shape->edges.shrink_to_fit();
    shape->lines.clear();
    shape->fills.clear();
}

void ShapeChange(SHAPE* shape) {
    ShapeTouch(shape);
    if (shape->changed)
        return;
    shape->changed = true;
    if (shape->changeCallback)
        shape->changeCallback(shape->callbackData);
}

namespace {

void MarkDirty(SHAPE* shape, const CURVE& curve) {
    CURVE twips;
    ToTwips(curve, &twips);
    SRECT r;
    CurveTightBounds(&twips, &r);
    RectUnion(&shape->dirty, &r, &shape->dirty);
}

} // namespace

void ShapeMerge(SHAPE* src, SHAPE* dst, unsigned short) {
    if (src->edges.empty())
        return;
    ShapeChange(dst);
    std::vector<int> lineMap(src->lines.size() + 1, 0);
    std::vector<int> fillMap(src->fills.size() + 1, 0);
    for (size_t i = 0; i < src->lines.size(); ++i)
        lineMap[i + 1] = ShapeFindLine(dst, src->lines[i]);
    for (size_t i = 0; i < src->fills.size(); ++i)
        fillMap[i + 1] = ShapeFindFill(dst, src->fills[i]);
    dst->edges.reserve(dst->edges.size() + src->edges.size());
    for (const SHAPE_EDGE& e : src->edges) {
        SHAPE_EDGE copy = e;
        copy.line = static_cast<uint16_t>((e.line & 0x8000) | lineMap[e.line & 0x7FFF]);
        copy.fill0 = static_cast<uint16_t>(fillMap[e.fill0]);
        copy.fill1 = static_cast<uint16_t>(fillMap[e.fill1]);
        dst->edges.push_back(copy);
        MarkDirty(dst, copy.curve);
    }
}

void ShapeSimplify(SHAPE* shape) {
    auto degenerate = [](const SHAPE_EDGE& e) {
        return e.curve.anchor1.x == e.curve.anchor2.x && e.curve.anchor1.y == e.curve.anchor2.y &&
               e.curve.control.x == e.curve.anchor1.x && e.curve.control.y == e.curve.anchor1.y;
    };
    shape->edges.erase(std::remove_if(shape->edges.begin(), shape->edges.end(), degenerate),
                       shape->edges.end());
    std::vector<int> lineUse(shape->lines.size() + 1, 0);
    std::vector<int> fillUse(shape->fills.size() + 1, 0);
    for (const SHAPE_EDGE& e : shape->edges) {
        lineUse[e.line & 0x7FFF] = 1;
        fillUse[e.fill0] = 1;
        fillUse[e.fill1] = 1;
    }
    std::vector<SHAPE_LINE> lines;
    std::vector<SHAPE_FILL> fills;
    std::vector<int> lineMap(shape->lines.size() + 1, 0);
    std::vector<int> fillMap(shape->fills.size() + 1, 0);
    for (size_t i = 0; i < shape->lines.size(); ++i)
        if (lineUse[i + 1]) {
            lines.push_back(shape->lines[i]);
            lineMap[i + 1] = static_cast<int>(lines.size());
        }
    for (size_t i = 0; i < shape->fills.size(); ++i)
        if (fillUse[i + 1]) {
            fills.push_back(shape->fills[i]);
            fillMap[i + 1] = static_cast<int>(fills.size());
        }
    for (SHAPE_EDGE& e : shape->edges) {
        e.line = static_cast<uint16_t>((e.line & 0x8000) | lineMap[e.line & 0x7FFF]);
        e.fill0 = static_cast<uint16_t>(fillMap[e.fill0]);
        e.fill1 = static_cast<uint16_t>(fillMap[e.fill1]);
    }
    shape->lines.swap(lines);
    shape->fills.swap(fills);
}

void ShapeTransform(SHAPE* shape, const MATRIX* m, int) {
    if (!m || MatrixIsIdentity(m))
        return;
    ShapeChange(shape);
    // The translation is in twips while the edges are in 1/256 twips.
    MATRIX scaled = *m;
    scaled.tx = m->tx * (1 << kUnitShift);
    scaled.ty = m->ty * (1 << kUnitShift);
    for (SHAPE_EDGE& e : shape->edges) {
        MarkDirty(shape, e.curve);
        CurveTransform(&e.curve, &scaled, &e.curve);
        MarkDirty(shape, e.curve);
    }
}

void ShapeSelectAll(SHAPE* shape, bool selected) {
    for (SHAPE_EDGE& e : shape->edges)
        e.selected = selected;
}

bool ShapeHasSelection(const SHAPE* shape) {
    return std::any_of(shape->edges.begin(), shape->edges.end(),
                       [](const SHAPE_EDGE& e) { return e.selected; });
}

bool ShapeHasFill(const SHAPE* shape) {
    return std::any_of(shape->edges.begin(), shape->edges.end(),
                       [](const SHAPE_EDGE& e) { return e.fill0 != 0 || e.fill1 != 0; });
}

bool ShapeHasStroke(const SHAPE* shape) {
    return std::any_of(shape->edges.begin(), shape->edges.end(),
                       [](const SHAPE_EDGE& e) { return (e.line & 0x7FFF) != 0; });
}

void ShapeExtractSelected(SHAPE* src, SHAPE* dst) {
    SHAPE selected;
    for (const SHAPE_EDGE& e : src->edges)
        if (e.selected)
            selected.edges.push_back(e);
    selected.lines = src->lines;
    selected.fills = src->fills;
    ShapeMerge(&selected, dst, 0);
}

void GetEnhancedFillAndStroke(const SHAPE* shape, bool* fill, bool* stroke, bool) {
    if (fill)
        *fill = std::any_of(shape->fills.begin(), shape->fills.end(),
                            [](const SHAPE_FILL& f) { return f.enhanced; });
    if (stroke)
        *stroke = std::any_of(shape->lines.begin(), shape->lines.end(),
                              [](const SHAPE_LINE& l) { return l.enhanced; });
}

bool ShapeGetLine(const SHAPE* shape, int index, SHAPE_LINE* out) {
    if (index < 1 || index > static_cast<int>(shape->lines.size()))
        return false;
    *out = shape->lines[index - 1];
    return true;
}

bool ShapeGetFill(const SHAPE* shape, int index, SHAPE_FILL* out) {
    if (index < 1 || index > static_cast<int>(shape->fills.size()))
        return false;
    *out = shape->fills[index - 1];
    return true;
}

int ShapeFindLine(SHAPE* shape, const SHAPE_LINE& line) {
    const auto it = std::find(shape->lines.begin(), shape->lines.end(), line);
    if (it != shape->lines.end())
        return static_cast<int>(it - shape->lines.begin()) + 1;
    shape->lines.push_back(line);
    return static_cast<int>(shape->lines.size());
}

int ShapeFindFill(SHAPE* shape, const SHAPE_FILL& fill) {
    const auto it = std::find(shape->fills.begin(), shape->fills.end(), fill);
    if (it != shape->fills.end())
        return static_cast<int>(it - shape->fills.begin()) + 1;
    shape->fills.push_back(fill);
    return static_cast<int>(shape->fills.size());
}

void ShapeAddEdge(SHAPE* shape, const CURVE& curveTwips, int line, int fill0, int fill1) {
    ShapeChange(shape);
    SHAPE_EDGE e;
    CurveShift(&curveTwips, kUnitShift, &e.curve);
    e.curve.isLine = curveTwips.isLine;
    e.line = static_cast<uint16_t>(line);
    e.fill0 = static_cast<uint16_t>(fill0);
    e.fill1 = static_cast<uint16_t>(fill1);
    shape->edges.push_back(e);
    MarkDirty(shape, e.curve);
}

void ShapeCalcUpdate(SHAPE* shape, SRECT* out) {
    *out = shape->dirty;
    RectSetEmpty(&shape->dirty);
    shape->changed = false;
}

void ShapeBezierInvalidate(SHAPE*, int) {}

void ShapeInvalidateAll(SHAPE* shape) {
    SRECT all;
    RectSetEmpty(&all);
    for (const SHAPE_EDGE& e : shape->edges) {
        CURVE twips;
        ToTwips(e.curve, &twips);
        SRECT r;
        CurveTightBounds(&twips, &r);
        RectUnion(&all, &r, &all);
    }
    int32_t widest = 0;
    for (const SHAPE_LINE& line : shape->lines)
        widest = std::max(widest, line.width);
    if (!RectIsEmpty(&all))
        RectInset(-(widest / 2 + 1), &all);
    RectUnion(&shape->dirty, &all, &shape->dirty);
}

void ShapeGetMiterBound(const SHAPE* shape, const MATRIX* m, SRECT* r) {
    if (RectIsEmpty(r))
        return;
    int32_t grow = 0;
    for (const SHAPE_LINE& line : shape->lines) {
        if (line.jointStyle != 2 || line.miterLimit <= (1 << 8))
            continue;
        const int32_t width = m ? MatrixTransformThickness(m, line.width) : line.width;
        const int32_t extra = static_cast<int32_t>((int64_t(width) * (line.miterLimit - (1 << 8))) >> 9);
        grow = std::max(grow, extra);
    }
    if (grow > 0)
        RectInset(-grow, r);
}

void ShapeHitTest(const SHAPE* shape, const CPicHitTest* test, SHAPE_HIT* hit) {
    hit->edge = -1;
    hit->fill = 0;
    const SPOINT p = test->pt;
    const int32_t tolerance = std::max(test->tolerance1, 0);
    std::vector<int> crossings(shape->fills.size() + 1, 0);
    SPOINT pts[kFlattenSteps + 1];
    for (size_t i = 0; i < shape->edges.size(); ++i) {
        const SHAPE_EDGE& e = shape->edges[i];
        CURVE c;
        ToTwips(e.curve, &c);
        Flatten(c, pts);
        const int lineIndex = e.line & 0x7FFF;
        int32_t reach = tolerance;
        if (lineIndex && lineIndex <= static_cast<int>(shape->lines.size()))
            reach += shape->lines[lineIndex - 1].width / 2;
        for (int k = 0; k < kFlattenSteps; ++k) {
            const SPOINT& a = pts[k];
            const SPOINT& b = pts[k + 1];
            if (hit->edge < 0 && lineIndex) {
                SPOINT nearest;
                PointNearestLine(&a, &b, &p, &nearest);
                if (PointDistance(&nearest, &p) <= reach)
                    hit->edge = static_cast<int>(i);
            }
            // Even-odd crossings of a ray to the right, per fill style bordered by this edge.
            if ((a.y > p.y) != (b.y > p.y)) {
                const double x = a.x + double(p.y - a.y) * (b.x - a.x) / double(b.y - a.y);
                if (x > p.x && e.fill0 != e.fill1) {
                    if (e.fill0)
                        ++crossings[e.fill0];
                    if (e.fill1)
                        ++crossings[e.fill1];
                }
            }
        }
    }
    for (size_t f = crossings.size(); f-- > 1;)
        if (crossings[f] & 1) {
            hit->fill = static_cast<int>(f);
            break;
        }
}

int ShapeEdgePathCompare(const CURVE& curveTwips, const std::vector<SPOINT>& path) {
    if (path.size() < 3)
        return 1;
    auto inside = [&](const SPOINT& p) {
        bool in = false;
        for (size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
            const SPOINT& a = path[i];
            const SPOINT& b = path[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + double(p.y - a.y) * (b.x - a.x) / double(b.y - a.y))
                in = !in;
        }
        return in;
    };
    SPOINT pts[kFlattenSteps + 1];
    Flatten(curveTwips, pts);
    int answer = 0;
    for (const SPOINT& p : pts)
        answer |= inside(p) ? 2 : 1;
    return answer;
}

void ShapeSave(const SHAPE* shape, CArchive& ar, int level) {
    if (level < 0 || level > 4)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar << static_cast<uint16_t>(shape->fills.size());
    for (const SHAPE_FILL& f : shape->fills) {
        ar << f.fillKind;
        WriteColor(ar, f.color);
        if (level >= 1)
            ar << f.flags;
        if (level >= 3)
            ar << static_cast<uint8_t>(f.enhanced);
    }
    ar << static_cast<uint16_t>(shape->lines.size());
    for (const SHAPE_LINE& l : shape->lines) {
        ar << l.width;
        WriteColor(ar, l.color);
        if (level >= 1)
            ar << l.capStyle << l.jointStyle;
        if (level >= 2) {
            ar << l.styleKind << l.miterLimit;
            for (int32_t h : l.hatch)
                ar << h;
        }
        if (level >= 4)
            ar << static_cast<uint8_t>(l.enhanced) << l.flags;
    }
    ar << static_cast<uint32_t>(shape->edges.size());
    for (const SHAPE_EDGE& e : shape->edges) {
        ar << static_cast<uint8_t>(e.curve.isLine ? 1 : 0) << e.curve.anchor1;
        if (!e.curve.isLine)
            ar << e.curve.control;
        ar << e.curve.anchor2 << e.line << e.fill0 << e.fill1;
    }
}

void ShapeRestore(SHAPE* shape, CArchive& ar, int level) {
    if (level < 0 || level > 4)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ShapeInit(shape, nullptr);
    uint16_t fillCount = 0;
    ar >> fillCount;
    for (int i = 0; i < fillCount; ++i) {
        SHAPE_FILL f;
        ar >> f.fillKind;
        ReadColor(ar, f.color);
        if (level >= 1)
            ar >> f.flags;
        if (level >= 3) {
            uint8_t enhanced = 0;
            ar >> enhanced;
            f.enhanced = enhanced != 0;
        }
        shape->fills.push_back(f);
    }
    uint16_t lineCount = 0;
    ar >> lineCount;
    for (int i = 0; i < lineCount; ++i) {
        SHAPE_LINE l;
        ar >> l.width;
        ReadColor(ar, l.color);
        if (level >= 1)
            ar >> l.capStyle >> l.jointStyle;
        if (level >= 2) {
            ar >> l.styleKind >> l.miterLimit;
            for (int32_t& h : l.hatch)
                ar >> h;
        }
        if (level >= 4) {
            uint8_t enhanced = 0;
            ar >> enhanced >> l.flags;
            l.enhanced = enhanced != 0;
        }
        shape->lines.push_back(l);
    }
    uint32_t edgeCount = 0;
    ar >> edgeCount;
    // Each edge takes at least 23 bytes: refuse counts the data cannot hold before reading on.
    ar.CheckAvailable(uint64_t(edgeCount) * 23);
    // Counts beyond one buffer are checked against the data; smaller ones cost little.
    shape->edges.reserve(edgeCount);
    for (uint32_t i = 0; i < edgeCount; ++i) {
        SHAPE_EDGE e;
        uint8_t isLine = 0;
        ar >> isLine >> e.curve.anchor1;
        if (isLine > 1)
            ThrowCorrupt();
        if (!isLine)
            ar >> e.curve.control;
        ar >> e.curve.anchor2 >> e.line >> e.fill0 >> e.fill1;
        if (isLine) {
            SPOINT a = e.curve.anchor1, b = e.curve.anchor2;
            CurveSetLine(&a, &b, &e.curve);
        } else {
            e.curve.isLine = 0;
            e.curve.endFlags = 0;
        }
        if ((e.line & 0x7FFF) > lineCount || e.fill0 > fillCount || e.fill1 > fillCount)
            ThrowCorrupt();
        shape->edges.push_back(e);
    }
}

void ShapeSaveOXL(const SHAPE* shape, egrt::IOXLHandler* handler, int, const MATRIX* m) {
    if (!handler)
        return;
    for (size_t i = 0; i < shape->fills.size(); ++i) {
        const SRGB& c = shape->fills[i].color;
        handler->addFillStyle(static_cast<int>(i + 1), egrt::COXColor{c.red, c.green, c.blue},
                              egrt::COXReal(c.alpha / 255.0));
    }
    for (size_t i = 0; i < shape->lines.size(); ++i) {
        const SHAPE_LINE& l = shape->lines[i];
        handler->addStrokeStyle(static_cast<int>(i + 1),
                                egrt::COXColor{l.color.red, l.color.green, l.color.blue},
                                egrt::COXReal(l.color.alpha / 255.0), egrt::COXReal(l.width / 20.0));
    }
    for (const SHAPE_EDGE& e : shape->edges) {
        CURVE c;
        ToTwips(e.curve, &c);
        if (m)
            CurveTransform(&c, m, &c);
        handler->addEdge(e.fill0, e.fill1, e.line & 0x7FFF, c.anchor1.x, c.anchor1.y, c.control.x,
                         c.control.y, c.anchor2.x, c.anchor2.y, c.isLine != 0);
    }
}

#include "model/geometry/ShapeStyles.h"

#include "model/media/CMediaElem.h"
#include "utility/collections/SAlloc.h"

#include <cstring>

namespace edgegraph {

namespace {

bool SameColor(const SRGB& a, const SRGB& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

bool NoColor(const SRGB& c) {
    return c.red == 0 && c.green == 0 && c.blue == 0 && c.alpha == 0;
}

bool Reserved(int index) {
    return ((index - 1) & 0x7FFF) > 32750;
}

// Everything but the placement: the paint kind and what it draws.
bool SamePaint(const SHAPE_FILL* a, const SHAPE_FILL* b) {
    if (a->fillType != b->fillType || !SameColor(a->color, b->color))
        return false;
    if (a->fillType == 0)
        return true;
    if (a->fillType & 0x10) {
        if (a->focal != b->focal || a->gradFlags != b->gradFlags || a->ramp.nColors != b->ramp.nColors)
            return false;
        for (int i = 0; i < a->ramp.nColors && i < 16; ++i) {
            if (a->ramp.ratios[i] != b->ramp.ratios[i] || !SameColor(a->ramp.colors[i], b->ramp.colors[i]))
                return false;
        }
    }
    if (a->fillType & 0x20) {
        if (a->kindValue != b->kindValue || std::memcmp(a->kindWords, b->kindWords, sizeof a->kindWords) != 0)
            return false;
    }
    if ((a->fillType & 0x40) && a->media != b->media)
        return false;
    return true;
}

bool LineEnhanced(const SHAPE_LINE& l) {
    return l.pixelHinting || !(l.caps == 1 && l.joins == 1) || l.scaleMode != 0 || l.fill.fillType != 0;
}

bool FillEnhanced(const SHAPE_FILL& f) {
    return (f.fillType & 0x10) && (f.focal != 0 || f.gradFlags != 0);
}

bool StrokeSpecial(const SHAPE_LINE& l) {
    return l.lineType != 0 || !(l.fill.fillType == 0 || (l.fill.fillType & 0x10));
}

// Finds an equal entry or appends one; 0 when the table is full or cannot grow.
template <typename T, typename Equal>
int FindOrAppend(T*& table, uint16_t& count, uint16_t& last, const T& style, Equal equal) {
    if (last > 0 && last <= count && equal(&table[last - 1], &style))
        return last;
    for (uint16_t i = 0; i < count; ++i) {
        if (equal(&table[i], &style)) {
            last = uint16_t(i + 1);
            return last;
        }
    }
    if (count >= kMaxStyleEntries || SResize(static_cast<unsigned long>((count + 1) * sizeof(T)), &table) < 0)
        return 0;
    table[count++] = style;
    last = count;
    return last;
}

template <typename T> bool TableHas(const T* table, uint16_t count, bool (*test)(const T& style)) {
    for (uint16_t i = 0; i < count; ++i) {
        if (test(table[i]))
            return true;
    }
    return false;
}

bool AnyEdge(SHAPE* shape, bool (*test)(const SHAPE* shape, const SHAPE_EDGE* edge)) {
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        if (test(shape, e))
            return true;
    }
    return false;
}

bool EdgeLineEnhanced(const SHAPE* shape, const SHAPE_EDGE* e) {
    const int i = e->lineStyle & 0x7FFF;
    return i > 0 && i <= shape->lineCount && LineEnhanced(shape->lines[i - 1]);
}

bool EdgeFillEnhanced(const SHAPE* shape, const SHAPE_EDGE* e) {
    for (const SHAPE_EDGE_HALF& h : e->half) {
        const int i = h.fill & 0x7FFF;
        if (i > 0 && i <= shape->fillCount && FillEnhanced(shape->fills[i - 1]))
            return true;
    }
    return false;
}

bool EdgeStrokeSpecial(const SHAPE* shape, const SHAPE_EDGE* e) {
    const int i = e->lineStyle & 0x7FFF;
    return i > 0 && i <= shape->lineCount && StrokeSpecial(shape->lines[i - 1]);
}

} // namespace

int ShapeFillEqual(const SHAPE_FILL* a, const SHAPE_FILL* b) {
    if (a->fillFlags != b->fillFlags || a->legacy != b->legacy || !SamePaint(a, b))
        return 0;
    if (a->fillType != 0 && std::memcmp(&a->matrix, &b->matrix, sizeof a->matrix) != 0)
        return 0;
    return 1;
}

int ShapeColorEqual(const SHAPE_FILL* a, const SHAPE_FILL* b) {
    return SamePaint(a, b) ? 1 : 0;
}

int ShapeLineEqual(const SHAPE_LINE* a, const SHAPE_LINE* b) {
    if (a->lineType != b->lineType || a->lineFlags != b->lineFlags || a->width != b->width ||
        a->pixelHinting != b->pixelHinting || a->caps != b->caps || a->joins != b->joins ||
        a->scaleMode != b->scaleMode || a->miterLimit != b->miterLimit || !ShapeFillEqual(&a->fill, &b->fill))
        return 0;
    if (a->lineType != 0 && std::memcmp(a->param, b->param, sizeof a->param) != 0)
        return 0;
    return 1;
}

int ShapeFindFill(SHAPE* shape, const SHAPE_FILL* fill) {
    if (fill->fillType == 0 && NoColor(fill->color))
        return 0;
    const uint16_t before = shape->fillCount;
    const int index =
        FindOrAppend(shape->fills, shape->fillCount, shape->lastFill, *fill,
                     [](const SHAPE_FILL* a, const SHAPE_FILL* b) { return ShapeFillEqual(a, b) != 0; });
    if (shape->fillCount != before && (fill->fillType & 0x40) && fill->media)
        fill->media->AddRef();
    return index;
}

int ShapeFindLine(SHAPE* shape, const SHAPE_LINE* line) {
    if (line->width == 0 || (line->fill.fillType == 0 && NoColor(line->fill.color)))
        return 0;
    return FindOrAppend(shape->lines, shape->lineCount, shape->lastLine, *line,
                        [](const SHAPE_LINE* a, const SHAPE_LINE* b) { return ShapeLineEqual(a, b) != 0; });
}

int ShapeMapFill(const SHAPE* from, int index, SHAPE* to) {
    if (Reserved(index))
        return index;
    SHAPE_FILL fill;
    ShapeGetFill(from, index, &fill);
    return ShapeFindFill(to, &fill) | (index & 0x8000);
}

int ShapeMapLine(const SHAPE* from, int index, SHAPE* to) {
    if (Reserved(index))
        return index;
    SHAPE_LINE line;
    ShapeGetLine(from, index, &line);
    return ShapeFindLine(to, &line) | (index & 0x8000);
}

void ShapeEdgeCopyStyleDiffShape(const SHAPE* fromShape, const SHAPE_EDGE* from, SHAPE* toShape,
                                 SHAPE_EDGE* to) {
    to->lineStyle = uint16_t(ShapeMapLine(fromShape, from->lineStyle, toShape));
    for (int i = 0; i < 2; ++i)
        to->half[i].fill = uint16_t(ShapeMapFill(fromShape, from->half[i].fill, toShape));
    to->edgeFlags = uint16_t((to->edgeFlags & ~EDGE_KEEP_POINTS) | (from->edgeFlags & EDGE_KEEP_POINTS));
}

int32_t ShapeLineExtent(const SHAPE_LINE* line) {
    const int32_t w = line->width;
    switch (line->lineType) {
    case 3: {
        static constexpr int32_t kWave[4] = {1, 3, 5, 9};
        return w * kWave[line->param[1] & 3] / 2;
    }
    case 4: {
        const int32_t a = (w > 20 ? w : 20) >> 1;
        const int32_t s = line->param[0] * ((a > 40 ? a : 40) - 13);
        const int32_t c = int16_t(s / 2 + 13);
        return a + c + int16_t(line->param[1] * c / 4);
    }
    case 5: {
        const int32_t a = (w > 20 ? w : 20) >> 1;
        return a + int16_t(line->param[3] * a / 4) + int16_t(a * line->param[5] / 2);
    }
    default:
        return w / 2;
    }
}

void ConvertFlagToLineParameter(SHAPE_LINE* line, uint16_t flags) {
    if (flags & 0x1)
        line->pixelHinting = 1;
    line->joins = (flags & 0x20) ? 0 : (flags & 0x10) ? 2 : 1;
    line->caps = (flags & 0x140) ? 0 : (flags & 0x280) ? 2 : 1;
    line->scaleMode = uint8_t((flags >> 1) & 3);
}

uint8_t ConvertLineParameterToFlag(const SHAPE_LINE* line) {
    uint8_t flags = uint8_t((line->pixelHinting ? 0x1 : 0) | ((line->scaleMode & 3) << 1));
    if (line->joins == 0)
        flags |= 0x20;
    else if (line->joins == 2)
        flags |= 0x10;
    if (line->caps == 0)
        flags |= 0x40;
    else if (line->caps == 2)
        flags |= 0x80;
    return flags;
}

int HasSpecialStroke(SHAPE* shape) {
    return shape && TableHas(shape->lines, shape->lineCount, StrokeSpecial) &&
                   AnyEdge(shape, EdgeStrokeSpecial)
               ? 1
               : 0;
}

int HasEnhancedStroke(SHAPE* shape, int checkEdges) {
    if (!shape || !TableHas(shape->lines, shape->lineCount, LineEnhanced))
        return 0;
    return !checkEdges || AnyEdge(shape, EdgeLineEnhanced) ? 1 : 0;
}

int HasEnhancedFill(SHAPE* shape, int checkEdges) {
    if (!shape || !TableHas(shape->fills, shape->fillCount, FillEnhanced))
        return 0;
    return !checkEdges || AnyEdge(shape, EdgeFillEnhanced) ? 1 : 0;
}

void GetEnhancedFillAndStroke(SHAPE* shape, int* fill, int* stroke, int all) {
    *fill = 0;
    *stroke = 0;
    if (!HasEnhancedFill(shape, 0) && !HasEnhancedStroke(shape, 0))
        return;
    QTREE_ITER it;
    QTreeIterInit(&it, &shape->edgeTree, 0, nullptr);
    while (SHAPE_EDGE* e = ShapeEdgeIterNext(&it)) {
        *stroke |= EdgeLineEnhanced(shape, e) ? 1 : 0;
        *fill |= EdgeFillEnhanced(shape, e) ? 1 : 0;
        if ((!all && (*fill || *stroke)) || (*fill && *stroke))
            return;
    }
}

} // namespace edgegraph

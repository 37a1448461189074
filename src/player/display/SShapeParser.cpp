#include "player/display/SShapeParser.h"

#include "player/core/SCharacter.h"
#include "player/core/ScriptPlayer.h"
#include "player/display/DisplayList.h"
#include "player/display/Interpolate.h"
#include "player/display/SObject.h"
#include "player/display/SStroker.h"
#include "raster/CBitBuffer.h"
#include "raster/CRaster.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr int kInlineStyles = 256;
constexpr int kMaxSplitDepth = 16;
constexpr int kMaxClipSplitDepth = 15;

// The midpoint of two points, halving first where the sum could leave the int range.
SPOINT Midpoint(const SPOINT& a, const SPOINT& b) {
    return SPOINT{static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                  static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

int32_t AddSat(int32_t a, int32_t b) {
    return Saturate32(int64_t{a} + b);
}

// Premultiplies a straight colour the way the player hands colours to the rasteriser.
void Premultiply(RColor* color, SRGB c) {
    if (c.alpha <= 254) {
        const uint32_t k = c.alpha + 1u;
        color->color = RGBI::FromChannels((k * c.red) >> 8, (k * c.green) >> 8, (k * c.blue) >> 8, c.alpha);
        color->blendMode = 1;
    } else {
        color->color = RGBI::FromChannels(c.red, c.green, c.blue, 255);
        color->blendMode = 0;
    }
}

bool LowersAlpha(const ColorTransform& cx) {
    return cx.flags != 0 && (cx.alphaMul < 256 || cx.alphaAdd < 0);
}

uint16_t BlendWord(uint16_t start, uint16_t end, long ratio) {
    return static_cast<uint16_t>(start + ((int64_t{end} - start) * ratio + 0x8000) / 65536);
}

} // namespace

void DecodeLineFlags(uint16_t flags, SLineStyle* out) {
    // Cap styles: bits 6-7 start cap (0 round, 1 none, 2 square); join: bits 4-5 (0 round, 1 bevel, 2 miter).
    static constexpr uint8_t kCaps[4] = {1, 0, 2, 1};
    static constexpr uint8_t kJoins[4] = {1, 2, 0, 1};
    out->pixelHinting = (flags >> 9) & 1;
    out->scaleMode = static_cast<uint8_t>(((flags >> 1) & 1) | ((flags >> 2) & 1) << 1);
    out->capStyle = kCaps[(flags >> 6) & 3];
    out->joinStyle = kJoins[(flags >> 4) & 3];
}

// ---------------------------------------------------------------------------------------------
// REdgeAdder

void REdgeAdder::AddCurve(const CURVE* curve) {
    CURVE c = *curve;
    int dir = 1;
    if (c.anchor2.y < c.anchor1.y) {
        CurveReverse(curve, &c);
        dir = -1;
    }
    AddPiece(c, dir);
}

void REdgeAdder::AddPiece(CURVE c, int dir) {
    if (depth > kMaxSplitDepth)
        return;
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { depth++; }
        ~DepthGuard() { depth--; }
    } guard(depth);

    const int32_t y1 = c.anchor1.y, y2 = c.anchor2.y;
    if (!c.isLine) {
        // A curve must be monotonic in y: nudge a control point that strays a little, split otherwise.
        const bool above = c.control.y<y1, below = c.control.y> y2;
        if (above || below) {
            const int32_t limit = above ? y1 : y2;
            if (std::abs(int64_t{c.control.y} - limit) <= 2) {
                c.control.y = limit;
            } else {
                const int64_t den = int64_t{y1} + y2 - 2 * int64_t{c.control.y};
                if (den != 0) {
                    const int64_t t = ((int64_t{y1} - c.control.y) << 16) / den;
                    if (t > 0 && t < 0x10000) {
                        CURVE halves[2];
                        CurveDivide(&c, static_cast<int32_t>(t), &halves[0], &halves[1]);
                        // Each half is monotonic; it is added in the direction the caller drew it,
                        // which the winding rule needs.
                        for (CURVE& half : halves) {
                            CURVE drawn = half;
                            if (dir < 0)
                                CurveReverse(&half, &drawn);
                            AddCurve(&drawn);
                        }
                        return;
                    }
                }
                c.control.y = limit;
            }
        }
        if (int64_t{y2} - y1 > 256) {
            CURVE first, second;
            CurveDivide(&c, &first, &second);
            AddPiece(first, dir);
            AddPiece(second, dir);
            return;
        }
    }
    if (y1 == y2)
        return;

    SRECT b;
    CurveBounds(&c, &b);
    const bool outside = b.xmin < -32000 || b.xmax > 32000 || b.ymin < -32000 || b.ymax > 32000;
    if (needsClip || outside) {
        if (b.ymax < -16000 || b.ymin > 16000)
            return;
        if (outside) {
            if (b.xmax < -16000 || b.xmin > 16000) {
                const int32_t x = b.xmax < -16000 ? -32000 : 32000;
                CURVE line;
                const SPOINT top{x, std::max(y1, -32000)}, bottom{x, std::min(y2, 32000)};
                if (top.y >= bottom.y)
                    return;
                CurveSetLine(&top, &bottom, &line);
                Push(line, dir);
                return;
            }
            if (depth <= kMaxClipSplitDepth) {
                CURVE first, second;
                CurveDivide(&c, &first, &second);
                AddPiece(first, dir);
                AddPiece(second, dir);
                return;
            }
        }
    }
    Push(c, dir);
}

void REdgeAdder::Push(const CURVE& curve, int dir) {
    // Pieces that kept beyond the 16-bit range after all splits are pinned to its edge.
    CURVE c = curve;
    for (SPOINT* p : {&c.anchor1, &c.control, &c.anchor2}) {
        p->x = std::clamp(p->x, -32000, 32000);
        p->y = std::clamp(p->y, -32000, 32000);
    }
    if (c.anchor1.y >= c.anchor2.y)
        return;
    REdge* e = display->AllocEdge();
    if (!e)
        return;
    *e = REdge{};
    e->Set(&c);
    if (c.isLine)
        e->isLine = 1;
    e->color1 = color1;
    e->color2 = color2;
    e->fillRule = fillRule;
    e->dir = static_cast<int8_t>(dir);
    e->next = *edges;
    *edges = e;
}

// ---------------------------------------------------------------------------------------------
// SShapeParser

SShapeParser::SShapeParser(DisplayList* d, ScriptPlayer* p, const uint8_t* data, int length, const MATRIX* m)
    : display(d), player(p), matrix(*m), fills(m_inlineFills), lines(m_inlineLines) {
    reader.Attach(data, 0, data ? length : 0);
    cxform.Clear();
    colorList = &ownColors;
    adder.display = d;
    raster = d ? d->PaintingRaster() : nullptr;
    m_inlineFills[0] = nullptr;
    m_inlineLines[0] = SLineStyle{};
    MatrixTransformPoint(&matrix, &pen, &penDev);
}

SShapeParser::~SShapeParser() {
    if (fills != m_inlineFills)
        delete[] fills;
    if (lines != m_inlineLines)
        delete[] lines;
    while (ownColors) {
        RColor* next = ownColors->nextColor;
        display->FreeColor(ownColors);
        ownColors = next;
    }
}

int SShapeParser::Factor() const {
    return raster ? raster->m_superSampleFactor : 1;
}

RColor* SShapeParser::NewColor(int order) {
    RColor* c = display->AllocColor();
    if (!c)
        return nullptr;
    c->SetUp(raster);
    c->orderKey = static_cast<uint32_t>(order) & 0xFFFF;
    c->nextColor = *colorList;
    *colorList = c;
    return c;
}

namespace {

// Style tables live in the parser's inline arrays unless a shape has more styles; index 0 is the
// empty style. False, with the inline table kept, when a larger one cannot be had.
template <typename T> bool GrowStyleTable(T*& table, T* inlineTable, int inlineCount, int count) {
    if (table != inlineTable)
        delete[] table;
    table = inlineTable;
    if (count > inlineCount) {
        table = new (std::nothrow) T[static_cast<size_t>(count) + 1];
        if (!table) {
            table = inlineTable;
            return false;
        }
    }
    table[0] = T{};
    return true;
}

} // namespace

bool SShapeParser::GrowFills(int count) {
    return GrowStyleTable(fills, m_inlineFills, kInlineStyles, count);
}

bool SShapeParser::GrowLines(int count) {
    return GrowStyleTable(lines, m_inlineLines, kInlineStyles, count);
}

void SShapeParser::SolidColor(RColor* color, SRGB c) {
    color->kind = colorSolid;
    Premultiply(color, cxform.Apply(c));
}

int SShapeParser::ReadStyleCount() {
    int count = reader.GetByte();
    if (count == 255)
        count = reader.GetWord();
    // A table cannot hold more entries than the data has bytes.
    return std::min(count, reader.Remaining());
}

int SShapeParser::ReadFills(bool morph) {
    const int count = ReadStyleCount();
    if (!GrowFills(count))
        return 0;
    fillCount = 0;
    for (int i = 1; i <= count && !reader.exhausted; i++) {
        RColor* c = NewColor(i + styleBase);
        if (!c)
            return 0;
        fills[i] = c;
        fillCount = i;
        if (morph)
            GetMorphShapeFill(c);
        else
            GetShapeFill(c);
        SetupColor(c);
    }
    return 1;
}

int SShapeParser::GetStyles() {
    if (!ReadFills(false))
        return 0;
    const int nLines = ReadStyleCount();
    if (!GrowLines(nLines))
        return 0;
    lineCount = 0;
    for (int i = 1; i <= nLines && !reader.exhausted; i++) {
        lines[i] = SLineStyle{};
        ReadLineStyle(&lines[i], i + fillCount + styleBase);
        if (!lines[i].color)
            return 0;
        lineCount = i;
    }
    reader.InitBits();
    fillBits = static_cast<int>(reader.GetBits(4));
    lineBits = static_cast<int>(reader.GetBits(4));
    return 1;
}

void SShapeParser::ReadLineStyle(SLineStyle* line, int order) {
    RColor* c = NewColor(order);
    if (!c)
        return;
    line->color = c;
    int32_t width = reader.GetWord();
    line->miterLimit = 768;
    if (lineStyleFormat == 0) {
        width = MatrixTransformThickness(&matrix, width);
        line->capStyle = line->joinStyle = 1;
        SolidColor(c, reader.GetColor(hasAlpha));
    } else {
        width = ReadLineFlags(line, width, 20);
        if (line->flags & 0x08)
            GetShapeFill(c);
        else
            SolidColor(c, reader.GetColor(1));
        DecodeLineFlags(line->flags, line);
    }
    line->width = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
    SetupColor(c);
}

int32_t SShapeParser::ReadLineFlags(SLineStyle* line, int32_t width, int noScaleDivisor) {
    line->flags = reader.GetWord();
    if (((line->flags >> 4) & 3) == 2)
        line->miterLimit = static_cast<int16_t>(std::max<int>(reader.GetWord(), 256));
    const int noScale = (line->flags >> 1) & 3;
    if (noScale == 0)
        return MatrixTransformThickness(&matrix, width);
    if (noScale == 3) {
        width = width * Factor() / noScaleDivisor;
    } else {
        SPOINT v{width, width}, out;
        MatrixDeltaTransformPoint(&matrix, &v, &out);
        width = std::abs(noScale == 1 ? out.x : out.y);
    }
    return width < 2 ? 1 : width;
}

void SShapeParser::GetShapeFill(RColor* color) {
    const int type = reader.GetByte();
    if (!(type & 0x10) && !(type & 0x40)) {
        SolidColor(color, reader.GetColor(hasAlpha));
        return;
    }
    if (type & 0x10) {
        MATRIX gm;
        reader.GetMatrix(&gm);
        const int b = reader.GetByte();
        const int n = std::min(b & 0x0F, 15);
        GradColorRamp ramp{};
        bool transparent = false;
        for (int i = 0; i < n; i++) {
            ramp.ratios[i] = reader.GetByte();
            ramp.colors[i] = reader.GetColor(hasAlpha);
            transparent |= ramp.colors[i].alpha < 255;
        }
        int16_t focal = 0;
        if (type == 0x13)
            focal = static_cast<int16_t>(reader.GetWord());
        if (n == 0) {
            SolidColor(color, SRGB{255, 0, 0, 255});
            return;
        }
        if (player && player->solidGradients) {
            SolidColor(color, ramp.colors[0]);
            return;
        }
        GradientColor(color, type, gm, b, ramp, transparent, focal);
        return;
    }
    const uint16_t id = reader.GetWord();
    MATRIX bm;
    reader.GetMatrix(&bm);
    BitmapFill(color, id, bm, type);
}

void SShapeParser::GradientColor(RColor* color, int type, const MATRIX& gm, int modes, GradColorRamp& ramp,
                                 bool transparent, int16_t focal) {
    ramp.nColors = static_cast<uint8_t>(std::min(modes & 0x0F, 15));
    cxform.Apply(ramp);
    color->kind = colorGradient;
    color->color = RGBI::FromChannels(255, 0, 0, 255);
    RGradientFill& g = color->gradient;
    g.gradientType = type == 0x10 ? gradLinear : gradRadial;
    g.matrix = gm;
    g.ramp = ramp;
    g.rampTable = nullptr;
    // The high nibble holds the spread mode (bits 6-7) and the interpolation mode (bits 4-5).
    g.gradientFlags = static_cast<uint8_t>(((modes >> 4) & 3) | ((modes >> 6) & 3) << 2);
    g.focalRatio = focal;
    color->blendMode = transparent || LowersAlpha(cxform) ? 1 : 0;
}

void SShapeParser::BitmapFill(RColor* color, uint16_t id, const MATRIX& bm, int type) {
    // A bitmap that is missing or has no pixels paints opaque red.
    SolidColor(color, SRGB{255, 0, 0, 255});
    SCharacter* ch = player ? player->FindCharacter(id) : nullptr;
    if (!ch || ch->type != bitmapChar)
        return;
    ch->player->BuildBits(ch);
    if (!ch->bitmap.bitsHandle && !ch->bitmap.bitsExternal)
        return;
    color->kind = colorBitmap;
    RBitmapFill& b = color->bitmap;
    b.bitmapFlags = static_cast<uint8_t>(type & (bitmapClamp | bitmapNoSmooth));
    b.bitmap = &ch->bitmap;
    b.matrix = bm;
    b.colorTransform = cxform;
    b.colorMap = nullptr;
    color->blendMode = LowersAlpha(cxform) || ch->bitmap.transparent ? 1 : 0;
}

void SShapeParser::SetupColor(RColor* color) {
    if (!raster)
        return;
    if (color->kind == colorGradient) {
        MATRIX shape, grad = color->gradient.matrix, both;
        raster->RemoveSuperSampleFactor(&matrix, &shape);
        shape.tx = Saturate32(int64_t{shape.tx} << 8);
        shape.ty = Saturate32(int64_t{shape.ty} << 8);
        grad.tx = Saturate32(int64_t{grad.tx} << 8);
        grad.ty = Saturate32(int64_t{grad.ty} << 8);
        MatrixConcat(&grad, &shape, &both);
        MatrixInvert(&both, &color->gradient.matrix);
    } else if (color->kind == colorBitmap) {
        MATRIX shape, bm = color->bitmap.matrix, both;
        raster->RemoveSuperSampleFactor(&matrix, &shape);
        for (MATRIX* m : {&shape, &bm}) {
            m->tx = Saturate32(int64_t{m->tx} << 16);
            m->ty = Saturate32(int64_t{m->ty} << 16);
        }
        MatrixConcat(&bm, &shape, &both);
        MatrixInvert(&both, &color->bitmap.matrix);
    }
    color->BuildCache();
}

int SShapeParser::GetEdge(CURVE* curve) {
    if (reader.exhausted)
        return 128;
    if (reader.GetBits(1)) {
        curve->anchor1 = penDev;
        const bool straight = reader.GetBits(1) != 0;
        const int n = static_cast<int>(reader.GetBits(4)) + 2;
        if (straight) {
            int32_t dx = 0, dy = 0;
            if (reader.GetBits(1)) {
                dx = reader.GetSBits(n);
                dy = reader.GetSBits(n);
            } else if (reader.GetBits(1)) {
                dy = reader.GetSBits(n);
            } else {
                dx = reader.GetSBits(n);
            }
            pen = SPOINT{AddSat(pen.x, dx), AddSat(pen.y, dy)};
            MatrixTransformPoint(&matrix, &pen, &curve->anchor2);
            curve->control = Midpoint(curve->anchor1, curve->anchor2);
            curve->isLine = 1;
        } else {
            const int32_t cx = reader.GetSBits(n), cy = reader.GetSBits(n);
            const int32_t ax = reader.GetSBits(n), ay = reader.GetSBits(n);
            pen = SPOINT{AddSat(pen.x, cx), AddSat(pen.y, cy)};
            MatrixTransformPoint(&matrix, &pen, &curve->control);
            pen = SPOINT{AddSat(pen.x, ax), AddSat(pen.y, ay)};
            MatrixTransformPoint(&matrix, &pen, &curve->anchor2);
            curve->isLine = 0;
        }
        curve->endFlags = 0;
        penDev = curve->anchor2;
        return reader.exhausted ? 128 : 0;
    }
    const int flags = static_cast<int>(reader.GetBits(5));
    if (flags == 0 || reader.exhausted)
        return 128;
    if (flags & 0x01) {
        const int n = static_cast<int>(reader.GetBits(5));
        pen.x = reader.GetSBits(n);
        pen.y = reader.GetSBits(n);
        MatrixTransformPoint(&matrix, &pen, &penDev);
    }
    const auto index = [this](int bits, int count) {
        const int i = static_cast<int>(reader.GetBits(bits));
        return i > count ? 0 : i;
    };
    if (flags & 0x02)
        curFill0 = index(fillBits, fillCount);
    if (flags & 0x04)
        curFill1 = index(fillBits, fillCount);
    if (flags & 0x08)
        curLine = index(lineBits, lineCount);
    if (flags & 0x10) {
        styleBase += fillCount + lineCount;
        if (!GetStyles())
            return 128;
        curFill0 = curFill1 = curLine = 0;
    }
    return reader.exhausted ? 128 : flags;
}

int SShapeParser::GetMorphStyles() {
    if (!ReadFills(true))
        return 0;
    const int nLines = ReadStyleCount();
    if (!GrowLines(nLines))
        return 0;
    lineCount = 0;
    for (int i = 1; i <= nLines && !reader.exhausted; i++) {
        SLineStyle& line = lines[i];
        line = SLineStyle{};
        RColor* c = NewColor(i + fillCount + styleBase);
        if (!c)
            return 0;
        line.color = c;
        const uint16_t w0 = reader.GetWord(), w1 = reader.GetWord();
        int32_t width = BlendWord(w0, w1, ratio);
        line.miterLimit = 768;
        bool noScaleZero = false;
        if (lineStyleFormat == 0) {
            width = MatrixTransformThickness(&matrix, width);
            SRGB s = reader.GetColor(1), e = reader.GetColor(1), m;
            Interpolate(&s, &e, ratio, &m);
            SolidColor(c, m);
        } else {
            width = ReadLineFlags(&line, width, 16);
            if ((line.flags >> 1) & 3) {
                SPOINT probe{100, 100}, mapped;
                MatrixDeltaTransformPoint(&matrix, &probe, &mapped);
                noScaleZero = mapped.x == 0 || mapped.y == 0;
            }
            if (line.flags & 0x08) {
                GetMorphShapeFill(c);
            } else {
                SRGB s = reader.GetColor(1), e = reader.GetColor(1), m;
                Interpolate(&s, &e, ratio, &m);
                SolidColor(c, m);
            }
        }
        line.width = noScaleZero ? 0 : static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
        SetupColor(c);
        lineCount = i;
    }
    return 1;
}

void SShapeParser::GetMorphShapeFill(RColor* color) {
    const int type = reader.GetByte();
    if (!(type & 0x10) && !(type & 0x40)) {
        SRGB s = reader.GetColor(1), e = reader.GetColor(1), m;
        Interpolate(&s, &e, ratio, &m);
        SolidColor(color, m);
        return;
    }
    if (type & 0x10) {
        MATRIX m0, m1, gm;
        reader.GetMatrix(&m0);
        reader.GetMatrix(&m1);
        Interpolate(&m0, &m1, ratio, &gm);
        const int b = reader.GetByte();
        const int n = std::min(b & 0x0F, 15);
        GradColorRamp ramp{};
        bool transparent = false;
        for (int i = 0; i < n; i++) {
            const uint8_t r0 = reader.GetByte();
            SRGB c0 = reader.GetColor(1);
            const uint8_t r1 = reader.GetByte();
            SRGB c1 = reader.GetColor(1);
            ramp.ratios[i] = static_cast<uint8_t>(BlendWord(r0, r1, ratio));
            Interpolate(&c0, &c1, ratio, &ramp.colors[i]);
            transparent |= ramp.colors[i].alpha < 255;
        }
        int16_t focal = 0;
        if (type == 0x13) {
            const int16_t f0 = static_cast<int16_t>(reader.GetWord()),
                          f1 = static_cast<int16_t>(reader.GetWord());
            focal = static_cast<int16_t>(f0 + ((int64_t{f1} - f0) * ratio + 0x8000) / 65536);
        }
        if (n == 0) {
            SolidColor(color, SRGB{255, 0, 0, 255});
            return;
        }
        GradientColor(color, type, gm, b, ramp, transparent, focal);
        return;
    }
    const uint16_t id = reader.GetWord();
    MATRIX m0, m1, bm;
    reader.GetMatrix(&m0);
    reader.GetMatrix(&m1);
    Interpolate(&m0, &m1, ratio, &bm);
    BitmapFill(color, id, bm, type);
}

// ---------------------------------------------------------------------------------------------
// SCharacterParser

SCharacterParser::SCharacterParser(DisplayList* d, ScriptPlayer* p, const uint8_t* data, int length,
                                   const MATRIX* m, SObject* obj)
    : SShapeParser(d, p, data, length, m), object(obj) {
    colorList = &obj->colors;
    adder.edges = &obj->edges;
}

void SCharacterParser::SetUpAdder(const SRECT* devBounds) {
    adder.needsClip = !RectIsEmpty(devBounds) && (devBounds->xmin < -32000 || devBounds->xmax > 32000 ||
                                                  devBounds->ymin < -32000 || devBounds->ymax > 32000);
    adder.depth = 0;
}

void SCharacterParser::SetFillRule(RColor* c0, RColor* c1) {
    adder.color1 = c0;
    adder.color2 = c1;
    if (!c0) {
        adder.color1 = c1;
        adder.color2 = nullptr;
    }
    adder.fillRule = adder.color1 && adder.color2 ? kEdgeRule : windingFill ? kWindingRule : kEvenOddRule;
}

RColor* CreateClipColor(DisplayList* display, RColor** list) {
    RColor* c = display->AllocColor();
    if (!c)
        return nullptr;
    c->SetUp(display->PaintingRaster());
    c->orderKey = 0;
    c->kind = colorClip;
    c->blendMode = 1;
    c->nextColor = *list;
    *list = c;
    if (c->raster)
        c->BuildCache();
    return c;
}

void SCharacterParser::MakeClipper() {
    RColor* clip = CreateClipColor(display, colorList);
    for (int i = 1; i <= fillCount; i++)
        fills[i] = clip;
    for (int i = 1; i <= lineCount; i++)
        lines[i].color = nullptr;
}

int SCharacterParser::BuildEdges(int withStyles, const SRECT* devBounds) {
    SetUpAdder(devBounds);
    SStroker stroker(display, &object->edges);
    stroker.minWidth = Factor();
    if (withStyles) {
        if (!GetStyles())
            return 0;
        if (object->clipDepth)
            MakeClipper();
    } else {
        reader.InitBits();
        fillBits = static_cast<int>(reader.GetBits(4));
        lineBits = static_cast<int>(reader.GetBits(4));
    }
    bool filling = false, stroking = false;
    CURVE curve;
    for (;;) {
        const int flags = GetEdge(&curve);
        if (flags == 128)
            break;
        if (flags == 0) {
            if (filling)
                adder.AddCurve(&curve);
            if (stroking)
                stroker.AddStrokeCurve(&curve);
            continue;
        }
        if (flags & 0x16) {
            SetFillRule(fills[curFill0], fills[curFill1]);
            filling = adder.color1 != nullptr;
        }
        if (flags & 0x19) {
            if (stroking)
                stroker.EndStroke();
            const SLineStyle& line = lines[curLine];
            stroking = line.color != nullptr;
            if (stroking)
                stroker.BeginStroke(line.width, line.color);
        }
    }
    if (stroking)
        stroker.EndStroke();
    return 1;
}

int SCharacterParser::BuildMorphEdges(const SRECT* devBounds) {
    SetUpAdder(devBounds);
    const uint32_t offset = reader.GetDWord();
    const int endStart = reader.pos;
    SShapeParser end(display, player, reader.script, reader.dataEnd, &matrix);
    end.reader.pos = static_cast<int>(std::min<int64_t>(int64_t{endStart} + offset, reader.dataEnd));
    end.reader.InitBits();
    end.fillBits = static_cast<int>(end.reader.GetBits(4));
    end.lineBits = static_cast<int>(end.reader.GetBits(4));

    if (!GetMorphStyles())
        return 0;
    if (object->clipDepth)
        MakeClipper();
    reader.InitBits();
    fillBits = static_cast<int>(reader.GetBits(4));
    lineBits = static_cast<int>(reader.GetBits(4));

    SStroker stroker(display, &object->edges);
    stroker.minWidth = Factor();
    bool filling = false, stroking = false;
    CURVE curve, endCurve;
    for (;;) {
        const int flags = GetEdge(&curve);
        if (flags == 128)
            break;
        if (flags == 0) {
            int endFlags = end.GetEdge(&endCurve);
            if (endFlags != 0 && endFlags != 128)
                endFlags = end.GetEdge(&endCurve);
            // A morph whose end shape runs out of edges keeps the edges made so far.
            if (endFlags != 0)
                break;
            CURVE mixed;
            Interpolate(&curve.anchor1, &endCurve.anchor1, ratio, &mixed.anchor1);
            Interpolate(&curve.control, &endCurve.control, ratio, &mixed.control);
            Interpolate(&curve.anchor2, &endCurve.anchor2, ratio, &mixed.anchor2);
            mixed.isLine = curve.isLine && endCurve.isLine;
            mixed.endFlags = 0;
            if (filling)
                adder.AddCurve(&mixed);
            if (stroking)
                stroker.AddStrokeCurve(&mixed);
            continue;
        }
        if (flags & 0x06) {
            RColor* c0 = fills[curFill0];
            RColor* c1 = fills[curFill1];
            adder.color1 = c0;
            adder.color2 = c1 == c0 ? nullptr : c1;
            // The edge rule also serves a second fill alone, which the even-odd rule on the empty first would
            // lose.
            adder.fillRule = adder.color2 ? kEdgeRule : windingFill ? kWindingRule : kEvenOddRule;
            filling = adder.color1 || adder.color2;
        }
        if (flags & 0x09) {
            if (stroking)
                stroker.EndStroke();
            const SLineStyle& line = lines[curLine];
            stroking = line.color != nullptr && line.width != 0;
            if (stroking)
                stroker.BeginStroke(line.width, line.color);
        }
    }
    if (stroking)
        stroker.EndStroke();
    return 1;
}

namespace {

// The outline of glyph index of a font, as an offset into the font's data and the bytes after it.
bool GlyphOutline(const SCharacter* font, int index, const uint8_t** data, int* length) {
    if (!font->data || index < 0)
        return false;
    const bool wide = font->tagCode != stagDefineFont && (font->fontFlags & 0x08);
    const int entry = wide ? 4 : 2;
    SParser table;
    table.Attach(font->data, 0, font->dataLength);
    // DefineFont has no glyph count: its first offset says how long the table is.
    const int count = font->tagCode == stagDefineFont ? table.GetWord() / 2 : font->nGlyphs;
    if (index >= count || int64_t{index + 1} * entry > font->dataLength)
        return false;
    table.pos = index * entry;
    const uint32_t offset = wide ? table.GetDWord() : table.GetWord();
    if (table.exhausted || offset >= static_cast<uint32_t>(font->dataLength))
        return false;
    *data = font->data + offset;
    *length = font->dataLength - static_cast<int>(offset);
    return true;
}

} // namespace

void BuildTextEdges(SObject* object, const MATRIX* matrix, const ColorTransform* cxform) {
    const SCharacter* text = object->character;
    DisplayList* display = object->display;
    ScriptPlayer* player = text->player;
    SParser reader;
    reader.Attach(text->data, 0, text->dataLength);
    MATRIX textMatrix, local;
    reader.GetMatrix(&local);
    MatrixConcat(&local, matrix, &textMatrix);
    const int glyphBits = reader.GetByte();
    const int advanceBits = reader.GetByte();
    const bool alpha = text->tagCode == stagDefineText2;
    CRaster* raster = display->PaintingRaster();

    RColor* clip = object->clipDepth ? CreateClipColor(display, &object->colors) : nullptr;
    RColor* color = clip;
    SCharacter* font = nullptr;
    MATRIX glyphMatrix;
    MatrixIdentity(&glyphMatrix);
    int colorCount = 0;
    for (;;) {
        const int flags = reader.GetByte();
        if (flags == 0 || reader.exhausted)
            break;
        if (flags & 0x08) {
            font = player->FindCharacter(reader.GetWord());
            if (font && font->type != fontChar)
                font = nullptr;
        }
        if ((flags & 0x04) && !clip) {
            const SRGB c = cxform->Apply(reader.GetColor(alpha));
            color = display->AllocColor();
            if (!color)
                return;
            color->SetUp(raster);
            color->orderKey = static_cast<uint32_t>(colorCount++);
            color->nextColor = object->colors;
            object->colors = color;
            color->kind = colorSolid;
            Premultiply(color, c);
            if (raster)
                color->BuildCache();
        } else if (flags & 0x04) {
            reader.GetColor(alpha);
        }
        if (flags & 0x01)
            glyphMatrix.tx = static_cast<int16_t>(reader.GetWord());
        if (flags & 0x02)
            glyphMatrix.ty = static_cast<int16_t>(reader.GetWord());
        if (flags & 0x08) {
            // The 1024-unit glyph square becomes the text height in twips.
            const int32_t height = reader.GetWord();
            glyphMatrix.a = glyphMatrix.d = height * 64;
        }
        const int count = reader.GetByte();
        reader.InitBits();
        for (int i = 0; i < count && !reader.exhausted; i++) {
            const int index = static_cast<int>(reader.GetBits(glyphBits));
            const int32_t advance = reader.GetSBits(advanceBits);
            const uint8_t* outline = nullptr;
            int length = 0;
            if (font && color && GlyphOutline(font, index, &outline, &length)) {
                MATRIX m;
                MatrixConcat(&glyphMatrix, &textMatrix, &m);
                SCharacterParser glyph(display, player, outline, length, &m, object);
                glyph.windingFill = true;
                glyph.fills[1] = color;
                glyph.fillCount = 1;
                glyph.BuildEdges(0, &object->devBounds);
            }
            glyphMatrix.tx = Saturate32(int64_t{glyphMatrix.tx} + advance);
        }
        reader.InitBits();
    }
}

#pragma once

#include "player/core/SParser.h"
#include "raster/CRaster.h"
#include "raster/ColorTransform.h"
#include "raster/Curve.h"
#include "raster/RColor.h"

#include <cstdint>

class CRaster;
class DisplayList;
class ScriptPlayer;
struct REdge;
struct SObject;

// One entry of a shape's line table.
struct SLineStyle {
    RColor* color;
    uint16_t width;     // [device units]
    int16_t miterLimit; // 8.8
    uint16_t flags;     // the raw two-byte flag field of the newer line styles
    uint8_t pixelHinting;
    uint8_t scaleMode; // 0 scaled, 1 no vertical scaling, 2 no horizontal scaling, 3 neither
    uint8_t capStyle;  // 0 none, 1 round, 2 square
    uint8_t joinStyle; // 0 miter, 1 round, 2 bevel
};

// The hinting, scale, cap and join values of a line style's two-byte flag field.
void DecodeLineFlags(uint16_t flags, SLineStyle* out);

// The sink for fill and stroke edges: cuts curves where the rasteriser needs it (monotonic in y,
// at most 256 units tall, inside the 16-bit coordinate range) and pushes them on a list.
struct REdgeAdder {
    DisplayList* display = nullptr;
    bool needsClip = false;
    RColor* color1 = nullptr;
    RColor* color2 = nullptr;
    uint8_t fillRule = kEvenOddRule;
    REdge** edges = nullptr; // the list head new edges are pushed on
    int depth = 0;

    void AddCurve(const CURVE* curve);

private:
    void AddPiece(CURVE curve, int dir);
    void Push(const CURVE& curve, int dir);
};

// A reader of one character's shape records that turns them into rasteriser colours and edges.
class SShapeParser {
public:
    SParser reader;
    REdgeAdder adder;
    DisplayList* display;
    ScriptPlayer* player;
    RColor* ownColors = nullptr;  // colours of the parser alone, freed with it
    RColor** colorList = nullptr; // the list head new colours are linked into
    MATRIX matrix;                // twips to device units
    ColorTransform cxform;
    long ratio = 0; // 16.16 morph ratio
    CRaster* raster = nullptr;
    int styleBase = 0;
    int fillCount = 0;
    int lineCount = 0;
    RColor** fills;
    SLineStyle* lines;
    int fillBits = 0;
    int lineBits = 0;
    bool hasAlpha = false;
    int lineStyleFormat = 0; // 0 plain, 2 with the two-byte flag field
    int curLine = 0;
    int curFill0 = 0;
    int curFill1 = 0;
    SPOINT pen{0, 0}; // [twips]
    SPOINT penDev{0, 0};

    SShapeParser(DisplayList* display, ScriptPlayer* player, const uint8_t* data, int length,
                 const MATRIX* m);
    ~SShapeParser();
    SShapeParser(const SShapeParser&) = delete;
    SShapeParser& operator=(const SShapeParser&) = delete;

    int GetStyles();
    int GetMorphStyles();
    void GetShapeFill(RColor* color);
    void SetupColor(RColor* color);
    // 0 for an edge record, 128 at the end of the shape, else the style-change flags.
    int GetEdge(CURVE* curve);

protected:
    RColor* NewColor(int order);
    bool GrowFills(int count);
    bool GrowLines(int count);
    void SolidColor(RColor* color, SRGB c);
    int Factor() const;

private:
    void ReadLineStyle(SLineStyle* line, int order);
    void BitmapFill(RColor* color, uint16_t id, const MATRIX& bm, int type);
    void GradientColor(RColor* color, int type, const MATRIX& gm, int modes, GradColorRamp& ramp,
                       bool transparent, int16_t focal);
    int ReadStyleCount();
    // The flag field (and miter limit) of a newer line style; the width in device units.
    int32_t ReadLineFlags(SLineStyle* line, int32_t width, int noScaleDivisor);
    int ReadFills(bool morph);
    void GetMorphShapeFill(RColor* color);
    RColor* m_inlineFills[257];
    SLineStyle m_inlineLines[257];
};

// Builds the edges and colours of a shape, morph or glyph into a display object.
class SCharacterParser : public SShapeParser {
public:
    bool windingFill = false;
    SObject* object;

    SCharacterParser(DisplayList* display, ScriptPlayer* player, const uint8_t* data, int length,
                     const MATRIX* m, SObject* obj);

    int BuildEdges(int withStyles, const SRECT* devBounds);
    int BuildMorphEdges(const SRECT* devBounds);
    void MakeClipper();

private:
    void SetUpAdder(const SRECT* devBounds);
    void SetFillRule(RColor* c0, RColor* c1);
};

// A clip colour of the display list linked at the head of list.
RColor* CreateClipColor(DisplayList* display, RColor** list);

// Builds the glyph edges of a static text object (DefineText, DefineText2) with the transform.
void BuildTextEdges(SObject* object, const MATRIX* matrix, const ColorTransform* cxform);

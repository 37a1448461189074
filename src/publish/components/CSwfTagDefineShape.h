#pragma once

#include "publish/components/CSwfTagWithID.h"
#include "publish/components/SwfRecords.h"
#include "raster/Geometry.h"

#include <vector>

struct SwfFillStyle {
    uint8_t type = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
    MATRIX matrix{0x10000, 0, 0, 0x10000, 0, 0};
    GRADIENT gradient{};
    uint16_t bitmapId = 0xFFFF; // 0xFFFF: no bitmap
    uint16_t newBitmapId = 0xFFFF;
};

// A line's own fields; the fill fields serve a line that has a fill.
struct SwfLineStyle : SwfFillStyle {
    uint16_t flags = 0;
    uint16_t width = 0;      // [twips]
    uint16_t miterLimit = 0; // 8.8
};

// One style block of a shape: its style arrays and the records that follow them up to the next
// block, or to the end of the shape.
struct ShapeRecord {
    std::vector<SwfFillStyle> fills;
    std::vector<SwfLineStyle> lines;
    uint8_t* raw = nullptr;
    uint32_t rawLength = 0;
    ShapeRecord* next = nullptr;
};

class CSwfParser;

class CSwfTagDefineShape : public CSwfTagWithID {
public:
    // data: the body after the shape's id.
    CSwfTagDefineShape(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data, uint32_t length);
    ~CSwfTagDefineShape() override;

    const SRECT& GetBounds() const { return m_bounds; }
    const SRECT& GetEdgeBounds() const { return m_edgeBounds; }
    uint8_t GetShapeFlags() const { return m_shapeFlags; }
    ShapeRecord* GetStyles() const { return m_styles; }

    // Codes whose colours carry alpha, and those with edge bounds and line flags.
    static bool HasAlpha(uint8_t code) { return code == 32 || code == 67 || code == 80 || code == 83; }
    static bool HasEdgeBounds(uint8_t code) { return code == 67 || code == 80 || code == 83; }

private:
    bool ReadStyles(CSwfParser& parser, ShapeRecord* record);
    void ReadFill(CSwfParser& parser, uint8_t type, SwfFillStyle* fill);
    void ReadColor(CSwfParser& parser, SwfFillStyle* style);

    SRECT m_bounds{};
    SRECT m_edgeBounds{};
    uint8_t m_shapeFlags = 0;
    ShapeRecord* m_styles = nullptr;
};

#include "publish/components/CSwfTagDefineShape.h"

#include "publish/components/CSwfParser.h"

namespace {

// Walks the shape records of one block only to find where they end. True when a style change
// with new styles stopped the walk, false at the end record or the end of the body.
bool SkipShapeRecords(CSwfParser& parser, int fillBits, int lineBits) {
    while (!parser.RanOut()) {
        if (parser.GetBits(1) != 0) {
            const bool straight = parser.GetBits(1) != 0;
            const int bits = int(parser.GetBits(4)) + 2;
            if (straight) {
                if (parser.GetBits(1) != 0) {
                    parser.GetBits(bits);
                    parser.GetBits(bits);
                } else {
                    parser.GetBits(1);
                    parser.GetBits(bits);
                }
            } else {
                parser.GetBits(bits);
                parser.GetBits(bits);
                parser.GetBits(bits);
                parser.GetBits(bits);
            }
            continue;
        }
        const uint32_t flags = parser.GetBits(5);
        if (flags == 0) {
            return false;
        }
        if ((flags & 0x01) != 0) {
            const int bits = int(parser.GetBits(5));
            parser.GetBits(bits);
            parser.GetBits(bits);
        }
        if ((flags & 0x02) != 0) {
            parser.GetBits(fillBits);
        }
        if ((flags & 0x04) != 0) {
            parser.GetBits(fillBits);
        }
        if ((flags & 0x08) != 0) {
            parser.GetBits(lineBits);
        }
        if ((flags & 0x10) != 0) {
            return true;
        }
    }
    return false;
}

// A style count: one byte, or 255 and a 16-bit count where the code allows it.
uint32_t ReadStyleCount(CSwfParser& parser, bool extended) {
    uint32_t count = parser.GetByte();
    if (count == 255 && extended) {
        count = parser.GetWord();
    }
    // Every style takes at least one byte: a larger count cannot be in the body.
    if (count > parser.Remaining()) {
        parser.Fail();
    }
    return count;
}

} // namespace

CSwfTagDefineShape::CSwfTagDefineShape(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data, uint32_t length)
    : CSwfTagWithID(movie, code, id, kDefinition, data, length, 0) {
    CSwfParser parser(data, length);
    parser.GetRect(&m_bounds);
    if (HasEdgeBounds(code)) {
        parser.GetRect(&m_edgeBounds);
    }
    if (code == 83) {
        m_shapeFlags = parser.GetByte();
    }
    ShapeRecord** link = &m_styles;
    for (;;) {
        ShapeRecord* record = new ShapeRecord;
        *link = record;
        link = &record->next;
        if (!ReadStyles(parser, record)) {
            break;
        }
        const uint32_t rawStart = parser.GetPos();
        const uint8_t indexBits = parser.GetByte();
        parser.InitBits();
        const bool newStyles = SkipShapeRecords(parser, indexBits >> 4, indexBits & 0x0F);
        record->raw = parser.At(rawStart);
        record->rawLength = parser.GetPos() - rawStart;
        if (!newStyles || parser.RanOut()) {
            break;
        }
    }
    m_wellFormed = !parser.RanOut();
    SetData(parser.At(parser.GetPos()), parser.Remaining());
}

CSwfTagDefineShape::~CSwfTagDefineShape() {
    DeleteChain(m_styles);
}

bool CSwfTagDefineShape::ReadStyles(CSwfParser& parser, ShapeRecord* record) {
    const uint8_t code = GetCode();
    const uint32_t fillCount = ReadStyleCount(parser, code != 2);
    if (parser.RanOut()) {
        return false;
    }
    record->fills.resize(fillCount);
    for (SwfFillStyle& fill : record->fills) {
        ReadFill(parser, parser.GetByte(), &fill);
    }
    const uint32_t lineCount = ReadStyleCount(parser, true);
    if (parser.RanOut()) {
        return false;
    }
    record->lines.resize(lineCount);
    for (SwfLineStyle& line : record->lines) {
        line.width = parser.GetWord();
        if (code == 67 || code == 80) {
            line.flags = parser.GetByte();
        } else if (code == 83) {
            line.flags = parser.GetWord();
        }
        if ((line.flags & 0x20) != 0) {
            line.miterLimit = parser.GetWord();
        }
        if ((line.flags & 0x08) != 0) {
            ReadFill(parser, parser.GetByte(), &line);
        } else {
            ReadColor(parser, &line);
        }
        if (parser.RanOut()) {
            return false;
        }
    }
    return !parser.RanOut();
}

void CSwfTagDefineShape::ReadFill(CSwfParser& parser, uint8_t type, SwfFillStyle* fill) {
    fill->type = type;
    if ((type & 0x10) != 0) {
        parser.GetMatrix(&fill->matrix);
        parser.GetGradient(&fill->gradient, HasAlpha(GetCode()), type == 0x13);
    } else if ((type & 0x40) != 0) {
        fill->bitmapId = parser.GetIDFromStream();
        parser.GetMatrix(&fill->matrix);
    } else if (type == 0) {
        ReadColor(parser, fill);
    }
}

void CSwfTagDefineShape::ReadColor(CSwfParser& parser, SwfFillStyle* style) {
    style->red = parser.GetByte();
    style->green = parser.GetByte();
    style->blue = parser.GetByte();
    style->alpha = HasAlpha(GetCode()) ? parser.GetByte() : 255;
}

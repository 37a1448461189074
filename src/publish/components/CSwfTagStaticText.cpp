#include "publish/components/CSwfTagStaticText.h"

#include "publish/components/CSwfParser.h"

CSwfTagStaticText::CSwfTagStaticText(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data, uint32_t length)
    : CSwfTagWithID(movie, code, id, kDefinition, data, length, 0), m_header(data) {
    m_extra[0] = code == 33 ? 1 : 0;
    CSwfParser parser(data, length);
    SRECT bounds;
    MATRIX matrix;
    parser.GetRect(&bounds);
    parser.GetMatrix(&matrix);
    const int glyphBits = parser.GetByte();
    const int advanceBits = parser.GetByte();
    m_headerLength = uint16_t(parser.GetPos());
    SwfTextRecord** link = &m_records;
    while (!parser.RanOut()) {
        const uint8_t first = parser.GetByte();
        if (first == 0 || parser.RanOut()) {
            break;
        }
        SwfTextRecord* record = new SwfTextRecord;
        *link = record;
        link = &record->next;
        record->first = first;
        if ((first & 0x08) != 0) {
            record->fontId = parser.GetIDFromStream();
        }
        const uint32_t rawStart = parser.GetPos();
        if ((first & 0x04) != 0) {
            parser.GetByte();
            parser.GetByte();
            parser.GetByte();
            if (IsText2()) {
                parser.GetByte();
            }
        }
        if ((first & 0x01) != 0) {
            parser.GetWord();
        }
        if ((first & 0x02) != 0) {
            parser.GetWord();
        }
        if ((first & 0x08) != 0) {
            parser.GetWord();
        }
        const uint32_t glyphs = parser.GetByte();
        parser.InitBits();
        for (uint32_t i = 0; i < glyphs && !parser.RanOut(); ++i) {
            parser.GetBits(glyphBits);
            parser.GetSBits(advanceBits);
        }
        parser.InitBits();
        record->raw = parser.At(rawStart);
        record->rawLength = parser.GetPos() - rawStart;
    }
    m_wellFormed = !parser.RanOut();
}

CSwfTagStaticText::~CSwfTagStaticText() {
    DeleteChain(m_records);
}

#include "publish/components/CSwfTagDefineButton2.h"

#include "publish/components/CSwfParser.h"

CSwfTagDefineButton2::CSwfTagDefineButton2(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data,
                                           uint32_t length)
    : CSwfTagWithID(movie, code, id, kDefinition, data, length, 0) {
    CSwfParser parser(data, length);
    m_extra[0] = parser.GetByte();
    m_actionOffset = parser.GetWord();
    SwfButtonRecord** link = &m_records;
    for (;;) {
        const uint8_t flags = parser.GetByte();
        if (flags == 0 || parser.RanOut()) {
            break;
        }
        SwfButtonRecord* record = new SwfButtonRecord;
        *link = record;
        link = &record->next;
        record->flags = flags;
        record->characterId = parser.GetIDFromStream();
        const uint32_t rawStart = parser.GetPos();
        parser.GetWord();
        MATRIX matrix;
        parser.GetMatrix(&matrix);
        CXFORM cx;
        parser.GetColorTransform(&cx, true);
        record->raw = parser.At(rawStart);
        record->rawLength = parser.GetPos() - rawStart;
    }
    m_wellFormed = !parser.RanOut();
    SetData(parser.At(parser.GetPos()), parser.Remaining());
}

CSwfTagDefineButton2::~CSwfTagDefineButton2() {
    DeleteChain(m_records);
}

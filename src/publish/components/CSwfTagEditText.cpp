#include "publish/components/CSwfTagEditText.h"

#include "publish/components/CSwfParser.h"

CSwfTagEditText::CSwfTagEditText(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data, uint32_t length)
    : CSwfTagWithID(movie, code, id, kDefinition, data, length, 0) {
    CSwfParser parser(data, length);
    parser.GetRect(&m_bounds);
    const uint16_t flags = parser.GetWord();
    m_extra[0] = uint8_t(flags);
    m_extra[1] = uint8_t(flags >> 8);
    if ((flags & 0x0001) != 0) {
        m_fontId = parser.GetIDFromStream();
    }
    m_wellFormed = !parser.RanOut();
    SetData(parser.At(parser.GetPos()), parser.Remaining());
}

CSwfTagEditText::~CSwfTagEditText() = default;

#include "publish/components/CSwfTagWithID.h"

CSwfTagWithID::CSwfTagWithID(CSwf* movie, uint8_t code, uint16_t id, TAGTYPE type, uint8_t* data,
                             uint32_t length, uint16_t checksum)
    : CSwfTag(movie, code, type, data, length, checksum), m_id(id) {}

CSwfTagWithID::~CSwfTagWithID() = default;

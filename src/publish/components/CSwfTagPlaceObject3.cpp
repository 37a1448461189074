#include "publish/components/CSwfTagPlaceObject3.h"

CSwfTagPlaceObject3::CSwfTagPlaceObject3(CSwf* movie, uint16_t id, uint8_t flags1, uint8_t flags2,
                                         uint16_t depth, uint8_t* data, uint32_t length)
    : CSwfTagWithID(movie, 70, id, kOther, data, length, 0), m_depth(depth) {
    m_extra[0] = flags1;
    m_extra[1] = flags2;
}

CSwfTagPlaceObject3::~CSwfTagPlaceObject3() = default;

#include "publish/components/CSwfTagPlaceObject2.h"

CSwfTagPlaceObject2::CSwfTagPlaceObject2(CSwf* movie, uint16_t id, uint8_t flags, uint16_t depth,
                                         uint8_t* data, uint32_t length)
    : CSwfTagWithID(movie, 26, id, kOther, data, length, 0), m_depth(depth) {
    m_extra[0] = flags;
}

CSwfTagPlaceObject2::~CSwfTagPlaceObject2() = default;

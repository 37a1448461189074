#pragma once

#include "publish/components/CSwfTagWithID.h"

// A placement that names its character; data is the rest of the body after the id.
class CSwfTagPlaceObject2 : public CSwfTagWithID {
public:
    CSwfTagPlaceObject2(CSwf* movie, uint16_t id, uint8_t flags, uint16_t depth, uint8_t* data,
                        uint32_t length);
    ~CSwfTagPlaceObject2() override;

    uint8_t GetPlaceFlags() const { return m_extra[0]; }
    uint16_t GetDepth() const { return m_depth; }

private:
    uint16_t m_depth;
};

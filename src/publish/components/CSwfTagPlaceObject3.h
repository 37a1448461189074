#pragma once

#include "publish/components/CSwfTagWithID.h"

// A placement that names a non-zero character; data is the rest of the body after the id.
class CSwfTagPlaceObject3 : public CSwfTagWithID {
public:
    CSwfTagPlaceObject3(CSwf* movie, uint16_t id, uint8_t flags1, uint8_t flags2, uint16_t depth,
                        uint8_t* data, uint32_t length);
    ~CSwfTagPlaceObject3() override;

    uint8_t GetPlaceFlags(int index) const { return m_extra[index]; }
    uint16_t GetDepth() const { return m_depth; }

private:
    uint16_t m_depth;
};

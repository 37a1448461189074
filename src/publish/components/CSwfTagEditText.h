#pragma once

#include "publish/components/CSwfTagWithID.h"
#include "raster/Geometry.h"

class CSwfTagEditText : public CSwfTagWithID {
public:
    // data: the body after the field's id; afterwards what follows the font id or the flags.
    CSwfTagEditText(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data, uint32_t length);
    ~CSwfTagEditText() override;

    uint16_t GetFlags() const { return uint16_t(m_extra[0] | m_extra[1] << 8); }
    const SRECT& GetBounds() const { return m_bounds; }
    // 0 when the field names no font; the merge puts the font's new id here.
    uint16_t GetFontID() const { return m_fontId; }
    void SetFontID(uint16_t id) { m_fontId = id; }

private:
    SRECT m_bounds{};
    uint16_t m_fontId = 0;
};

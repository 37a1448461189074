#pragma once

#include "publish/components/CSwfTagWithID.h"

// One record of a static text: its font is the one id the merge rewrites.
struct SwfTextRecord {
    uint8_t first = 0;   // type and style flags
    uint16_t fontId = 0; // 0 when the record names no font
    uint16_t newFontId = 0;
    uint8_t* raw = nullptr; // after the font id, through the glyph entries
    uint32_t rawLength = 0;
    SwfTextRecord* next = nullptr;
};

class CSwfTagStaticText : public CSwfTagWithID {
public:
    // data: the body after the text's id; it stays the tag's data.
    CSwfTagStaticText(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data, uint32_t length);
    ~CSwfTagStaticText() override;

    bool IsText2() const { return m_extra[0] != 0; }
    // Bounds, matrix, glyph bits and advance bits, as read.
    const uint8_t* GetHeader() const { return m_header; }
    uint16_t GetHeaderLength() const { return m_headerLength; }
    SwfTextRecord* GetRecords() const { return m_records; }

private:
    const uint8_t* m_header;
    uint16_t m_headerLength = 0;
    SwfTextRecord* m_records = nullptr;
};

#pragma once

#include "publish/components/CSwfTagWithID.h"

// One button record: its character is the one id the merge rewrites.
struct SwfButtonRecord {
    uint8_t flags = 0;
    uint16_t characterId = 0;
    uint16_t newCharacterId = 0;
    uint8_t* raw = nullptr; // depth, matrix and colour transform
    uint32_t rawLength = 0;
    SwfButtonRecord* next = nullptr;
};

class CSwfTagDefineButton2 : public CSwfTagWithID {
public:
    // data: the body after the button's id; afterwards the condition actions.
    CSwfTagDefineButton2(CSwf* movie, uint8_t code, uint16_t id, uint8_t* data, uint32_t length);
    ~CSwfTagDefineButton2() override;

    uint8_t GetTrackAsMenu() const { return m_extra[0]; }
    uint16_t GetActionOffset() const { return m_actionOffset; }
    SwfButtonRecord* GetRecords() const { return m_records; }

private:
    uint16_t m_actionOffset = 0;
    SwfButtonRecord* m_records = nullptr;
};

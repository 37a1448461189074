#pragma once

#include "publish/components/CSwfTag.h"

// A tag that defines a character or refers to one by id.
class CSwfTagWithID : public CSwfTag {
public:
    CSwfTagWithID(CSwf* movie, uint8_t code, uint16_t id, TAGTYPE type, uint8_t* data, uint32_t length,
                  uint16_t checksum);
    ~CSwfTagWithID() override;

    uint16_t GetID() const { return m_id; }
    // 0xFFFF until the merge gives the tag an id in the published movie.
    uint16_t GetNewID() const { return m_newId; }
    void SetNewID(uint16_t id) { m_newId = id; }
    uint8_t GetExtra(int index) const { return m_extra[index]; }

    // False when the body ended before the fields that the class parses.
    bool IsWellFormed() const { return m_wellFormed; }

protected:
    // Frees a singly linked chain of records in a loop: a long chain would overflow the stack
    // if each record freed the next.
    template <typename Record> static void DeleteChain(Record*& head) {
        while (head != nullptr) {
            Record* next = head->next;
            delete head;
            head = next;
        }
    }

    uint16_t m_id;
    uint16_t m_newId = 0xFFFF;
    uint8_t m_extra[2] = {0, 0};
    bool m_wellFormed = true;
};

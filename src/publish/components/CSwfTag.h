#pragma once

#include <cstdint>
#include <vector>

class CSwf;

// One tag of a compiled clip's movie. The body stays in the movie's buffer; a tag points into it.
class CSwfTag {
public:
    enum TAGTYPE { kDefinition = 0, kOther = 1 };

    CSwfTag(CSwf* movie, uint8_t code, TAGTYPE type, uint8_t* data, uint32_t length, uint16_t checksum);
    virtual ~CSwfTag();
    CSwfTag(const CSwfTag&) = delete;
    CSwfTag& operator=(const CSwfTag&) = delete;

    void AddDependency(CSwfTag* tag) { m_dependencies.push_back(tag); }
    // The movie's definition of the id, when it has one.
    void AddDependency(int id);

    std::vector<CSwfTag*>& Dependencies() { return m_dependencies; }
    const std::vector<CSwfTag*>& Dependencies() const { return m_dependencies; }
    std::vector<CSwfTag*>& Attached() { return m_attached; }
    const std::vector<CSwfTag*>& Attached() const { return m_attached; }

    uint8_t GetCode() const { return m_code; }
    uint16_t GetChecksum() const { return m_checksum; }
    void SetChecksum(uint16_t checksum) { m_checksum = checksum; }
    const uint8_t* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }
    bool IsDefinition() const { return m_definition; }
    bool IsWritten() const { return m_written; }
    void SetWritten(bool written) { m_written = written; }
    CSwf* GetMovie() const { return m_movie; }

    // The whole tag, header included, as read (its captured ids zeroed).
    const uint8_t* GetTagStart() const { return m_tagStart; }
    uint32_t GetTagLength() const { return m_tagLength; }
    void SetTagBytes(const uint8_t* start, uint32_t length) {
        m_tagStart = start;
        m_tagLength = length;
    }

    // The 16-bit sum of little-endian words; an odd last byte counts on its own.
    static uint16_t Checksum(const uint8_t* bytes, uint32_t length);

protected:
    void SetData(uint8_t* data, uint32_t length) {
        m_data = data;
        m_length = length;
    }

private:
    std::vector<CSwfTag*> m_dependencies;
    std::vector<CSwfTag*> m_attached;
    uint8_t m_code;
    uint16_t m_checksum;
    uint8_t* m_data;
    uint32_t m_length;
    bool m_definition;
    bool m_written = false;
    CSwf* m_movie;
    const uint8_t* m_tagStart = nullptr;
    uint32_t m_tagLength = 0;
};

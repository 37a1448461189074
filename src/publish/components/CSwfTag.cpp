#include "publish/components/CSwfTag.h"

#include "publish/components/CSwf.h"

CSwfTag::CSwfTag(CSwf* movie, uint8_t code, TAGTYPE type, uint8_t* data, uint32_t length, uint16_t checksum)
    : m_code(code), m_checksum(checksum), m_data(data), m_length(length), m_definition(type == kDefinition),
      m_movie(movie) {}

CSwfTag::~CSwfTag() = default;

void CSwfTag::AddDependency(int id) {
    if (CSwfTag* tag = m_movie->GetDefinedTag(uint16_t(id))) {
        m_dependencies.push_back(tag);
    }
}

uint16_t CSwfTag::Checksum(const uint8_t* bytes, uint32_t length) {
    uint32_t sum = 0;
    uint32_t i = 0;
    for (; i + 1 < length; i += 2) {
        sum += uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8;
    }
    if (i < length) {
        sum += bytes[i];
    }
    return uint16_t(sum);
}

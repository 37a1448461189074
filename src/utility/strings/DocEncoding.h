#pragma once

#include "framework/objects/CMap.h"
#include "framework/objects/ListClasses.h"
#include "framework/objects/MapClasses.h"
#include "imported/coretypes/CString.h"

#include <cstdint>

// A character set's description in the document-encoding table.
class CCharSetDoc {
public:
    CCharSetDoc(uint16_t charSet, unsigned long encoding) : m_charSet(charSet), m_encoding(encoding) {}
    virtual ~CCharSetDoc() = default;

    uint16_t GetCharSet() const { return m_charSet; }
    unsigned long GetEncoding() const { return m_encoding; }

    CString m_texts[6];

private:
    uint16_t m_charSet;
    unsigned long m_encoding; // what LookupCharset matches and IntlCharSetToEncoding answers
};

// Charset names to encoding names.
class EncodingMapper : public CMapStringToString {};
// Encodings left out of the choices offered.
class EncodingsToOmit : public CStringList {};

// The table between text encodings and font character sets. It owns its descriptions; nothing
// in the system fills it, so lookups answer the fallbacks.
class DocEncoding {
public:
    DocEncoding();
    ~DocEncoding();
    DocEncoding(const DocEncoding&) = delete;
    DocEncoding& operator=(const DocEncoding&) = delete;

    // By the system script: Shift-JIS, Big5, EUC-KR, EUC-CN, else ISO Latin-1.
    static unsigned long GetDefaultEncoding();
    // 0 when the encoding has no description.
    uint16_t GetCharSet(unsigned long encoding) const;
    CCharSetDoc* LookupCharset(unsigned long charSet) const;
    // The description at the position, which moves on (null after the last); -1 starts.
    CCharSetDoc* GetNextEncodingInfo(POSITION& position) const;
    // Takes ownership.
    void AddEncodingInfo(unsigned long encoding, CCharSetDoc* description);

private:
    uint32_t m_counters[2] = {};
    CString m_label;
    CMap<unsigned long, unsigned long, CCharSetDoc*, CCharSetDoc*> m_encodings;
    CMapStringToPtr m_names;
    EncodingMapper m_mapper;
    EncodingsToOmit m_omitted;
};

extern DocEncoding encodingInfo;

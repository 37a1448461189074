#pragma once

#include "utility/strings/labkit/ZString.h"
#include "utility/strings/labkit_private/HashTable.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace labkit_private {

class FastArray;

// Counts the users of the library; one instance lives for the whole process.
class ZStringInitP {
public:
    static int count;
    ZStringInitP();
    ~ZStringInitP() { --count; }
};

// The entries of the dictionary files read so far and the answer to lookups of literals such as
// "$$$/IDS_LINE_NUMBER=Line @0 of @1, Col @2". Entries live in a hash table until the first
// version 2 binary file, and in the segment store from then on.
class Dictionary {
public:
    // A main dictionary consulted when a key is missing; nothing sets it.
    static Dictionary* sMainDictionary;

    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    // Adds one text or binary file; a null stream or a malformed record marks the dictionary
    // not valid, and what was loaded stays usable.
    void Read(std::istream* stream);
    // The binary path over the whole file.
    void Read(const uint8_t* data, size_t size);
    bool IsValid() const { return m_valid; }
    bool UsesSegmentStore() const { return m_segmentStore; }
    labkit::ZString Lookup(const char* literal, const labkit::EncodingInfo* encoding);
    void AddEntry(std::u16string_view line);

    // The key and default text of a literal (8-bit); false when malformed. hasDefault is false
    // when the literal has no "=".
    static bool ParseLiteral(std::string_view literal, std::string& key, std::string_view& defaultText,
                             bool& hasDefault);
    // The key (low bytes of the units) and value (escapes converted) of a record.
    static bool ParseEntry(std::u16string_view line, std::string& key, std::u16string& value);

private:
    bool Find(const std::string& key, UnicodeRun& value);

    HashTable m_table;
    bool m_valid = true;
    FastArray* m_store;
    bool m_segmentStore = false;
    std::string m_headerText;
};

} // namespace labkit_private

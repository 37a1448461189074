#pragma once

#include <map>
#include <string>

// One tag of the 8-bit tag parser: its name and its attributes.
class XMLTagA {
public:
    // The value, or none when the tag has no such attribute (names compared exactly).
    const char* GetAttr(const char* name) const;
    void Clear();

    std::string m_name;
    std::map<std::string, std::string> m_attrs;
};

// The 8-bit tag parser: cuts tags with their attributes out of 8-bit text; text between tags is
// passed over. Attribute values are taken as written.
class XMLParserA {
public:
    XMLParserA() = default;
    ~XMLParserA();
    XMLParserA(const XMLParserA&) = delete;
    XMLParserA& operator=(const XMLParserA&) = delete;

    // Takes the zero-terminated text (a private copy when copy is set, else the text itself,
    // which must come from new[] and is then freed by the parser).
    void StartParse(char* text, bool copy);
    // 0 for a tag, -1 at the end of the text, -6 for a malformed tag.
    int GetNext(XMLTagA& tag);

private:
    char* m_text = nullptr;
    size_t m_pos = 0;
};

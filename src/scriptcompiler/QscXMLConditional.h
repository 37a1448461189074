#pragma once

class QscXMLTag;

// The conditional sections of the compiler's XML files: `ifdef` elements with a `language`
// list (a leading "!" negates it) or a `mode`, which may nest.
class QscXMLConditional {
public:
    // Whether the item is to be used; the `ifdef` tags themselves never are.
    bool Check(const QscXMLTag& tag);
    static bool CheckLanguageCodes(const unsigned short* list);
    // Every language is the system's.
    static bool SystemIsLanguage(const unsigned short*) { return true; }

private:
    int m_depth = 0;
    int m_skipDepth = -1;
};

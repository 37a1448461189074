#pragma once

#include "framework/objects/MapClasses.h"
#include "imported/coretypes/CString.h"

class XMLError;
class XMLTag;

// The conditional sections of configuration XML: <ifdef language="..."> and <ifdef mode="...">
// hide what they hold unless the interface language or a defined feature name matches.
class XMLConditional {
public:
    explicit XMLConditional(XMLError* error) : m_pError(error) {}

    // Fills the set of defined feature names once.
    static void InitMap();
    // Whether the tag is delivered; ifdef tags never are.
    bool Check(const XMLTag& tag);
    // A comma-separated list of codes, true when one matches; a leading "!" negates.
    static bool CheckLanguageCodes(const CString& list);
    // An empty code passes; five characters compare with the interface language code, others
    // with its two-letter language (both sides lower-cased).
    static bool SystemIsLanguage(const CString& code);

    static CMapStringToPtr s_ifdefMap;

private:
    int m_depth = 0;
    int m_skipDepth = -1; // -1: not skipping
    XMLError* m_pError;
};

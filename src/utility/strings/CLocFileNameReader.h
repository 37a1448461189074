#pragma once

#include "framework/objects/MapClasses.h"

// The localised display names of shipped files, from a folder's names.xml ("source" to "target").
class CLocFileNameReader : public CMapStringToString {
public:
    CLocFileNameReader() = default;
    explicit CLocFileNameReader(const CString& folder) { ParseXML(folder); }

    void ParseXML(const CString& folder);
    bool XMLWasParsed() const { return m_parsed; }
    // The display name, or the name itself when none is known.
    CString Translate(const CString& name) const;

private:
    bool m_parsed = false;
};

#pragma once

#include "imported/coretypes/CString.h"

#include <memory>

// A DOM-style reader of whole XML files: element counts and attribute values by tag name.
class CXmlReader {
public:
    CXmlReader();
    ~CXmlReader();
    CXmlReader(const CXmlReader&) = delete;
    CXmlReader& operator=(const CXmlReader&) = delete;

    // Sets up an unvalidating parser; false when the XML library cannot be started.
    bool Initialize(int options, void* reserved);
    bool LoadXmlFile(const unsigned short* path, void* reserved1, void* reserved2);
    // 0 when nothing is loaded.
    int GetTotalElements(const unsigned short* name) const;
    // Empty when the element or the attribute is missing.
    CString GetElementAttrValue(const unsigned short* name, int index, const unsigned short* attribute) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

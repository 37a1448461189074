#pragma once

#include <string>

namespace egrt {

// The core of a document's attribute record: what a package's document element says about its
// format and its maker. Texts are UTF-8; the creator is absent until a pre-parse finds one.
class COQCoreDocAttributes {
public:
    explicit COQCoreDocAttributes(const char* formatVersion)
        : m_formatVersion(formatVersion ? formatVersion : "") {}

    std::string m_formatVersion;
    std::string m_productName;
    std::string m_platform;
    std::string m_creator;
    bool m_hasCreator = false;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
    int m_buildNumber = 0;
};

} // namespace egrt

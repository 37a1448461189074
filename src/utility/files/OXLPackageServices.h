#pragma once

#include <string>

// What the utilities need of the document package library. That library sits above them, so it
// registers its implementation at start-up; until then no file is taken for a package.
class OXLPackageServices {
public:
    virtual ~OXLPackageServices() = default;

    // The format version and creator (UTF-8, empty when absent) from the root element of a
    // package's document. The package is a zip archive at the path, else, when a folder is
    // given, a package stored as that folder tree. False when neither holds a package.
    virtual bool PreParseDocument(const char* utf8Path, const char* utf8Folder, std::string* formatVersion,
                                  std::string* creator) = 0;

    static void Register(OXLPackageServices* services);
    // Null while no package library is registered.
    static OXLPackageServices* Get();
};

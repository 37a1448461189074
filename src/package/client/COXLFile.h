#pragma once

#include "package/client/COQCoreDocAttributes.h"
#include "package/client/QRNError.h"

#include <string>

namespace egrt {

enum CEgret_Container_OpenMode { kOpenRead = 0, kOpenWrite = 1 };

// One opened document package: a zip archive or the same tree as a folder.
class COXLFile {
public:
    virtual ~COXLFile() = default;
    // Fills the record from the attributes of the package document's root element, without
    // reading the rest; a package without a document, or a root element without the
    // attributes, leaves the texts empty. Null on success.
    virtual xqrn::QRNError* preParseOXLFileVersion(COQCoreDocAttributes& attributes, const char* path);
    // A file of the package by its package-relative name; false when the package has none or
    // cannot give it. Callers check that names stay inside the package.
    virtual bool readItem(const char* path, std::string* contents);
    virtual bool writeItem(const char* path, const std::string& contents);

protected:
    // The leading bytes of the package's document, up to the cap; false when there is none.
    virtual bool ReadDocumentHead(std::string* head, size_t cap) = 0;

    xqrn::QRNError m_error;
};

// Opens packages of one storage kind.
class IOXLContainerFactory {
public:
    virtual ~IOXLContainerFactory() = default;
    // Null when the path holds no package of this kind; the error says why.
    virtual COXLFile* Open(const char* utf8Path, CEgret_Container_OpenMode mode, xqrn::QRNError* error) = 0;
};

} // namespace egrt

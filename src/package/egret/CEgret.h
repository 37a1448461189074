#pragma once

#include "package/client/COXLFile.h"

class Sample_QRNFileSystem;

namespace egrt {

// The name of the package document at the root of every package.
inline constexpr const char* kOXLDocumentName = "DOMDocument.xml";

// Opens and closes document packages.
class CEgret {
public:
    // A zip package through the file system's callbacks. Null on success.
    static xqrn::QRNError* OpenOXL(const char* utf8Path, CEgret_Container_OpenMode mode, COXLFile*& file,
                                   Sample_QRNFileSystem* fileSystem);
    // A package through a container factory. Null on success.
    static xqrn::QRNError* OpenOXLCustom(const char* utf8Path, CEgret_Container_OpenMode mode,
                                         COXLFile*& file, IOXLContainerFactory* factory);
    // Closes and forgets the package; a null one is left alone.
    static void CloseOXL(COXLFile*& file);
};

} // namespace egrt

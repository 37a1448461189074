#pragma once

#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/CString.h"

#include <cstdint>
#include <limits>
#include <string>

// The application's door into the package library: whole-package operations by path. Every
// operation answers whether it succeeded and lets no exception through. A caught exception goes
// to the caller's PackageFailure when there is one, else it is reported on the standard error.
namespace UCFPackagingUtils {

// Why an operation answered false, for callers that tell the user.
struct PackageFailure {
    int code = 0;       // the package error (PkgLib_Package_Error); 0 when it was not one
    std::string file;   // UTF-8 path of the file concerned
    std::string reason; // in words
};

// Extraction takes a ceiling on the bytes it writes, so that a small archive cannot fill the
// disk or the memory; by default there is none.
constexpr uint64_t kNoSizeLimit = std::numeric_limits<uint64_t>::max();

bool createUCFPackage(const CString& packagePath, const CStringArray& sources, const CStringArray& names,
                      PackageFailure* failure = nullptr);
// Files reached through a symbolic link that leads out of the folder, and files that are not
// regular files, are refused. A link to a folder inside is not followed: that folder is packed
// once, under its own path.
bool CreatePackageFile(const CString& packagePath, const CString& folderPath,
                       PackageFailure* failure = nullptr);
// A failed extraction removes the files and folders it created. An entry whose path below the
// destination meets a symbolic link is refused: nothing is written through a link.
bool extractUCFPackage(const CString& packagePath, const CString& destination,
                       PackageFailure* failure = nullptr, uint64_t sizeLimit = kNoSizeLimit);
bool ExtractPackageFile(const CString& packagePath, const CString& destination,
                        PackageFailure* failure = nullptr, uint64_t sizeLimit = kNoSizeLimit);
bool GetPackageListing(const CString& packagePath, CStringArray& list, PackageFailure* failure = nullptr);
bool ExtractSingleFileFromPackage(const CString& packagePath, const CString& entryName,
                                  const CString& destination, PackageFailure* failure = nullptr,
                                  uint64_t sizeLimit = kNoSizeLimit);
bool ExtractFileFromPackageToString(const CString& packagePath, const CString& entryName, CString& out,
                                    PackageFailure* failure = nullptr, uint64_t sizeLimit = kNoSizeLimit);
bool ReadXMLFile(const CString& path, CString& out);

} // namespace UCFPackagingUtils

#pragma once

#include "framework/objects/ArrayClasses.h"
#include "imported/coretypes/CString.h"

// The application's door into the package library: whole-package operations by path. Every
// operation answers whether it succeeded and lets no exception through.
namespace UCFPackagingUtils {

bool createUCFPackage(const CString& packagePath, const CStringArray& sources, const CStringArray& names);
bool CreatePackageFile(const CString& packagePath, const CString& folderPath);
bool extractUCFPackage(const CString& packagePath, const CString& destination);
bool ExtractPackageFile(const CString& packagePath, const CString& destination);
bool GetPackageListing(const CString& packagePath, CStringArray& list);
bool ExtractSingleFileFromPackage(const CString& packagePath, const CString& entryName,
                                  const CString& destination);
bool ExtractFileFromPackageToString(const CString& packagePath, const CString& entryName, CString& out);
bool ReadXMLFile(const CString& path, CString& out);

} // namespace UCFPackagingUtils

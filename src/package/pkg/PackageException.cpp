#include "package/pkg/PackageException.h"

#include <cerrno>
#include <cstring>

namespace pkg {

namespace {
const char* const kMessages[] = {
    "PKGLIB SAMPLE ERROR MESSAGE: NONE",
    "PKGLIB SAMPLE ERROR MESSAGE: Out of Memory",
    "PKGLIB SAMPLE ERROR MESSAGE: Couldn't read all bytes of CDH",
    "PKGLIB SAMPLE ERROR MESSAGE: Bad CDH signature",
    "PKGLIB SAMPLE ERROR MESSAGE: Could not read file name",
    "PKGLIB SAMPLE ERROR MESSAGE: Could not read extra field",
    "PKGLIB SAMPLE ERROR MESSAGE: Could not read file comment",
    "PKGLIB SAMPLE ERROR MESSAGE: file size too big",
    "PKGLIB SAMPLE ERROR MESSAGE: Bad LFH signature",
    "PKGLIB SAMPLE ERROR MESSAGE: Too many CD entries",
    "PKGLIB SAMPLE ERROR MESSAGE: Could not read ECD",
    "PKGLIB SAMPLE ERROR MESSAGE: Could not find ECD",
    "PKGLIB SAMPLE ERROR MESSAGE: Could not read Zip64 ECDL",
    "PKGLIB SAMPLE ERROR MESSAGE: Bad Zip64 ECDL signature",
    "PKGLIB SAMPLE ERROR MESSAGE: Could not read Zip64 ECD",
    "PKGLIB SAMPLE ERROR MESSAGE: Bad Zip64 ECD signature",
    "PKGLIB SAMPLE ERROR MESSAGE: Detected a Split Zip file",
    "PKGLIB SAMPLE ERROR MESSAGE: Package already open",
    "PKGLIB SAMPLE ERROR MESSAGE: Bad LFH size value",
    "PKGLIB SAMPLE ERROR MESSAGE: NOT Implemented",
    "PKGLIB SAMPLE ERROR MESSAGE: Not a Valid Package file",
    "PKGLIB SAMPLE ERROR MESSAGE: Package Entry not found",
    "PKGLIB SAMPLE ERROR MESSAGE: Client Error Bad Argument",
    "PKGLIB SAMPLE ERROR MESSAGE: Client Error Unsupported Operation",
    "PKGLIB SAMPLE ERROR MESSAGE: Package in Illegal State",
    "PKGLIB SAMPLE ERROR MESSAGE: Directory Already Exists",
    "PKGLIB SAMPLE ERROR MESSAGE: Package Open Write-Only",
    "PKGLIB SAMPLE ERROR MESSAGE: Write DEFLATE Operation FAILED",
    "PKGLIB SAMPLE ERROR MESSAGE: Package not in update",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Writing File",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Closing Package File",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Decompressing File",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Compressing File",
    "PKGLIB SAMPLE ERROR MESSAGE: Open mode is input only",
    "PKGLIB SAMPLE ERROR MESSAGE: Open mode is invalid",
    "PKGLIB SAMPLE ERROR MESSAGE: Update already in progress",
    "PKGLIB SAMPLE ERROR MESSAGE: Update requires write",
    "PKGLIB SAMPLE ERROR MESSAGE: Update not in progress",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Opening File",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Opening Temp File",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Reading File",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Seeking",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Telling",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Flushing",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Truncating",
    "PKGLIB SAMPLE ERROR MESSAGE: Conformance Violation",
    "PKGLIB SAMPLE ERROR MESSAGE: Invalid mimetype file",
    "PKGLIB SAMPLE ERROR MESSAGE: Missing mimetype file",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Creating Temp File",
    "PKGLIB SAMPLE ERROR MESSAGE: Error Deleting Temp File",
};
const char* const kUnknown = "PKGLIB SAMPLE ERROR MESSAGE: UNKNOWN Error Code";
} // namespace

const char* PackageErrorText(int code) {
    if (code < 0 || code >= static_cast<int>(sizeof(kMessages) / sizeof(kMessages[0]))) {
        return kUnknown;
    }
    return kMessages[code];
}

void ThrowSystemError() {
    throw PkgIOException(std::string(std::strerror(errno)));
}

void ThrowPkg(int code) {
    throw PkgException(code);
}

void ThrowPkgIO(int code) {
    throw PkgIOException(code);
}

} // namespace pkg

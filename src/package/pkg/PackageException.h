#pragma once

#include <exception>
#include <string>

namespace pkg {

enum PkgLib_Package_Error {
    PkgErrNone = 0,
    PkgErrOutOfMemory = 1,
    PkgErrCDHShortRead = 2,
    PkgErrCDHSignature = 3,
    PkgErrFileNameRead = 4,
    PkgErrExtraFieldRead = 5,
    PkgErrCommentRead = 6,
    PkgErrFileTooBig = 7,
    PkgErrLFHSignature = 8,
    PkgErrTooManyEntries = 9,
    PkgErrECDRead = 10,
    PkgErrECDNotFound = 11,
    PkgErrZip64LocatorRead = 12,
    PkgErrZip64LocatorSignature = 13,
    PkgErrZip64ECDRead = 14,
    PkgErrZip64ECDSignature = 15,
    PkgErrSplitZip = 16,
    PkgErrAlreadyOpen = 17,
    PkgErrLFHSize = 18,
    PkgErrNotImplemented = 19,
    PkgErrNotAPackage = 20,
    PkgErrEntryNotFound = 21,
    PkgErrBadArgument = 22,
    PkgErrUnsupported = 23,
    PkgErrIllegalState = 24,
    PkgErrDirectoryExists = 25,
    PkgErrWriteOnly = 26,
    PkgErrDeflateWrite = 27,
    PkgErrNotInUpdate = 28,
    PkgErrWriting = 29,
    PkgErrClosing = 30,
    PkgErrDecompressing = 31,
    PkgErrCompressing = 32,
    PkgErrInputOnly = 33,
    PkgErrInvalidMode = 34,
    PkgErrUpdateInProgress = 35,
    PkgErrUpdateRequiresWrite = 36,
    PkgErrUpdateNotInProgress = 37,
    PkgErrOpening = 38,
    PkgErrOpeningTemp = 39,
    PkgErrReading = 40,
    PkgErrSeeking = 41,
    PkgErrTelling = 42,
    PkgErrFlushing = 43,
    PkgErrTruncating = 44,
    PkgErrConformance = 45,
    PkgErrInvalidMimetype = 46,
    PkgErrMissingMimetype = 47,
    PkgErrCreatingTemp = 48,
    PkgErrDeletingTemp = 49,
    PkgErrUnknown = 50
};

// Every failure of the package library. The message of a coded exception is a static text;
// one made from a system error text keeps its own copy and carries code 50.
template <class StringT> class PackageException : public std::exception {
public:
    explicit PackageException(int code) : m_message(MessageForCode(code)), m_code(code) {}
    explicit PackageException(const StringT& text)
        : m_message(nullptr), m_text(text), m_code(PkgErrUnknown) {}

    const char* what() const noexcept override { return m_message ? m_message : m_text.c_str(); }
    int getErrorCode() const { return m_code; }

    static const char* MessageForCode(int code);

private:
    const char* m_message;
    StringT m_text;
    int m_code;
};

// Failures of file input and output.
template <class StringT> class PackageIOException : public PackageException<StringT> {
public:
    using PackageException<StringT>::PackageException;
};

const char* PackageErrorText(int code);

template <class StringT> const char* PackageException<StringT>::MessageForCode(int code) {
    return PackageErrorText(code);
}

using PkgException = PackageException<std::string>;
using PkgIOException = PackageIOException<std::string>;

// Throws the IO exception carrying the text of the current errno.
[[noreturn]] void ThrowSystemError();
[[noreturn]] void ThrowPkg(int code);
[[noreturn]] void ThrowPkgIO(int code);

} // namespace pkg

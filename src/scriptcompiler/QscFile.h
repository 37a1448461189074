#pragma once

#include "imported/coretypes/char16.h"

#include <cstdio>
#include <string>

// One open file by UTF-16 path, for the compiler's own reading and writing.
class QscFile {
public:
    QscFile() = default;
    QscFile(const QscFile&) = delete;
    QscFile& operator=(const QscFile&) = delete;
    ~QscFile() { Close(); }

    // Why a file could not be opened or read whole.
    enum Problem { kNone, kCannotOpen, kNotRegularFile, kTooLarge, kReadFailed };

    // Mode 0 reads a regular file (a folder, device or pipe is refused without waiting for
    // it); any other mode writes, creating a missing file and truncating it.
    bool Open(const unsigned short* path, int mode);
    // Why the last Open failed.
    Problem GetProblem() const { return m_problem; }
    // The size in bytes; 0 when closed.
    int GetLength() const;
    // Bytes read, fewer at the end of the file; -1 on an error or when closed.
    int Read(void* buffer, int count);
    int Write(const void* buffer, int count);
    // False when not open or when closing failed.
    bool Close();

    // The path in Unicode canonical composed form; empty for a null or empty path.
    static char16string ConvertFilePathToUseComposedChars(const unsigned short* path);

private:
    std::FILE* m_file = nullptr;
    Problem m_problem = kNone;
};

// The largest file the compiler reads whole: scripts, includes, message and class files.
constexpr size_t kQscMaxFileSize = 32 * 1024 * 1024;
// Words for a problem, to follow a file's name in a message.
const char* QscDescribeProblem(QscFile::Problem problem);

// The length of a byte-order mark at the start of the bytes, with its code: 7 UTF-8,
// 253 UTF-16 little-endian, 252 UTF-16 big-endian, -2 none.
int GetEncodingFromBOM(const char* bytes, size_t count, short& code);
// Bytes of a file as UTF-16 text: 0 system code page, 1 UTF-8, 2 UTF-16 big-endian, 3 UTF-16
// little-endian whatever the host's order; an odd last byte is dropped.
char16string QscConvertFileToWide(int encoding, const char* bytes, size_t count);
// The path as the file system takes it (UTF-8).
std::string QscNativePath(const unsigned short* path);
// Bytes as text; a byte-order mark overrides the encoding.
char16string QscDecodeText(const std::string& bytes, int encoding);
// The whole file as text; a byte-order mark overrides the encoding. Empty for a missing file.
char16string QscReadFile(const unsigned short* path, int encoding);
// The whole file's bytes; false when it cannot be opened or read, is not a regular file or is
// larger than kQscMaxFileSize, with the reason in `problem` when one is given.
bool QscReadFileBytes(const unsigned short* path, std::string& bytes, QscFile::Problem* problem = nullptr);

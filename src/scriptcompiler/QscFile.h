#pragma once

#include "imported/coretypes/char16.h"

#include <cstdio>

// One open file by UTF-16 path, for the compiler's own reading and writing.
class QscFile {
public:
    QscFile() = default;
    QscFile(const QscFile&) = delete;
    QscFile& operator=(const QscFile&) = delete;
    ~QscFile() { Close(); }

    // Mode 0 reads; any other mode writes, creating a missing file and truncating it.
    bool Open(const unsigned short* path, int mode);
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
};

// The length of a byte-order mark at the start of the bytes, with its code: 7 UTF-8,
// 253 UTF-16 little-endian, 252 UTF-16 big-endian, -2 none.
int GetEncodingFromBOM(const char* bytes, size_t count, short& code);
// Bytes of a file as UTF-16 text: 0 system code page, 1 UTF-8, 2 UTF-16 big-endian, 3 UTF-16
// little-endian whatever the host's order; an odd last byte is dropped.
char16string QscConvertFileToWide(int encoding, const char* bytes, size_t count);
// The whole file as text; a byte-order mark overrides the encoding. Empty for a missing file.
char16string QscReadFile(const unsigned short* path, int encoding);
// The whole file's bytes; false when it cannot be opened or read.
bool QscReadFileBytes(const unsigned short* path, std::string& bytes);

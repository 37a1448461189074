#pragma once

#include <cstdint>
#include <cstdio>

// One stream of bytes of the document, on disk or as an asset of the document package.
// FIXME: only disk files are opened so far, by a UTF-8 path; package assets come with the package library.
class COxlIoFile {
public:
    enum eOxlIoType { kDiskFile = 0, kPackageAsset = 1 };
    enum eOxlIoOpenFlags { kWrite = 0, kRead = 1 };

    explicit COxlIoFile(eOxlIoType type = kDiskFile);
    ~COxlIoFile();
    COxlIoFile(const COxlIoFile&) = delete;
    COxlIoFile& operator=(const COxlIoFile&) = delete;

    // Writing creates or empties the file. True when a handle is open.
    bool Open(const char* path, eOxlIoOpenFlags flag);
    void Close();
    // The bytes read; 0 when closed.
    uint32_t Read(void* buffer, uint32_t length);
    // True when the file is open and every byte was written.
    bool Write(void* data, uint32_t length);
    bool SetPos(uint32_t position);

    eOxlIoType fType;
    FILE* fFile;
    uint32_t fSize; // [bytes] known after an open for reading
};

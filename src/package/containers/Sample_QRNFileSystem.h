#pragma once

#include <ioapi.h>

// The package library's file-system callbacks: plain stdio over UTF-8 paths.
class Sample_QRNFileSystem {
public:
    static Sample_QRNFileSystem* getInstance();

    const zlib_filefunc64_def& FileFunctions() const { return m_functions; }

private:
    Sample_QRNFileSystem();

    zlib_filefunc64_def m_functions;
};

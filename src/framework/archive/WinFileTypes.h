#pragma once

#include "imported/coretypes/WinTypes.h"

#include <cstdint>

// The Windows-style file records of the framework's file layer. Times are Mac seconds, the
// attribute bits are this framework's own and errors are toolbox result codes.

using HANDLE = void*;
using HGLOBAL = void*;
using HINSTANCE = void*;
using HMODULE = void*;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(intptr_t(-1)))

// A UTC time: dwLowDateTime holds the low 32 bits of the seconds since 1904, dwHighDateTime the
// bits above them.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// The day of the week counts 1 = Sunday .. 7 = Saturday.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x01;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x04;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x08;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NOWRITE = 0x20; // the current user may not write the item
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh; // always 0
    DWORD nFileSizeLow;  // data and resource fork, low 32 bits
    DWORD dwReserved0;
    DWORD dwReserved1;
    unsigned short cFileName[1024];
    unsigned short cAlternateFileName[14];
    uint32_t fileType;
    uint32_t creator;
    uint16_t finderFlags;
};

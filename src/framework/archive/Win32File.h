#pragma once

#include "framework/application/AfxAppCache.h"

#include "framework/archive/WinFileTypes.h"
#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/core/MacErrors.h"

#include <cstdio>

// The Win32 file, directory, attribute and time functions the application code is written
// against, over the Mac-style file layer. They keep their Win32 names and argument orders, but
// the last error holds toolbox result codes (-43 file not found, -48 duplicate name, -120 folder
// not found, or what the file system said), attribute bits are this framework's own
// (FILE_ATTRIBUTE_*), and file times hold Mac seconds. Nothing here throws.

void SetLastError(DWORD dwErrCode);
DWORD GetLastError();

// Lists the items matching a pattern path ("/folder/*.txt") or the one item named; -1 when none.
HANDLE FindFirstFile(const unsigned short* lpFileName, WIN32_FIND_DATA* lpFindFileData);
BOOL FindNextFile(HANDLE hFindFile, WIN32_FIND_DATA* lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
// '?' one unit, '*' any run; other units equal after upper-casing; the whole name must match.
BOOL WildcardMatch(const unsigned short* pattern, const unsigned short* name);

// Each output that is given receives its part; the drive is the first component of a relative path.
void _tsplitpath(const unsigned short* path, unsigned short* drive, unsigned short* dir,
                 unsigned short* fname, unsigned short* ext);

// INVALID_FILE_ATTRIBUTES when the path does not resolve.
DWORD GetFileAttributes(const unsigned short* lpFileName);
BOOL SetFileAttributes(const unsigned short* lpFileName, DWORD dwFileAttributes);

BOOL DeleteFileW(const unsigned short* lpFileName);
BOOL RemoveDirectory(const unsigned short* lpPathName);
// False for an existing item; creates the missing ancestors.
BOOL CreateDirectory(const unsigned short* lpPathName, void* lpSecurityAttributes);
// An existing destination is replaced only once the copy is complete.
BOOL CopyFile(const unsigned short* lpExistingFileName, const unsigned short* lpNewFileName,
              BOOL bFailIfExists);
// Keeps a locked item locked at its new place.
BOOL MoveFile(const unsigned short* lpExistingFileName, const unsigned short* lpNewFileName);

// The temporary folder with a trailing '/'; copied only when it fits. The length without terminator.
DWORD GetTempPath(DWORD nBufferLength, unsigned short* lpBuffer);
DWORD GetFullPathName(const unsigned short* lpFileName, DWORD nBufferLength, unsigned short* lpBuffer,
                      unsigned short** lpFilePart);
// The application bundle's folder, at most nSize units; the number written.
DWORD GetModuleFileName(HMODULE hModule, unsigned short* lpFilename, DWORD nSize);
// Equal with A-Z compared without regard to case.
BOOL AfxComparePath(const unsigned short* lpszPath1, const unsigned short* lpszPath2);
// The POSIX path of a numbered folder as a length-prefixed string of at most 255 bytes in the
// system encoding; the File Manager's result.
OSErr PathNameFromDirID(short vRefNum, long dirID, unsigned char* fullPathName);
// The same path zero-terminated and cut to size - 1 bytes; false for a size below 1 or a failure.
BOOL SzPathNameFromDirID(short vRefNum, long dirID, char* fullPathName, int size);
// Creates a missing file (and its folders) for "a" and "w" modes, with the application's codes.
FILE* _wfopen(const unsigned short* path, const unsigned short* mode);

// -1, 0 or 1 on both words of the times.
long CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);
BOOL FileTimeToLocalFileTime(const FILETIME* lpFileTime, FILETIME* lpLocalFileTime);
BOOL FileTimeToSystemTime(const FILETIME* lpFileTime, SYSTEMTIME* lpSystemTime);
// The date of the system time in the current locale: short style for flags 1, full otherwise.
int GetDateFormat(DWORD locale, DWORD dwFlags, const SYSTEMTIME* lpDate, const unsigned short* lpFormat,
                  unsigned short* lpDateStr, int cchDate);
// The time of day without seconds in the current locale.
int GetTimeFormat(DWORD locale, DWORD dwFlags, const SYSTEMTIME* lpTime, const unsigned short* lpFormat,
                  unsigned short* lpTimeStr, int cchTime);

// A shared library (MSharedLibrary) loaded from a file or bundle folder path; null with the load
// error as last error (-43 when the path does not resolve).
HMODULE LoadLibraryW(const unsigned short* lpLibFileName);
void* GetProcAddress(HMODULE hModule, const char* lpProcName);
// Deletes the library object; always TRUE, and the last error becomes 0.
BOOL FreeLibrary(HMODULE hLibModule);

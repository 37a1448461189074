#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"
#include "platform/toolbox/files/Files.h"

#include <cstdint>

// Path styles of file-system text.
constexpr long kCFURLPOSIXPathStyle = 0;
constexpr long kCFURLHFSPathStyle = 1;
constexpr long kCFURLWindowsPathStyle = 2;

// An old-style file reference: a folder and a name in it (empty for the folder itself).
struct FSSpec {
    FSRef parent;
    HFSUniStr255 name;
};

// The part of a file object that knows the codes given to new files and the file data handle:
// a movable block holding the file's reference and its open fork.
class CFileImpl {
public:
    CFileImpl();
    virtual ~CFileImpl() = default;

    // The class-wide code when set, otherwise the application's.
    static OSType GetDefaultCreator();
    static OSType GetDefaultFileType();
    // The application object tells its codes here at start-up.
    static void SetApplicationCodes(OSType creator, OSType fileType);

    static void* AllocFileDataHandle(const FSRef* ref, short forkRefNum, bool flag);
    static void FreeFileDataHandle(void* hFile);
    static short GetForkRefNum(void* hFile);
    // The locked address is that of the file's reference.
    static FSRef* LockFileDataHandle(void* hFile);
    static void UnlockFileDataHandle(void* hFile);
    // Empty for the "no file" handle.
    static CString GetFileName(void* hFile);
    static CString GetFilePath(void* hFile, long pathStyle);

    // The reference's name, or the name of the folder it designates.
    static CString FSSpecToFilename(const FSSpec& fsSpec);
    static BOOL FileExists(const CString& path);
    // The path of a numbered folder in the given style; the File Manager's error, or -108 when
    // no path can be made.
    static OSErr PathNameFromDirID(short vRefNum, long dirID, CString& path, long pathStyle);

    static OSType sDefaultCreator;
    static OSType sDefaultFileType;

    OSType m_creator;
    OSType m_fileType;
};

// Gives the files made within its scope a chosen type and creator; on leaving, the file at the
// path (when one is given) receives the codes, and the previous defaults return.
class CFile_MacType {
public:
    CFile_MacType(CString path, OSType fileType, OSType creator);
    ~CFile_MacType();
    CFile_MacType(const CFile_MacType&) = delete;
    CFile_MacType& operator=(const CFile_MacType&) = delete;

private:
    CString m_path;
    OSType m_savedCreator;
    OSType m_savedFileType;
};

#pragma once

#include "framework/archive/CFileImpl.h"
#include "framework/objects/CObject.h"
#include "framework/objects/CTime.h"
#include "imported/coretypes/CString.h"

#include <cstdint>

class CFileException;

// The status of a file-system item; every field is zeroed before a fill.
struct CFileStatus {
    CTime m_ctime;    // creation, local; 0 when the file system keeps none
    CTime m_mtime;    // last content change, local
    CTime m_atime;    // last access, local; set only with a creation date
    uint32_t m_size;  // data length, low 32 bits
    BYTE m_attribute; // CFile::Attribute bits
    uint16_t m_finderFlags;
};

// The framework's byte stream over one file addressed by UTF-16 path text. Errors are thrown as
// file exceptions carrying the cause and the toolbox result code. Derived classes keep their
// data elsewhere (memory, standard-I/O streams); an archive drives them all through this base.
class CFile : public CFileImpl, public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeDefault = 0x0003, // the permission the file system grants by default
        shareCompat = 0x0000, // sharing requests are accepted and ignored
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        readOnly = 0x01,
        hidden = 0x02,
        directory = 0x10,
        noWrite = 0x40, // the current user may not write
    };
    // Seek origins of the whole file layer.
    enum SeekPosition { begin = 1, end = 2, current = 3 };
    // GetBufferPtr commands.
    enum BufferCommand { bufferRead = 0, bufferWrite = 1, bufferCommit = 2, bufferCheck = 3 };
    // The answer of bufferCheck for a file that lends its own memory to an archive.
    enum { bufferDirect = 1 };

    static void* const hFileNull;

    CFile();
    // Opens at once; throws the exception Open filled in when it fails.
    CFile(const unsigned short* lpszFileName, UINT nOpenFlags);
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Seeks to the end and back through the virtual Seek.
    virtual unsigned long GetLength() const;
    // The number of bytes read: fewer than asked only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Never throws: failures land in *pError (cause, toolbox error, path) when one is given.
    virtual BOOL Open(const unsigned short* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Releases the file, then throws a close error.
    virtual void Close();
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual CString GetFileName() const;
    // The POSIX path, empty when no file is open.
    virtual CString GetFilePath() const;
    virtual unsigned long GetPosition() const;
    // Origins 1 start, 2 end, 3 current; the new position.
    virtual long Seek(long lOff, UINT nFrom);
    virtual void SetLength(unsigned long dwNewLen);
    // Releases the file ignoring errors; never throws.
    virtual void Abort();
    virtual void Flush();
    // Direct buffers, for files that keep their data in memory: bufferCheck answers bufferDirect
    // when supported; bufferRead and bufferWrite lend up to nCount bytes at the position and
    // answer their number; bufferCommit advances over nCount bytes written into a lent buffer.
    // A disk file lends nothing and answers 0.
    virtual UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr,
                              void** ppBufMax = nullptr);

    // The open file's status; a closed file gives a cleared status and TRUE.
    BOOL GetStatus(CFileStatus& rStatus) const;

    // ---- the path layer: never throws ----

    // Resolves path text in a style (-1: POSIX, then HFS, then Windows). Paths up to 255 units
    // resolve directly; longer ones through their parent folder and last component.
    static BOOL MakeFSRef(const unsigned short* path, FSRef* ref, long pathStyle = -1);
    static BOOL MakeFSRef(const unsigned short* path, size_t length, FSRef* ref, long pathStyle);
    // The POSIX text of path text in a style; false when the text cannot name a file.
    static BOOL PathTextToPosix(const unsigned short* path, size_t length, long pathStyle, std::string* out);
    // The text of a reference in a style; empty on failure.
    static CString GetFilePath(const FSRef& ref, long pathStyle = kCFURLPOSIXPathStyle);
    static CString GetFileName(const FSRef& ref);
    // Creates the folder and its missing ancestors; true when it exists afterwards. A toolbox
    // error is stored as the last error.
    static BOOL CreateDirectory(const unsigned short* path, FSRef* ref);
    // Creates the folders above the path and yields the parent's reference.
    static BOOL CreateParentDirectory(const unsigned short* path, FSRef* parentRef);
    static BOOL GetStatus(const unsigned short* lpszFileName, CFileStatus& rStatus);
    static BOOL GetStatus(const FSRef& ref, CFileStatus& rStatus);
    static BOOL HaveWritePermission(const FSPermissionInfo* permissions);
    static void GetIDs(uint32_t* uid, uint32_t* gid);
    // The path in precomposed Unicode form; empty when it cannot be converted.
    static CString ConvertFilePathToUseComposedChars(const unsigned short* path);
    // The path in canonical decomposed form; false when it cannot be converted.
    static BOOL ConvertToCanonicalForHFSPlus(const unsigned short* path, size_t length, CString* out);
    // Splits at the last '/': the folder keeps the slash; each given output needs room for the path.
    static void GetParentDirectory(const unsigned short* path, unsigned short* folder, unsigned short* name);
    // 0 with the item's reference, -43 when only the item is missing, other errors otherwise.
    static OSErr MakeFSSpec(const unsigned short* path, FSSpec* fsSpec);
    // An alias record of the file, owned by the caller; null when the path does not resolve.
    static AliasHandle CreateAlias(const unsigned short* path, long pathStyle = -1);
    static CString GetFilePath(const FSSpec* fsSpec);

    // ---- item operations: throw file exceptions ----

    // FALSE when the path does not resolve.
    static BOOL SetStatus(const unsigned short* lpszFileName, const CFileStatus& status);
    static void SetStatus(const FSRef& ref, const CFileStatus& status);
    static void Remove(const unsigned short* lpszFileName);
    static void Rename(const unsigned short* lpszOldName, const unsigned short* lpszNewName);
    // 0 when the item is not locked, otherwise the lock error.
    static OSErr FileLocked(const FSRef& ref);
    static OSErr LockFile(const FSRef& ref);
    static OSErr UnlockFile(const FSRef& ref);

    void* m_hFile; // the file data handle; hFileNull when no file is open
    BOOL m_bCloseOnDelete;
};

#pragma once

#include "imported/coretypes/CString.h"
#include "imported/coretypes/WinTypes.h"

#include <cstdint>
#include <memory>

class CFile;
class CDocument;
class CObject;
struct CRuntimeClass;
struct CArchiveMaps;
struct CArchiveMapsDeleter {
    void operator()(CArchiveMaps* pMaps) const;
};

// The buffered binary stream persistent objects write themselves to and read themselves from.
// Values are little-endian and unaligned; an archive either stores or loads, over one file it
// does not own. Running out of data throws CArchiveException::endOfFile.
class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // A buffer below 128 bytes is raised to 128 and the caller's buffer is then ignored.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Flushes unless the mode says otherwise; a failure of that flush is swallowed.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    // Flushes, then detaches from the file.
    void Close();
    // Detaches without flushing.
    void Abort();
    // Storing: writes the buffered bytes. Loading: gives the unread buffered bytes back to the file.
    void Flush();

    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    CFile* GetFile() const { return m_pFile; }

    // The bytes delivered; fewer than asked only at the end of the data.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Below 0xFFFF one 16-bit word, otherwise 0xFFFF and the 32-bit value.
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    CArchive& operator<<(unsigned char b);
    CArchive& operator<<(signed char b);
    CArchive& operator<<(char ch);
    CArchive& operator<<(unsigned short w);
    CArchive& operator<<(short w);
    CArchive& operator<<(unsigned int u);
    CArchive& operator<<(int i);
    // 4 bytes: the low 32 bits, as long is 32-bit in stored documents.
    CArchive& operator<<(unsigned long dw);
    CArchive& operator<<(long l);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);

    CArchive& operator>>(unsigned char& b);
    CArchive& operator>>(signed char& b);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(unsigned short& w);
    CArchive& operator>>(short& w);
    CArchive& operator>>(unsigned int& u);
    CArchive& operator>>(int& i);
    // 4 bytes, zero- or sign-extended.
    CArchive& operator>>(unsigned long& dw);
    CArchive& operator>>(long& l);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);

    // Object graphs: an object is written once, preceded by its class record the first time the
    // class occurs; later occurrences of either are back-references by index.
    void WriteObject(const CObject* pOb);
    // A new object of the stored class (which must be pClassRefRequested or derived from it, when
    // given), or the object already read for a back-reference.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // The class read, or null when the tag was an object reference (then stored in *pObTag).
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    // Gives the object the next index without writing or reading anything.
    void MapObject(const CObject* pOb);
    // Throws once the indices are used up.
    void CheckCount();

    // Reads from the file until at least nBytesNeeded more bytes are buffered; throws endOfFile
    // when the file ends first.
    void FillBuffer(UINT nBytesNeeded);
    // Throws endOfFile when more than a buffer's worth is asked for and fewer than nBytes remain
    // (buffered bytes and the rest of the file): lengths read from the data are checked with it
    // before anything is allocated for them.
    void CheckAvailable(uint64_t nBytes) const;

    UINT m_nObjectSchema;   // while a loaded object's Serialize runs, the schema stored for its class
    CString m_strFileName;  // for exception messages
    CDocument* m_pDocument; // set and read by callers

protected:
    template <size_t N> void PutBytes(const void* bytes);
    template <size_t N> void GetBytes(void* bytes);
    void RequireStoring() const;
    void RequireLoading() const;
    void FreeOwnBuffer();
    UINT TakeBuffered(uint8_t* out, UINT nMax);

    UINT m_nMode;
    BOOL m_bUserBuf;      // the buffer belongs to the caller or the file
    BOOL m_bDirectBuffer; // the file lends its memory as buffer
    int m_nBufSize;
    CFile* m_pFile;
    uint8_t* m_lpBufCur;
    uint8_t* m_lpBufMax;
    uint8_t* m_lpBufStart;

    UINT m_nMapCount = 0; // the next index for a class or object; 1 once the maps exist
    std::unique_ptr<CArchiveMaps, CArchiveMapsDeleter> m_pMaps;
};

// Strings are always written in the 16-bit form: 0xFF, the marker 0xFFFE, the length in units,
// the units. Both that form and the older 8-bit one are read.
CArchive& operator<<(CArchive& ar, const CString& string);
CArchive& operator>>(CArchive& ar, CString& string);
// A string's length prefix; nCharSize becomes 2 after the Unicode marker, 1 without it.
UINT _AfxReadStringLength(CArchive& ar, int& nCharSize);

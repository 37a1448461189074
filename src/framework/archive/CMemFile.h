#pragma once

#include "framework/archive/CFile.h"

#include <cstdint>

// A file whose data is a growable memory buffer. The buffer grows by whole growth steps; a step
// of 0 means a fixed buffer. Derived classes may keep the memory elsewhere by overriding the
// allocation operations.
class CMemFile : public CFile {
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    // Uses the caller's buffer, which is never freed here; with a growth step of 0 it holds nBufferSize
    // bytes of data, otherwise it starts empty.
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer over: this file forgets it without freeing it.
    BYTE* Detach();

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // A negative result throws bad seek; an unknown origin answers -1 and changes nothing.
    long Seek(long lOff, UINT nFrom) override;
    unsigned long GetPosition() const override { return m_nPosition; }
    void SetLength(unsigned long dwNewLen) override;
    void Close() override;
    void Abort() override;
    void Flush() override;
    CString GetFilePath() const override { return CString(); }
    UINT GetBufferPtr(UINT nCommand, UINT nCount = 0, void** ppBufStart = nullptr,
                      void** ppBufMax = nullptr) override;

    UINT GetBufferSize() const { return m_nBufferSize; }
    UINT GetGrowBytes() const { return m_nGrowBytes; }

protected:
    virtual BYTE* Alloc(unsigned long nBytes);
    virtual BYTE* Realloc(BYTE* lpMem, unsigned long nBytes);
    virtual BYTE* Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, UINT nBytes);
    virtual void Free(BYTE* lpMem);
    // Grows the buffer to at least the length, by whole growth steps; the file size is unchanged.
    virtual void GrowFile(unsigned long dwNewLen);

    UINT m_nGrowBytes;
    UINT m_nPosition;
    UINT m_nBufferSize;
    UINT m_nFileSize;
    BYTE* m_lpBuffer;
    BOOL m_bAutoDelete;
};

// A memory file with 8 KiB growth steps whose buffer is a relocatable handle, allocated with the
// memory reserve's failure brackets so that a large file fails instead of eating the reserve.
class CSMemFile : public CMemFile {
    DECLARE_DYNAMIC(CSMemFile)
public:
    CSMemFile();
    ~CSMemFile() override;

protected:
    BYTE* Alloc(unsigned long nBytes) override;
    BYTE* Realloc(BYTE* lpMem, unsigned long nBytes) override;
    void Free(BYTE* lpMem) override;

    char** m_hMem; // the handle behind the buffer, or null
};

#pragma once

#include "framework/archive/CFile.h"
#include "framework/archive/OleInterfaces.h"

#include <string>

class CFileException;

// A CFile over one stream of a compound file. Storage failures are thrown as file exceptions.
class COleStreamFile : public CFile {
public:
    // Takes over the caller's reference to the stream.
    explicit COleStreamFile(IStream* stream = nullptr);
    ~COleStreamFile() override;

    // The name is converted to the system encoding; false (and the exception filled when given)
    // on a failure result.
    BOOL CreateStream(IStorage* storage, const unsigned short* name, DWORD mode,
                      CFileException* error = nullptr);
    BOOL OpenStream(IStorage* storage, const unsigned short* name, DWORD mode,
                    CFileException* error = nullptr);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    long Seek(long lOff, UINT nFrom) override;
    unsigned long GetPosition() const override;
    unsigned long GetLength() const override;
    void SetLength(unsigned long dwNewLen) override;
    void Flush() override;
    // Commits, then releases the stream; a failed commit is thrown and keeps the stream.
    void Close() override;
    // Reverts and releases the stream; never throws.
    void Abort() override;

    virtual COleStreamFile* Duplicate() const;
    virtual void LockRange(unsigned long offset, unsigned long count);
    virtual void UnlockRange(unsigned long offset, unsigned long count);

    IStream* m_lpStream;
};

// Sets the cause and OS error of a storage result code.
void _AfxFillOleFileException(CFileException* error, HRESULT code);
// Throws a failure result as a file exception; nothing for success.
void _AfxThrowOleFileException(HRESULT code);
// Releases and clears the interface pointer; the Release result, 0 when it held none.
uint32_t _AfxRelease(IUnknown** object);
// The system-encoding form of a UTF-16 element name.
std::string ConvertTextToOLEString(const unsigned short* text);

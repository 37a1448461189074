#pragma once

#include "framework/archive/CFile.h"

#include <cstdio>

// A text or binary file over a C stream. Text goes byte for byte: each byte read becomes one
// UTF-16 unit, and only the low byte of each unit is written.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    // Opens at once; throws the exception Open filled in when it fails.
    CStdioFile(const unsigned short* lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(const unsigned short* lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    void Close() override;
    void Abort() override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // Origins 2 end, 3 current, anything else the start.
    long Seek(long lOff, UINT nFrom) override;
    unsigned long GetPosition() const override;
    void Flush() override;

    virtual void WriteString(const unsigned short* lpsz);
    // One line of at most nMax - 1 units, its line end kept as one LF; null at the end of the file.
    virtual unsigned short* ReadString(unsigned short* lpsz, UINT nMax);
    // A whole line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& rString);

    // The stdio mode for open flags ("r", "w+", "ab", ...).
    static const char* ModeForFlags(UINT nOpenFlags, char* mode);

    FILE* m_pStream;
};

#include "framework/archive/CStdioFile.h"

#include "framework/archive/Win32File.h"
#include "framework/exceptions/CFileException.h"
#include "imported/coretypes/char16.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile() : m_pStream(nullptr) {}

CStdioFile::CStdioFile(const unsigned short* lpszFileName, UINT nOpenFlags) : CStdioFile() {
    CFileException* e = new CFileException;
    if (!Open(lpszFileName, nOpenFlags, e))
        throw e;
    delete e;
}

CStdioFile::~CStdioFile() {
    if (m_pStream != nullptr && m_bCloseOnDelete) {
        std::fclose(m_pStream);
        m_pStream = nullptr;
    }
}

const char* CStdioFile::ModeForFlags(UINT nOpenFlags, char* mode) {
    const UINT access = nOpenFlags & 3;
    const char* base = nullptr;
    if ((nOpenFlags & modeCreate) == 0)
        base = access == modeWrite ? "a" : access == modeReadWrite ? "r+" : "r";
    else if ((nOpenFlags & modeNoTruncate) == 0)
        base = access == modeWrite ? "w" : "w+";
    else
        base = access == modeWrite ? "a" : "a+";
    std::strcpy(mode, base);
    if (nOpenFlags & typeBinary)
        std::strcat(mode, "b");
    return mode;
}

BOOL CStdioFile::Open(const unsigned short* lpszFileName, UINT nOpenFlags, CFileException* pError) {
    char mode[4];
    ModeForFlags(nOpenFlags, mode);
    unsigned short wideMode[4] = {};
    for (size_t i = 0; mode[i] != 0; ++i)
        wideMode[i] = static_cast<unsigned short>(mode[i]);
    m_pStream = lpszFileName != nullptr ? _wfopen(lpszFileName, wideMode) : nullptr;
    if (m_pStream == nullptr) {
        if (pError != nullptr) {
            pError->m_lOsError = -1;
            pError->m_cause = CFileException::generic;
            pError->m_strFileName = lpszFileName != nullptr ? CString(lpszFileName) : CString();
        }
        CFile::Abort();
        return FALSE;
    }
    Seek(0, begin);
    return TRUE;
}

void CStdioFile::Close() {
    const int result = m_pStream != nullptr ? std::fclose(m_pStream) : 0;
    m_hFile = hFileNull;
    m_pStream = nullptr;
    if (result != 0)
        AfxThrowFileException(CFileException::diskFull);
}

void CStdioFile::Abort() {
    if (m_pStream != nullptr)
        std::fclose(m_pStream);
    m_hFile = hFileNull;
    m_pStream = nullptr;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return 0;
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    const size_t nRead = std::fread(lpBuf, 1, nCount, m_pStream);
    if (nRead == 0 && !std::feof(m_pStream))
        AfxThrowFileException(CFileException::generic);
    if (std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        AfxThrowFileException(CFileException::generic);
    }
    return UINT(nRead);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        AfxThrowFileException(CFileException::generic);
}

void CStdioFile::WriteString(const unsigned short* lpsz) {
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    for (; lpsz != nullptr && *lpsz != 0; ++lpsz)
        if (std::putc(static_cast<unsigned char>(*lpsz & 0xFF), m_pStream) == EOF)
            AfxThrowFileException(CFileException::diskFull);
}

unsigned short* CStdioFile::ReadString(unsigned short* lpsz, UINT nMax) {
    if (nMax == 0 || lpsz == nullptr)
        return nullptr;
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    UINT n = 0;
    while (n + 1 < nMax) {
        int c = std::getc(m_pStream);
        if (c == EOF)
            break;
        if (c == '\r') {
            const int next = std::getc(m_pStream);
            if (next != '\n' && next != EOF)
                std::ungetc(next, m_pStream);
            c = '\n';
        }
        lpsz[n++] = static_cast<unsigned short>(c);
        if (c == '\n')
            break;
    }
    lpsz[n] = 0;
    if (std::ferror(m_pStream)) {
        std::clearerr(m_pStream);
        AfxThrowFileException(CFileException::generic);
    }
    return n == 0 && nMax > 1 ? nullptr : lpsz;
}

BOOL CStdioFile::ReadString(CString& rString) {
    rString.Empty();
    constexpr UINT nChunk = 128;
    unsigned short buffer[nChunk + 1];
    bool any = false;
    for (;;) {
        if (ReadString(buffer, nChunk + 1) == nullptr)
            break;
        any = true;
        const size_t length = char16_wcslen(buffer);
        rString += buffer;
        if (length < nChunk || buffer[length - 1] == '\n')
            break;
    }
    if (!rString.IsEmpty() && rString[rString.GetLength() - 1] == '\n')
        rString.Delete(rString.GetLength() - 1);
    return any;
}

long CStdioFile::Seek(long lOff, UINT nFrom) {
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    const int whence = nFrom == end ? SEEK_END : nFrom == current ? SEEK_CUR : SEEK_SET;
    if (std::fseek(m_pStream, int32_t(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek);
    return std::ftell(m_pStream);
}

unsigned long CStdioFile::GetPosition() const {
    if (m_pStream == nullptr)
        AfxThrowFileException(CFileException::invalidFile);
    const long position = std::ftell(m_pStream);
    if (position < 0)
        AfxThrowFileException(CFileException::invalidFile);
    return (unsigned long)position;
}

void CStdioFile::Flush() {
    if (m_pStream != nullptr && std::fflush(m_pStream) != 0)
        AfxThrowFileException(CFileException::diskFull);
}

#include "framework/archive/CMemFile.h"

#include "framework/exceptions/CFileException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/objects/MemoryReserve.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFile, CFile)
IMPLEMENT_DYNAMIC(CSMemFile, CMemFile)

CMemFile::CMemFile(UINT nGrowBytes)
    : m_nGrowBytes(nGrowBytes), m_nPosition(0), m_nBufferSize(0), m_nFileSize(0), m_lpBuffer(nullptr),
      m_bAutoDelete(TRUE) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : CMemFile(nGrowBytes) {
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() {
    if (m_lpBuffer != nullptr) {
        m_nGrowBytes = m_nPosition = m_nBufferSize = m_nFileSize = 0;
        // Derived classes have released their own memory before this runs.
        if (m_bAutoDelete)
            CMemFile::Free(m_lpBuffer);
        m_lpBuffer = nullptr;
    }
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) {
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_nBufferSize = nBufferSize;
    m_nFileSize = nGrowBytes == 0 ? nBufferSize : 0;
    m_lpBuffer = lpBuffer;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nFileSize = m_nBufferSize = m_nPosition = 0;
    return lpBuffer;
}

BYTE* CMemFile::Alloc(unsigned long nBytes) {
    return static_cast<BYTE*>(std::malloc(nBytes));
}

BYTE* CMemFile::Realloc(BYTE* lpMem, unsigned long nBytes) {
    return static_cast<BYTE*>(std::realloc(lpMem, nBytes));
}

BYTE* CMemFile::Memcpy(BYTE* lpMemTarget, const BYTE* lpMemSource, UINT nBytes) {
    return static_cast<BYTE*>(std::memcpy(lpMemTarget, lpMemSource, nBytes));
}

void CMemFile::Free(BYTE* lpMem) {
    std::free(lpMem);
}

void CMemFile::GrowFile(unsigned long dwNewLen) {
    if (dwNewLen <= m_nBufferSize)
        return;
    // Positions and sizes are 32-bit: a buffer beyond that cannot be addressed.
    if (m_nGrowBytes == 0 || dwNewLen > UINT32_MAX)
        AfxThrowMemoryException();
    uint64_t nNewBufSize = m_nBufferSize;
    do {
        nNewBufSize += m_nGrowBytes;
    } while (nNewBufSize < dwNewLen);
    if (nNewBufSize > UINT32_MAX)
        nNewBufSize = dwNewLen;
    BYTE* lpNew = m_lpBuffer == nullptr ? Alloc(nNewBufSize) : Realloc(m_lpBuffer, nNewBufSize);
    if (lpNew == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = lpNew;
    m_nBufferSize = UINT(nNewBufSize);
}

UINT CMemFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0 || m_nPosition >= m_nFileSize)
        return 0;
    const UINT nRead = std::min(nCount, m_nFileSize - m_nPosition);
    Memcpy(static_cast<BYTE*>(lpBuf), m_lpBuffer + m_nPosition, nRead);
    m_nPosition += nRead;
    return nRead;
}

void CMemFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0)
        return;
    const uint64_t nEnd = uint64_t(m_nPosition) + nCount;
    if (nEnd > m_nBufferSize)
        GrowFile(nEnd);
    Memcpy(m_lpBuffer + m_nPosition, static_cast<const BYTE*>(lpBuf), nCount);
    m_nPosition = UINT(nEnd);
    if (m_nPosition > m_nFileSize)
        m_nFileSize = m_nPosition;
}

long CMemFile::Seek(long lOff, UINT nFrom) {
    int64_t lNewPos = 0;
    switch (nFrom) {
    case begin:
        lNewPos = lOff;
        break;
    case current:
        lNewPos = int64_t(m_nPosition) + lOff;
        break;
    case end:
        lNewPos = int64_t(m_nFileSize) + lOff;
        break;
    default:
        return -1;
    }
    if (lNewPos < 0 || lNewPos > int64_t(UINT32_MAX))
        AfxThrowFileException(CFileException::badSeek);
    m_nPosition = UINT(lNewPos);
    return long(lNewPos);
}

void CMemFile::SetLength(unsigned long dwNewLen) {
    if (dwNewLen > UINT32_MAX)
        AfxThrowMemoryException();
    if (dwNewLen > m_nBufferSize)
        GrowFile(dwNewLen);
    if (dwNewLen < m_nPosition)
        m_nPosition = UINT(dwNewLen);
    m_nFileSize = UINT(dwNewLen);
}

void CMemFile::Close() {
    m_nGrowBytes = m_nPosition = m_nBufferSize = m_nFileSize = 0;
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        Free(m_lpBuffer);
    m_lpBuffer = nullptr;
}

void CMemFile::Abort() {
    Close();
}

void CMemFile::Flush() {}

UINT CMemFile::GetBufferPtr(UINT nCommand, UINT nCount, void** ppBufStart, void** ppBufMax) {
    switch (nCommand) {
    case bufferCheck:
        return bufferDirect;
    case bufferCommit: {
        const uint64_t nEnd = std::min<uint64_t>(uint64_t(m_nPosition) + nCount, m_nBufferSize);
        m_nPosition = UINT(nEnd);
        if (m_nPosition > m_nFileSize)
            m_nFileSize = m_nPosition;
        return 0;
    }
    case bufferWrite: {
        const uint64_t nEnd = uint64_t(m_nPosition) + nCount;
        if (nEnd > m_nBufferSize)
            GrowFile(nEnd);
        *ppBufStart = m_lpBuffer + m_nPosition;
        *ppBufMax = m_lpBuffer + std::min<uint64_t>(nEnd, m_nBufferSize);
        return UINT(static_cast<BYTE*>(*ppBufMax) - static_cast<BYTE*>(*ppBufStart));
    }
    case bufferRead: {
        // Past the end (after a seek beyond the data) the range is empty and the position stays.
        if (m_nPosition >= m_nFileSize) {
            *ppBufStart = *ppBufMax = m_lpBuffer + m_nFileSize;
            return 0;
        }
        const uint64_t nWanted =
            nCount == UINT32_MAX ? uint64_t(m_nBufferSize) - m_nPosition : uint64_t(nCount);
        const uint64_t nEnd = std::min<uint64_t>(uint64_t(m_nPosition) + nWanted, m_nFileSize);
        *ppBufStart = m_lpBuffer + m_nPosition;
        *ppBufMax = m_lpBuffer + nEnd;
        const UINT nAvailable = UINT(nEnd - m_nPosition);
        m_nPosition = UINT(nEnd);
        return nAvailable;
    }
    default:
        return 0;
    }
}

CSMemFile::CSMemFile() : CMemFile(8192), m_hMem(nullptr) {}

CSMemFile::~CSMemFile() {
    // The handle must go back through this class's Free, not the base's.
    if (m_lpBuffer != nullptr)
        Close();
}

BYTE* CSMemFile::Alloc(unsigned long nBytes) {
    PreMemAllowFail();
    Handle h = NewHandle(Size(nBytes));
    PostMemAllowFail(h == nullptr);
    HLock(h);
    m_hMem = h;
    return reinterpret_cast<BYTE*>(*h);
}

BYTE* CSMemFile::Realloc(BYTE*, unsigned long nBytes) {
    if (m_hMem == nullptr)
        return nullptr;
    HUnlock(m_hMem);
    PreMemAllowFail();
    SetHandleSize(m_hMem, Size(nBytes));
    const bool failed = MemError() != noErr;
    HLock(m_hMem);
    PostMemAllowFail(failed);
    return reinterpret_cast<BYTE*>(*m_hMem);
}

void CSMemFile::Free(BYTE*) {
    if (m_hMem != nullptr) {
        HUnlock(m_hMem);
        DisposeHandle(m_hMem);
        m_hMem = nullptr;
    }
}

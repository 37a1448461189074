#include "framework/archive/CSharedFile.h"

#include "framework/application/AfxGlobals.h"

IMPLEMENT_DYNAMIC(CSharedFile, CMemFile)

CSharedFile::CSharedFile(UINT nAllocFlags, UINT nGrowBytes)
    : CMemFile(nGrowBytes), m_nAllocFlags(nAllocFlags), m_hGlobalMemory(nullptr), m_bAllowGrow(TRUE) {}

CSharedFile::~CSharedFile() {
    // The block must go back through this class's Free, not the base's.
    if (m_lpBuffer != nullptr)
        Close();
}

void CSharedFile::SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow) {
    if (m_lpBuffer != nullptr || m_hGlobalMemory != nullptr) {
        const UINT nGrowBytes = m_nGrowBytes;
        Close();
        m_nGrowBytes = nGrowBytes;
    }
    m_hGlobalMemory = hGlobalMemory;
    m_lpBuffer = static_cast<BYTE*>(GlobalLock(hGlobalMemory));
    m_nBufferSize = m_nFileSize = UINT(GlobalSize(hGlobalMemory));
    m_nPosition = 0;
    m_bAutoDelete = TRUE;
    m_bAllowGrow = bAllowGrow;
}

HGLOBAL CSharedFile::Detach() {
    if (m_hGlobalMemory == nullptr)
        return nullptr;
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL hMem = GlobalReAlloc(m_hGlobalMemory, m_nFileSize, GMEM_MOVEABLE);
    if (hMem == nullptr) {
        // Keep the block rather than lose it: the file stays usable and frees it later.
        GlobalLock(m_hGlobalMemory);
        return nullptr;
    }
    m_hGlobalMemory = nullptr;
    m_lpBuffer = nullptr;
    m_nBufferSize = 0;
    return hMem;
}

BYTE* CSharedFile::Alloc(unsigned long nBytes) {
    HGLOBAL hMem = GlobalAlloc(m_nAllocFlags, nBytes);
    if (hMem == nullptr)
        return nullptr;
    m_hGlobalMemory = hMem;
    return static_cast<BYTE*>(GlobalLock(hMem));
}

BYTE* CSharedFile::Realloc(BYTE*, unsigned long nBytes) {
    if (!m_bAllowGrow || m_hGlobalMemory == nullptr)
        return nullptr;
    GlobalUnlock(m_hGlobalMemory);
    HGLOBAL hNew = GlobalReAlloc(m_hGlobalMemory, nBytes, m_nAllocFlags);
    if (hNew == nullptr) {
        // The old block and its data stay in use.
        GlobalLock(m_hGlobalMemory);
        return nullptr;
    }
    m_hGlobalMemory = hNew;
    return static_cast<BYTE*>(GlobalLock(hNew));
}

void CSharedFile::Free(BYTE*) {
    if (m_hGlobalMemory != nullptr) {
        GlobalUnlock(m_hGlobalMemory);
        GlobalFree(m_hGlobalMemory);
        m_hGlobalMemory = nullptr;
    }
}

#pragma once

#include "framework/application/AfxGlobals.h"
#include "framework/archive/CMemFile.h"

// A memory file whose memory is one movable global block, so that the block can be handed to the
// clipboard or to another owner. The block stays locked while the file uses it.
class CSharedFile : public CMemFile {
    DECLARE_DYNAMIC(CSharedFile)
public:
    // Callers use the flags GMEM_MOVEABLE | 0x2000, optionally with GMEM_ZEROINIT, and 4 KiB steps.
    explicit CSharedFile(UINT nAllocFlags = GMEM_MOVEABLE | 0x2000, UINT nGrowBytes = 4096);
    ~CSharedFile() override;

    // Adopts the block: its whole size is the file's data. Without bAllowGrow, writing past the
    // block throws the memory exception. A block held before is released first.
    void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);
    // Gives the block up, cut to the file length; position and length stay. Null, with the block
    // still held, when it cannot be cut.
    HGLOBAL Detach();

protected:
    BYTE* Alloc(unsigned long nBytes) override;
    BYTE* Realloc(BYTE* lpMem, unsigned long nBytes) override;
    void Free(BYTE* lpMem) override;

    UINT m_nAllocFlags;
    HGLOBAL m_hGlobalMemory; // null when none
    BOOL m_bAllowGrow;
};

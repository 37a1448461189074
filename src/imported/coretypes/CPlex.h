#pragma once

#include "imported/coretypes/WinTypes.h"

// A block of elements in a chain of blocks: the collections allocate their nodes in these and
// free the whole chain at once.
struct CPlex {
    CPlex* pNext;

    void* data() { return this + 1; }

    // A new block for count elements of elementSize bytes, linked in front of the chain; null when
    // memory is exhausted or the size does not fit.
    static CPlex* Create(CPlex*& head, UINT count, UINT elementSize);
    // Frees this block and every block after it.
    void FreeDataChain();
};

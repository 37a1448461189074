#pragma once

// Thin wrappers of the C heap for variable-size blocks, used beside ChunkAlloc by code that keeps
// its records in plain arrays. Results are 0 for success and -1 when the heap fails.

// Size 0 answers 0 with a null block.
int SAlloc(unsigned long size, void** out);
// Frees a non-null block; always 0.
int SFree(void* block);
// Reallocates *block to size keeping its contents (a null block is allocated); size 0 frees it and
// nulls it. On failure *block is left as it was.
int SResize(unsigned long size, void** block);

// The same for typed pointers: SResize(bytes, &records).
template <typename T>
int SResize(unsigned long size, T** block) {
    void* raw = *block;
    const int status = SResize(size, &raw);
    *block = static_cast<T*>(raw);
    return status;
}

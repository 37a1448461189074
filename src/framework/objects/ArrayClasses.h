#pragma once

#include "framework/objects/CArray.h"
#include "imported/coretypes/CString.h"

// The arrays of one element kind each. New elements are zero, null or the empty string;
// arrays of pointers destroy nothing they point to.

class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
};

class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    using CArray::Add;
    using CArray::InsertAt;
    using CArray::SetAtGrow;

    void SetAtGrow(int nIndex, const unsigned short* newElement) {
        CArray::SetAtGrow(nIndex, CString(newElement));
    }
    int Add(const unsigned short* newElement) { return CArray::Add(CString(newElement)); }
    void InsertAt(int nIndex, const unsigned short* newElement, int nCount = 1) {
        CArray::InsertAt(nIndex, CString(newElement), nCount);
    }
};

// A pointer array that hands its elements out as one pointer type.
template <class BASE_CLASS, class TYPE> class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(int nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    void SetAt(int nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(int nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    int Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    void InsertAt(int nIndex, TYPE newElement, int nCount = 1) {
        BASE_CLASS::InsertAt(nIndex, newElement, nCount);
    }
    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
};

#pragma once

#include "framework/objects/CList.h"
#include "imported/coretypes/CString.h"

class CArchive;

// The lists of one element kind each; object and string lists store themselves as the count
// followed by their elements from head to tail.

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int nBlockSize = 10) : CList(nBlockSize) {}
    // Loading appends to the elements already held.
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int nBlockSize = 10) : CList(nBlockSize) {}
};

class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int nBlockSize = 10) : CList(nBlockSize) {}

    using CList::AddHead;
    using CList::AddTail;
    using CList::Find;
    POSITION AddHead(const unsigned short* newElement) { return CList::AddHead(CString(newElement)); }
    POSITION AddTail(const unsigned short* newElement) { return CList::AddTail(CString(newElement)); }
    // Compares the texts unit for unit.
    POSITION Find(const unsigned short* searchValue, POSITION startAfter = nullptr) const {
        return CList::Find(CString(searchValue), startAfter);
    }

    void Serialize(CArchive& ar) override;
};

// An object list that hands its elements out as one pointer type.
template <class BASE_CLASS, class TYPE> class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
};

// Reads one object that must be an object list or derived from one.
CArchive& operator>>(CArchive& ar, CObList*& pOb);

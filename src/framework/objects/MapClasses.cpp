#include "framework/objects/MapClasses.h"

#include "framework/archive/CArchive.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

void CMapStringToOb::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_nCount));
        POSITION pos = GetStartPosition();
        while (pos != nullptr) {
            CString key;
            CObject* value = nullptr;
            GetNextAssoc(pos, key, value);
            ar << key;
            ar.WriteObject(value);
        }
    } else {
        for (DWORD nNewCount = ar.ReadCount(); nNewCount > 0; --nNewCount) {
            CString key;
            ar >> key;
            CObject* value = ar.ReadObject(nullptr);
            SetAt(key, value);
        }
    }
}

void CMapStringToString::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_nCount));
        POSITION pos = GetStartPosition();
        while (pos != nullptr) {
            CString key;
            CString value;
            GetNextAssoc(pos, key, value);
            ar << key << value;
        }
    } else {
        for (DWORD nNewCount = ar.ReadCount(); nNewCount > 0; --nNewCount) {
            CString key;
            CString value;
            ar >> key >> value;
            SetAt(key, value);
        }
    }
}

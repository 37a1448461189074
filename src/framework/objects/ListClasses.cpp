#include "framework/objects/ListClasses.h"

#include "framework/archive/CArchive.h"

IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

void CObList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
            ar.WriteObject(pNode->data);
    } else {
        for (DWORD nNewCount = ar.ReadCount(); nNewCount > 0; --nNewCount)
            AddTail(ar.ReadObject(nullptr));
    }
}

void CStringList::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
            ar << pNode->data;
    } else {
        for (DWORD nNewCount = ar.ReadCount(); nNewCount > 0; --nNewCount) {
            CString newData;
            ar >> newData;
            AddTail(newData);
        }
    }
}

CArchive& operator>>(CArchive& ar, CObList*& pOb) {
    pOb = static_cast<CObList*>(ar.ReadObject(RUNTIME_CLASS(CObList)));
    return ar;
}

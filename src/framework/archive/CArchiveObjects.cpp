#include "framework/archive/CArchive.h"

#include "framework/exceptions/CArchiveException.h"
#include "framework/exceptions/CMemoryException.h"
#include "framework/exceptions/CNotSupportedException.h"
#include "framework/objects/CObject.h"
#include "utility/strings/MBCString.h"

#include <climits>
#include <map>
#include <unordered_map>
#include <vector>

// The archive's object graph: classes and objects share one sequence of indices from 1 in the
// order of first appearance. Records of the byte format:
//   tag 0x0000            null object
//   tag 0x0001..0x7FFE    the object that received this index
//   tag 0x7FFF            a 32-bit index follows (bit 31: a class index)
//   tag 0x8000 | i        a new object of the class that received index i
//   tag 0xFFFF            a new class record (schema, name length, name), then a new object

namespace {

constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
constexpr WORD wUnicodeMarker = 0xFFFE;
constexpr UINT nNotSerializable = 0xFFFF;

} // namespace

struct CArchiveMaps {
    struct LoadEntry {
        void* p;
        bool isClass;
    };
    std::unordered_map<const void*, DWORD> storeMap;
    std::vector<LoadEntry> loadArray;
    std::map<const CRuntimeClass*, UINT> schemaMap; // only classes whose stored schema differs
};

void CArchiveMapsDeleter::operator()(CArchiveMaps* pMaps) const {
    delete pMaps;
}

void CArchive::CheckCount() {
    if (m_nMapCount >= nMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
}

void CArchive::MapObject(const CObject* pOb) {
    if (!m_pMaps) {
        m_pMaps.reset(new CArchiveMaps);
        if (IsStoring())
            m_pMaps->storeMap[nullptr] = 0;
        else
            m_pMaps->loadArray.push_back({nullptr, false});
        m_nMapCount = 1;
    }
    if (pOb == nullptr)
        return;
    CheckCount();
    if (IsStoring())
        m_pMaps->storeMap[pOb] = m_nMapCount;
    else
        m_pMaps->loadArray.push_back({const_cast<CObject*>(pOb), false});
    ++m_nMapCount;
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    if (pClassRef->m_wSchema == nNotSerializable)
        AfxThrowNotSupportedException();
    RequireStoring();
    MapObject(nullptr);
    if (auto found = m_pMaps->storeMap.find(pClassRef); found != m_pMaps->storeMap.end()) {
        const DWORD nClassIndex = found->second;
        if (nClassIndex < wBigObjectTag)
            *this << WORD(wClassTag | nClassIndex);
        else
            *this << wBigObjectTag << DWORD(dwBigClassTag | nClassIndex);
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    CheckCount();
    m_pMaps->storeMap[pClassRef] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* pOb) {
    RequireStoring();
    MapObject(nullptr);
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    if (auto found = m_pMaps->storeMap.find(pOb); found != m_pMaps->storeMap.end()) {
        const DWORD nObIndex = found->second;
        if (nObIndex < wBigObjectTag)
            *this << WORD(nObIndex);
        else
            *this << wBigObjectTag << nObIndex;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    m_pMaps->storeMap[pOb] = m_nMapCount++;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag) {
    if (pClassRefRequested != nullptr && pClassRefRequested->m_wSchema == nNotSerializable)
        AfxThrowNotSupportedException();
    RequireLoading();
    MapObject(nullptr);

    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (DWORD(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    if ((obTag & dwBigClassTag) == 0) {
        if (pObTag == nullptr)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    auto& loadArray = m_pMaps->loadArray;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        // A stored record must not make objects of a class that was never meant to be read.
        if (pClassRef->m_wSchema == nNotSerializable)
            AfxThrowNotSupportedException();
        if ((pClassRef->m_wSchema & 0x7FFFFFFF) != nSchema) {
            if ((pClassRef->m_wSchema & 0x80000000) == 0)
                AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
            m_pMaps->schemaMap[pClassRef] = nSchema;
        }
        CheckCount();
        loadArray.push_back({pClassRef, true});
        ++m_nMapCount;
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= loadArray.size() || !loadArray[nClassIndex].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = static_cast<CRuntimeClass*>(loadArray[nClassIndex].p);
        auto remembered = m_pMaps->schemaMap.find(pClassRef);
        nSchema =
            remembered != m_pMaps->schemaMap.end() ? remembered->second : (pClassRef->m_wSchema & 0x7FFFFFFF);
    }

    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    if (pObTag != nullptr)
        *pObTag = obTag;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == nullptr) {
        const auto& loadArray = m_pMaps->loadArray;
        if (obTag >= loadArray.size() || loadArray[obTag].isClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        CObject* pOb = static_cast<CObject*>(loadArray[obTag].p);
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        return pOb;
    }

    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        AfxThrowMemoryException();
    try {
        CheckCount();
        m_pMaps->loadArray.push_back({pOb, false});
        ++m_nMapCount;
        const UINT nSchemaSave = m_nObjectSchema;
        m_nObjectSchema = nSchema;
        pOb->Serialize(*this);
        m_nObjectSchema = nSchemaSave;
    } catch (...) {
        // Nobody else holds the half-read object; the archive is unusable after a throw.
        for (auto& entry : m_pMaps->loadArray)
            if (entry.p == pOb)
                entry.p = nullptr;
        delete pOb;
        throw;
    }
    return pOb;
}

CArchive& operator<<(CArchive& ar, const CString& string) {
    const DWORD nLength = DWORD(string.GetLength());
    AfxWriteStringLength_(ar, nLength, true);
    ar.Write(string.GetAsUniCharStr(), UINT(nLength * 2));
    return ar;
}

UINT _AfxReadStringLength(CArchive& ar, int& nCharSize) {
    nCharSize = 1;
    BYTE bLen = 0;
    ar >> bLen;
    if (bLen < 0xFF)
        return bLen;
    WORD wLen = 0;
    ar >> wLen;
    if (wLen == wUnicodeMarker) {
        // The marker comes once; after it, 0xFFFE is a length like any other.
        nCharSize = 2;
        ar >> bLen;
        if (bLen < 0xFF)
            return bLen;
        ar >> wLen;
    }
    if (wLen < 0xFFFF)
        return wLen;
    DWORD dwLen = 0;
    ar >> dwLen;
    return dwLen;
}

CArchive& operator>>(CArchive& ar, CString& string) {
    int nCharSize = 1;
    const UINT nLength = _AfxReadStringLength(ar, nCharSize);
    const uint64_t nBytes = uint64_t(nLength) * uint64_t(nCharSize);
    ar.CheckAvailable(nBytes);
    if (nLength > UINT(INT_MAX) / 2)
        AfxThrowMemoryException();
    if (nLength == 0) {
        string.Empty();
    } else if (nCharSize == 2) {
        unsigned short* units = string.GetBuffer(int(nLength));
        const UINT nRead = ar.Read(units, UINT(nBytes));
        string.ReleaseBuffer(nRead == nBytes ? int(nLength) : 0);
        if (nRead != nBytes)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    } else {
        std::vector<char> bytes(nLength);
        if (ar.Read(bytes.data(), nLength) != nLength)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        string = CString(bytes.data(), int(nLength));
    }
    return ar;
}

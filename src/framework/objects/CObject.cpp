#include "framework/objects/CObject.h"

#include "framework/archive/CArchive.h"

#include <cstdlib>
#include <cstring>
#include <string>

CRuntimeClassMap* gClassList = nullptr;

CRuntimeClass CObject::classCObject(&typeid(CObject), nullptr, nullptr, 0xFFFF);

CRuntimeClass::CRuntimeClass(const std::type_info* typeInfo, CObject* (*pfnCreateObject)(),
                             CRuntimeClass* baseClass, UINT schema)
    : m_wSchema(schema), m_lpszClassName(nullptr), m_pBaseClass(baseClass), m_pTypeInfo(typeInfo),
      m_pfnCreateObject(pfnCreateObject), m_pNextClass(baseClass) {
    const char* name = typeInfo->name();
    const size_t length = std::strlen(name);
    m_lpszClassName = static_cast<char*>(std::malloc(length + 1));
    if (m_lpszClassName != nullptr) {
        std::memcpy(m_lpszClassName, name, length + 1);
        AfxClassInit(this);
    }
}

CRuntimeClass::~CRuntimeClass() {
    // The registry is never torn down; forget this record before its name goes away.
    if (gClassList != nullptr && m_lpszClassName != nullptr) {
        auto entry = gClassList->find(m_lpszClassName);
        if (entry != gClassList->end() && entry->second == this) {
            gClassList->erase(entry);
        }
    }
    std::free(m_lpszClassName);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pNextClass) {
        if (c == base) {
            return true;
        }
    }
    return false;
}

void CRuntimeClass::Store(CArchive& ar) const {
    const char* name = m_lpszClassName;
    while (*name >= '0' && *name <= '9') {
        ++name;
    }
    const size_t length = std::strlen(name);
    ar << WORD(m_wSchema) << WORD(length);
    ar.Write(name, UINT(length));
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum) {
    constexpr UINT nMaxClassNameLength = 63;
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    *pwSchemaNum = wSchema;
    if (nLen > nMaxClassNameLength) {
        return nullptr;
    }
    char name[nMaxClassNameLength + 1];
    if (ar.Read(name, nLen) != nLen) {
        return nullptr;
    }
    name[nLen] = 0;
    const std::string typeName = std::to_string(nLen) + name;
    return AfxFindRuntimeClass(typeName.c_str());
}

void AfxClassInit(CRuntimeClass* pClass) {
    if (gClassList == nullptr) {
        gClassList = new CRuntimeClassMap;
    }
    // The key must be the record's own name copy, which lives as long as the entry.
    gClassList->erase(pClass->m_lpszClassName);
    gClassList->emplace(pClass->m_lpszClassName, pClass);
}

CRuntimeClass* AfxFindRuntimeClass(const char* typeName) {
    if (gClassList == nullptr || typeName == nullptr) {
        return nullptr;
    }
    auto entry = gClassList->find(typeName);
    return entry != gClassList->end() ? entry->second : nullptr;
}

void CObject::Serialize(CArchive&) {}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    const CRuntimeClass* own = GetRuntimeClass();
    return own != nullptr && own->IsDerivedFrom(pClass);
}

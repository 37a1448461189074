#pragma once

#include "imported/coretypes/WinTypes.h"

#include <string_view>
#include <typeinfo>
#include <unordered_map>

class CArchive;
class CObject;

// The run-time class record: one static instance per class, registered by its type name.
struct CRuntimeClass {
    CRuntimeClass(const std::type_info* typeInfo, CObject* (*pfnCreateObject)(), CRuntimeClass* baseClass,
                  UINT schema);
    ~CRuntimeClass();
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    // A new default-constructed object of the class, or null when the class cannot be created.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The class record of an archive: the low 16 bits of the schema, the name length (16 bits)
    // and the name without the leading decimal length of the type name.
    void Store(CArchive& ar) const;
    // The registered class a stored record names, or null for an unknown name, a name longer
    // than 63 bytes or one cut short; the stored schema goes to *pwSchemaNum either way.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);

    UINT m_wSchema;        // 0xFFFF: not serialisable
    char* m_lpszClassName; // the compiler's type name ("7CObject"), a malloc'd copy
    CRuntimeClass* m_pBaseClass;
    const std::type_info* m_pTypeInfo;
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pNextClass; // the base again: the link IsKindOf follows
};

// The registry of run-time classes by type name, made on the first registration and never
// destroyed; keys are the records' own name copies, compared by their bytes.
// FIXME: becomes CMap<char const*, char const*, CRuntimeClass*, CRuntimeClass*> once headers stop
// leaning on this one for their standard includes.
using CRuntimeClassMap = std::unordered_map<std::string_view, CRuntimeClass*>;
extern CRuntimeClassMap* gClassList;

// Stores the record under its name, replacing an earlier record of the same name.
void AfxClassInit(CRuntimeClass* pClass);
// The record registered under a type name, or null.
CRuntimeClass* AfxFindRuntimeClass(const char* typeName);

class CObject {
public:
    virtual void Serialize(CArchive& ar);
    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew)                                  \
    CRuntimeClass class_name::class##class_name(&typeid(class_name), pfnNew, RUNTIME_CLASS(base_class_name), \
                                                schema);                                                     \
    CRuntimeClass* class_name::GetRuntimeClass() const {                                                     \
        return RUNTIME_CLASS(class_name);                                                                    \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                                \
    CObject* class_name::CreateObject() {                                                                    \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)

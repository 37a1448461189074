#include "framework/exceptions/CException.h"
#include "framework/exceptions/CFileException.h"
#include "framework/exceptions/CResourceException.h"
#include "framework/exceptions/CSimpleException.h"
#include "framework/objects/CObject.h"
#include "framework/objects/CRefCountObj.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

class CShapeBase : public CObject {
    DECLARE_DYNCREATE(CShapeBase)
};
IMPLEMENT_DYNCREATE(CShapeBase, CObject)

class CCircle : public CShapeBase {
    DECLARE_SERIAL(CCircle)
};
IMPLEMENT_SERIAL(CCircle, CShapeBase, 1)

class CSquare : public CShapeBase {
    DECLARE_DYNAMIC(CSquare)
};
IMPLEMENT_DYNAMIC(CSquare, CShapeBase)

class CUnregistered : public CObject {
public:
    CRuntimeClass* GetRuntimeClass() const override { return nullptr; }
};

TEST(CObjectTest, RegistryIsKeyedByCompilerTypeNames) {
    EXPECT_STREQ(CObject::classCObject.m_lpszClassName, "7CObject");
    EXPECT_EQ(AfxFindRuntimeClass("7CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(AfxFindRuntimeClass("7CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(AfxFindRuntimeClass("CCircle"), nullptr);

    const CRuntimeClass* circle = RUNTIME_CLASS(CCircle);
    EXPECT_EQ(circle->m_wSchema, 1u);
    EXPECT_EQ(circle->m_pBaseClass, RUNTIME_CLASS(CShapeBase));
    EXPECT_EQ(circle->m_pNextClass, circle->m_pBaseClass);
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_pfnCreateObject, nullptr);
}

TEST(CObjectTest, CreatableClassesMakeObjectsOfTheirClass) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->CreateObject(), nullptr);
}

TEST(CObjectTest, IsKindOfFollowsBaseLinksOnly) {
    const CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShapeBase)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(CUnregistered().IsKindOf(RUNTIME_CLASS(CObject)));

    const CResourceException resource;
    EXPECT_FALSE(resource.IsKindOf(RUNTIME_CLASS(CSimpleException))); // its record skips a level
    EXPECT_TRUE(resource.IsKindOf(RUNTIME_CLASS(CException)));
    const CFileException file;
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_FALSE(file.IsKindOf(RUNTIME_CLASS(CSimpleException)));
}

TEST(CObjectTest, ALaterRecordOfTheSameNameReplacesTheFirst) {
    CRuntimeClass later(&typeid(CSquare), nullptr, RUNTIME_CLASS(CShapeBase), 0xFFFF);
    EXPECT_EQ(AfxFindRuntimeClass("7CSquare"), &later);
    AfxClassInit(RUNTIME_CLASS(CSquare));
    EXPECT_EQ(AfxFindRuntimeClass("7CSquare"), RUNTIME_CLASS(CSquare));
}

namespace {

struct Counted : CRefCountObj {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }
    int* m_deaths;
};

} // namespace

TEST(CObjectTest, RefCountObjDiesWithItsLastReference) {
    int deaths = 0;
    auto* obj = new Counted(&deaths);
    obj->AddRef();
    obj->Release();
    EXPECT_EQ(deaths, 0);
    obj->Release();
    EXPECT_EQ(deaths, 1);
}

#include "scriptcompiler/QsClassScopeMap.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsImportTable.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsScopeStack.h"
#include "scriptcompiler/QsSymbolTable.h"
#include "scriptcompiler/QsTypeTable.h"
#include "scriptcompiler/QscArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

char16string W(const char* text) {
    return QsWide(text);
}

// A scope held by the test for the length of one test.
struct HeldScope {
    HeldScope() : scope((new QsScope)->AddRef()) {}
    ~HeldScope() { scope->Release(); }
    QsScope* operator->() const { return scope; }
    QsScope* scope;
};

TEST(QsTypeTableTest, BuiltInsAndRegistration) {
    QsTypeTable types;
    EXPECT_EQ(types.LookupType(W("Void")), kQsTypeVoid);
    EXPECT_EQ(types.LookupType(W("FunctionArguments")), kQsTypeFunctionArguments);
    EXPECT_EQ(types.LookupType(W("MovieClip")), kQsTypeUnknown);
    EXPECT_EQ(types.RegisterType(W("a.B")), kQsFirstClassType);
    EXPECT_EQ(types.RegisterType(W("a.B")), kQsFirstClassType);
    EXPECT_EQ(types.GetNextTypeID(), kQsFirstClassType + 1);
    for (int id : {0, 1, 2, 4, 99})
        EXPECT_TRUE(types.GetTypeName(id).empty()) << id;
    EXPECT_EQ(types.GetTypeName(kQsFirstClassType), W("a.B"));
}

TEST(QsTypeTableTest, ImportGivesNewIdsAndLoadsMoveTheCounter) {
    QsTypeTable from;
    from.RegisterType(W("a.B"));
    QsTypeTable into;
    for (const char* name : {"x.One", "x.Two", "x.Three"})
        into.RegisterType(W(name));
    into.ImportTypes(from);
    EXPECT_EQ(into.LookupType(W("a.B")), 15);
    EXPECT_EQ(into.LookupType(W("Number")), kQsTypeNumber);

    into.InsertLoadedType(W("far.Away"), 40);
    EXPECT_EQ(into.GetNextTypeID(), 41);
    into.InsertLoadedType(W("near.By"), 20);
    EXPECT_EQ(into.GetNextTypeID(), 41);
    EXPECT_EQ(into.GetTypeName(20), W("near.By"));
}

// A stored entry: version, presence, id, then the name with its length and terminator.
std::vector<unsigned char> StoredType(uint32_t id) {
    std::vector<unsigned char> bytes = {0, 1};
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(id >> shift));
    QscArchive archive;
    archive.Open(nullptr, kQscArchiveStore);
    archive << W("a.B");
    const unsigned char* name = archive.GetOutput().GetBuffer();
    bytes.insert(bytes.end(), name, name + archive.GetOutput().GetLength());
    return bytes;
}

// Stored ids are checked before the counter above them moves: an id near the int limit is a
// corrupt file, not a reason to overflow.
TEST(QsTypeTableTest, LoadedIdsOutOfRangeAreRefused) {
    struct Case {
        uint32_t id;
        bool failed;
        int nextID;
    } const cases[] = {
        {40, false, 41},
        {QsTypeTable::kMaxTypeID, false, QsTypeTable::kMaxTypeID + 1},
        {QsTypeTable::kMaxTypeID + 1u, true, kQsFirstClassType},
        {0x7FFFFFFF, true, kQsFirstClassType},
        {0x80000000, true, kQsFirstClassType},
        {0xFFFFFFFF, true, kQsFirstClassType},
        {kQsTypeNumber, false, kQsFirstClassType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        QsTypeTable types;
        QscArchive archive;
        archive.GetInput().SetData(StoredType(c.id));
        int id = -1;
        types.Serialize(archive, id);
        EXPECT_EQ(archive.HasFailed(), c.failed);
        EXPECT_EQ(types.GetNextTypeID(), c.nextID);
        EXPECT_EQ(types.LookupType(W("a.B")),
                  c.failed || c.id < kQsFirstClassType ? kQsTypeUnknown : int(c.id));
    }
    QsTypeTable types;
    types.InsertLoadedType(W("x.Y"), 0x7FFFFFFF);
    EXPECT_EQ(types.GetNextTypeID(), kQsFirstClassType);
    EXPECT_EQ(types.LookupType(W("x.Y")), kQsTypeUnknown);
}

TEST(QsImportTableTest, LaterFullNameWinsTheSimpleName) {
    QsImportTable imports;
    imports.InsertFullName(W("a.b.C"));
    imports.InsertFullName(W("x.C"));
    char16string full;
    ASSERT_TRUE(imports.LookupSimpleName(W("C"), full));
    EXPECT_EQ(full, W("x.C"));
    char16string simple;
    EXPECT_TRUE(imports.LookupFullName(W("a.b.C"), simple));
    EXPECT_EQ(simple, W("C"));
    EXPECT_EQ(imports.RegisterFullName(W("a.b.C")), 0);
    ASSERT_TRUE(imports.LookupSimpleName(W("C"), full));
    EXPECT_EQ(full, W("x.C"));
    EXPECT_EQ(imports.RegisterFullName(W("Plain")), 1);

    QsImportTable copy;
    copy.ImportNames(imports);
    std::vector<char16string> names;
    copy.GetNames(names);
    EXPECT_EQ(names.size(), 3u);
    copy.ClearNames();
    EXPECT_FALSE(copy.LookupFullName(W("Plain")));
}

TEST(QsScopeTest, DependenciesKeepTheirOrder) {
    HeldScope scope;
    scope->AddDependency(W("a.B"), 0);
    EXPECT_EQ(scope->GetDependencyOrder(W("a.B")), 1);
    scope->AddDependency(W("a.B"), 0);
    EXPECT_EQ(scope->GetDependencyOrder(W("a.B")), 2);

    scope->RegisterDependency(W("a.B"), 0);
    EXPECT_EQ(scope->GetDependencyOrder(W("a.B")), 2);
    EXPECT_FALSE(scope->LookupRuntimeDependency(W("a.B")));
    scope->RegisterDependency(W("a.B"), -1);
    EXPECT_EQ(scope->GetDependencyOrder(W("a.B")), 2);
    EXPECT_TRUE(scope->LookupRuntimeDependency(W("a.B")));
}

TEST(QsScopeTest, PropertiesOfOneNameKeepInsertionOrderAndReferences) {
    QsCompiler driver;
    QsNode* getter = driver.MakeNode(kQsFunction, 1);
    QsNode* setter = driver.MakeNode(kQsFunction, 2);
    {
        HeldScope scope;
        scope->AddProperty(W("size"), getter);
        scope->AddProperty(W("other"), setter);
        scope->AddProperty(W("size"), setter);
        EXPECT_EQ(getter->GetRefCount(), 2);
        EXPECT_EQ(scope->LookupProperty(W("size")), getter);
        EXPECT_EQ(scope->GetNumProperties(W("size")), 2);
        EXPECT_EQ(scope->GetPropertyAt(W("size"), 1), setter);
        EXPECT_EQ(scope->LookupProperty(W("absent")), nullptr);
        EXPECT_EQ(scope->GetPropertyAt(W("absent"), 0), nullptr);
        EXPECT_EQ(scope->GetPropertyAt(W("size"), 5), nullptr);
    }
    EXPECT_EQ(getter->GetRefCount(), 1);
    EXPECT_EQ(setter->GetRefCount(), 1);
}

// util.Bag (dynamic) <- Middle <- Leaf: Leaf becomes dynamic; a dynamic MovieClip ancestor
// does not count, and a class that is its own ancestor ends the walk.
TEST(QsScopeTest, LoadTypeIDsInheritsDynamicFromNamedAncestors) {
    struct Case {
        const char* root;
        bool expected;
    };
    for (const Case& c : {Case{"util.Bag", true}, Case{"MovieClip", false}, Case{"Object", false}}) {
        SCOPED_TRACE(c.root);
        QsSymbolTable table;
        QsTypeTable* types = table.GetTypeTable();
        auto make = [&](const char* name, const char* super) {
            auto* scope = new QsScope;
            scope->m_className = W(name);
            scope->m_superClassName = super ? W(super) : char16string();
            scope->m_typeID = types->RegisterType(W(name));
            table.GetClassScopeMap()->InsertClassScope(scope->m_typeID, scope);
            return scope;
        };
        QsScope* root = make(c.root, nullptr);
        root->m_isDynamic = true;
        make("Middle", c.root);
        QsScope* leaf = make("Leaf", "Middle");
        for (const auto& entry : table.GetClassScopeMap()->GetScopes())
            entry.second->LoadTypeIDs(types, table.GetClassScopeMap(), nullptr);
        EXPECT_EQ(leaf->m_isDynamic, c.expected);
        EXPECT_EQ(leaf->m_superTypeID, types->LookupType(W("Middle")));
    }

    QsSymbolTable table;
    auto* loop = new QsScope;
    loop->m_className = W("Loop");
    loop->m_superClassName = W("Loop");
    int id = table.GetTypeTable()->RegisterType(W("Loop"));
    table.GetClassScopeMap()->InsertClassScope(id, loop);
    loop->LoadTypeIDs(table.GetTypeTable(), table.GetClassScopeMap(), nullptr);
    EXPECT_FALSE(loop->m_isDynamic);
}

TEST(QsScopeTest, CopyAndStoreNamesRoundTrip) {
    QsSymbolTable stored;
    QsTypeTable* types = stored.GetTypeTable();
    auto* scope = new QsScope;
    scope->m_typeID = types->RegisterType(W("a.Shape"));
    scope->m_superTypeID = types->RegisterType(W("a.Base"));
    scope->AddImplemented(types->RegisterType(W("a.IDraw")));
    scope->AddDependency(W("a.Base"), 0);
    scope->SetDependencyFlag(W("a.Base"), -1);
    stored.GetClassScopeMap()->InsertClassScope(scope->m_typeID, scope);
    scope->StoreTypeNamesQS(types);
    EXPECT_EQ(scope->m_className, W("a.Shape"));

    QsSymbolTable receiving;
    receiving.GetTypeTable()->RegisterType(W("z.First"));
    receiving.ImportSymbolTable(stored);
    int id = receiving.GetTypeTable()->LookupType(W("a.Shape"));
    QsScope* copy = receiving.GetClassScopeMap()->LookupClassScope(id);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, scope);
    EXPECT_EQ(copy->GetNumImplemented(), 0);
    copy->LoadTypeIDs(receiving.GetTypeTable(), receiving.GetClassScopeMap(), nullptr);
    EXPECT_EQ(copy->m_typeID, id);
    EXPECT_EQ(copy->m_superTypeID, receiving.GetTypeTable()->LookupType(W("a.Base")));
    ASSERT_EQ(copy->GetNumImplemented(), 1);
    EXPECT_EQ(copy->GetImplemented(0), receiving.GetTypeTable()->LookupType(W("a.IDraw")));
    EXPECT_EQ(copy->GetDependencyOrder(W("a.Base")), 1);
    EXPECT_TRUE(copy->LookupRuntimeDependency(W("a.Base")));

    // A second import keeps the scope already filed.
    receiving.ImportSymbolTable(stored);
    EXPECT_EQ(receiving.GetClassScopeMap()->LookupClassScope(id), copy);
}

TEST(QsScopeStackTest, PushPopAndIgnoredNulls) {
    QsScopeStack stack;
    stack.Pop();
    EXPECT_EQ(stack.Push(nullptr), nullptr);
    EXPECT_TRUE(stack.Empty());
    HeldScope outer;
    HeldScope inner;
    stack.Push(outer.scope);
    stack.Push(inner.scope);
    EXPECT_EQ(stack.GetLength(), 2u);
    EXPECT_EQ(stack.Back(), inner.scope);
    EXPECT_EQ(stack[0], outer.scope);
    stack.Pop();
    EXPECT_EQ(stack.Back(), outer.scope);
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
}

} // namespace

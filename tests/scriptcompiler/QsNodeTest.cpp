#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsImportTable.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsParse.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsTypeTable.h"

#include <gtest/gtest.h>

namespace {

TEST(QsNodeTest, ChildSlotsCountReferences) {
    QsCompiler driver;
    QsNode* parent = driver.MakeNode(kQsOper, 1);
    QsNode* a = driver.MakeNode(kQsNumber, 1);
    QsNode* b = driver.MakeNode(kQsNumber, 1);
    parent->AddChild(a);
    parent->AddChild(nullptr);
    EXPECT_EQ(a->GetRefCount(), 2);
    parent->SetChild(0, a);
    EXPECT_EQ(a->GetRefCount(), 2);
    parent->SetChild(0, b);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_EQ(b->GetRefCount(), 2);
    parent->SetKids({a, b, a});
    EXPECT_EQ(a->GetRefCount(), 3);
    EXPECT_EQ(b->GetRefCount(), 2);
    EXPECT_EQ(parent->GetNumChild(), 3u);
    EXPECT_EQ(parent->GetChild(2), a);
}

TEST(QsNodeTest, DefinitionsAreFreedAndOriginalsPutBackOnce) {
    QsCompiler driver;
    QsNode* root = driver.MakeNode(kQsList, 1);
    QsNode* use = driver.MakeNode(kQsVariable, 1);
    root->AddChild(use);
    root->FreeDefinitions();
    EXPECT_EQ(use->GetDefinition(), nullptr);
    // A definition that points back up the tree.
    use->SetDefinition(root);
    EXPECT_EQ(root->GetRefCount(), 2);
    root->FreeDefinitions();
    EXPECT_EQ(root->GetRefCount(), 1);

    // A in place, with original B, whose original is C: B ends in place, C stays B's original.
    QsNode* a = driver.MakeNode(kQsNumber, 1);
    QsNode* b = driver.MakeNode(kQsOper, 1);
    QsNode* c = driver.MakeNode(kQsOper, 1);
    a->SetOriginal(b);
    b->SetOriginal(c);
    root->SetChild(0, a);
    root->ReplaceOriginals();
    EXPECT_EQ(root->Kid(0), b);
    EXPECT_EQ(b->GetOriginal(), c);
}

TEST(QsNodeTest, TypeIdsLoadFromNamesExceptBuiltIns) {
    QsCompiler driver;
    QsTypeTable types;
    int clip = types.RegisterType(QsWide("MovieClip"));
    int shape = types.RegisterType(QsWide("a.Shape"));
    QsImportTable imports;
    imports.InsertFullName(QsWide("a.Shape"));

    QsNode* root = driver.MakeNode(kQsList, 1);
    QsNode* fixed = driver.MakeNode(kQsVariable, 1);
    fixed->SetType(kQsTypeString, QsWide("a.Shape"));
    QsNode* named = driver.MakeNode(kQsVariable, 1);
    named->SetType(kQsTypeUnknown, QsWide("MovieClip"));
    QsNode* simple = driver.MakeNode(kQsVariable, 1);
    simple->SetType(kQsTypeUnknown, QsWide("Shape"));
    root->SetKids({fixed, named, simple});
    named->SetDefinition(root); // a cycle the visit marks must survive
    root->LoadTypeIDs(&types, nullptr, &imports);
    EXPECT_EQ(fixed->GetTypeID(), kQsTypeString);
    EXPECT_EQ(named->GetTypeID(), clip);
    EXPECT_EQ(simple->GetTypeID(), shape);

    simple->SetType(clip, char16string());
    root->StoreTypeNamesQS(&types);
    EXPECT_EQ(simple->GetTypeName(), QsWide("MovieClip"));

    // A function reloads its result type as well.
    QsNode* function = driver.MakeNode(kQsFunction, 1);
    function->SetReturnType(kQsTypeUnknown, QsWide("Shape"));
    function->LoadTypeIDs(&types, nullptr, &imports);
    EXPECT_EQ(function->GetReturnTypeID(), shape);
}

TEST(QsNodeTest, EmptyStringTest) {
    QsCompiler driver;
    QsNode* empty = driver.MakeNode(kQsString, 1);
    QsNode* space = driver.MakeNode(kQsString, 1);
    space->text = QsWide(" ");
    EXPECT_TRUE(IsEmptyString(empty));
    EXPECT_FALSE(IsEmptyString(space));
    EXPECT_FALSE(IsEmptyString(nullptr));
    EXPECT_FALSE(IsEmptyString(driver.MakeNode(kQsNumber, 1)));
}

// Version 2 binds each name to the innermost declaration; version 1 declares nothing.
TEST(QsNodeTest, ParserBindsNamesThroughScopes) {
    const char16_t text[] = u"var n:Number = 1;\nfunction f(p:String) { var q = p; return n; }";
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        QsCompiler driver;
        QsNode* tree = nullptr;
        driver.ParseString(1, reinterpret_cast<const unsigned short*>(text), 1, &tree, 7, version);
        ASSERT_NE(tree, nullptr);
        QsNode* function = tree->Kid(1);
        ASSERT_EQ(function->kind, kQsFunction);
        QsNode* globalN = tree->Kid(0)->Kid(0);
        ASSERT_EQ(globalN->kind, kQsLocalVar);
        QsNode* localQ = function->Kid(1)->Kid(0)->Kid(0);
        ASSERT_EQ(localQ->kind, kQsLocalVar);
        QsNode* useP = localQ->Kid(0);
        QsNode* useN = function->Kid(1)->Kid(1)->Kid(0);
        ASSERT_EQ(useN->kind, kQsVariable);
        if (version == 1) {
            EXPECT_EQ(function->GetScope(), nullptr);
            EXPECT_EQ(useN->GetDefinition(), nullptr);
            continue;
        }
        ASSERT_NE(function->GetScope(), nullptr);
        EXPECT_EQ(function->GetScope()->LookupProperty(QsWide("q")), localQ);
        EXPECT_NE(function->GetScope()->LookupProperty(QsWide("arguments")), nullptr);
        EXPECT_EQ(useP->GetDefinition(), function->Kid(0)->Kid(0));
        EXPECT_EQ(useP->GetTypeID(), kQsTypeString);
        EXPECT_EQ(useN->GetDefinition(), globalN);
        EXPECT_EQ(useN->GetTypeID(), kQsTypeNumber);
    }
}

} // namespace

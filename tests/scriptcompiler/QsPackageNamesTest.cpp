#include "BarePackageManager.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsPackageManager.h"
#include "scriptcompiler/QsPackageName.h"

#include <gtest/gtest.h>

namespace {

TEST(QsPackageNamesTest, ComponentsAndPaths) {
    QsPackageName empty(QsWide("a..b"));
    ASSERT_EQ(empty.GetCount(), 3u);
    EXPECT_EQ(Narrow(empty.GetAt(1)), "");
    EXPECT_EQ(Narrow(empty.GetAt(2)), "b");
    EXPECT_EQ(QsPackageName(QsWide("a.b.")).GetCount(), 2u);
    EXPECT_EQ(Narrow(QsPackageName(QsWide("a.b.")).GetFullName()), "a.b.");
    EXPECT_EQ(Narrow(empty.GetAt(9)), "");

    QsPackageName name(QsWide("a.b.C"));
    EXPECT_EQ(Narrow(name.GetQSPathAtLevel(1)), "a/b/C");
    EXPECT_EQ(Narrow(name.GetQSPathAtLevel(2)), "a/b");
    EXPECT_EQ(Narrow(name.GetQSPathAtLevel(4)), "");
    EXPECT_EQ(Narrow(name.GetQSOPathAtLevel(1, true)), "a/b/a.b.C");
    EXPECT_EQ(Narrow(name.GetQSOPathAtLevel(1, false)), "a/b/");
    EXPECT_EQ(Narrow(name.GetQSOPathAtLevel(4, true)), "");
    EXPECT_EQ(Narrow(QsPackageName(QsWide("C")).GetQSOPathAtLevel(1, true)), "C");
}

TEST(QsPackageNamesTest, RegisteredNamesTellClassesFromPackages) {
    BarePackageManager manager;
    char16string out;
    EXPECT_TRUE(manager.RegisterPackageName(QsWide("a.b.C"), out, false));
    EXPECT_TRUE(manager.LookupPackageName(QsWide("a.b.C.x"), out, false));
    EXPECT_EQ(Narrow(out), "a.b.C");
    EXPECT_TRUE(manager.LookupPackageName(QsWide("a.b"), out, false));
    EXPECT_EQ(Narrow(out), "");
    EXPECT_FALSE(manager.RegisterPackageName(QsWide("a.b"), out, false));
    EXPECT_FALSE(manager.RegisterPackageName(QsWide("a.b.C"), out, false));
    EXPECT_EQ(Narrow(out), "a.b.C");
    EXPECT_FALSE(manager.LookupPackageName(QsWide("a.x"), out, false));
    EXPECT_FALSE(manager.LookupPackageName(QsWide("A.b.C"), out, false));

    // Removing a class keeps the package while another class is in it.
    EXPECT_TRUE(manager.RegisterPackageName(QsWide("a.b.D"), out, false));
    manager.RemovePackageName(QsWide("a.b.C.x"));
    EXPECT_TRUE(manager.LookupPackageName(QsWide("a.b.C"), out, false));
    manager.RemovePackageName(QsWide("a.b.C"));
    EXPECT_FALSE(manager.LookupPackageName(QsWide("a.b.C"), out, false));
    EXPECT_TRUE(manager.LookupPackageName(QsWide("a.b"), out, false));
    manager.RemovePackageName(QsWide("a.b.D"));
    EXPECT_FALSE(manager.LookupPackageName(QsWide("a"), out, false));

    // An intrinsic class is kept apart the first time and joins the others the second.
    EXPECT_TRUE(manager.RegisterPackageName(QsWide("x.Y"), out, true));
    EXPECT_FALSE(manager.LookupPackageName(QsWide("x.Y"), out, false));
    EXPECT_TRUE(manager.LookupPackageName(QsWide("x.Y"), out, true));
    EXPECT_EQ(Narrow(out), "x.Y");
    EXPECT_TRUE(manager.RegisterPackageName(QsWide("x.Y"), out, true));
    EXPECT_TRUE(manager.LookupPackageName(QsWide("x.Y"), out, false));
}

TEST(QsPackageNamesTest, DeepNamesNeedNoDeepStack) {
    char16string deep;
    for (int i = 0; i < 200000; ++i)
        deep += QsWide(i ? ".a" : "a");
    BarePackageManager manager;
    char16string out;
    EXPECT_TRUE(manager.RegisterPackageName(deep, out, false));
    EXPECT_TRUE(manager.LookupPackageName(deep, out, false));
    EXPECT_EQ(out, deep);
    EXPECT_TRUE(manager.RegisterPackageName(deep + QsWide(".b"), out, false) == false);
    manager.RemovePackageName(deep);
    EXPECT_FALSE(manager.LookupPackageName(QsWide("a"), out, false));
    EXPECT_TRUE(manager.RegisterPackageName(deep, out, false));
}

TEST(QsPackageNamesTest, SymbolsAndClassPaths) {
    struct Case {
        const char* symbol;
        const char* name;
    } cases[] = {
        {"__Packages.a.b.C", "a.b.C"},
        {"__packages.a.b.C", ""},
        {"__Packages", ""},
        {"__Packages.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        char16string out = QsWide("stale");
        QsPackageManager::SymbolToClassName(QsWide(c.symbol), out);
        EXPECT_EQ(Narrow(out), c.name);
    }

    BarePackageManager manager;
    manager.RegisterPackagesPath(QsWide("/cp"));
    manager.RegisterPackagesPath(QsWide("/CP/"));
    manager.RegisterPackagesPath(QsWide("/r/a/b/"));
    manager.AddPackagesPath(QsWide("raw"));
    manager.AddClassRootQsPackagePath(QsWide("a.b.C"));
    std::vector<std::string> paths;
    for (const auto& path : manager.GetClassPaths())
        paths.push_back(Narrow(path));
    EXPECT_EQ(paths, (std::vector<std::string>{"/cp/", "/r/a/b/", "raw", "/r/"}));

    char16string mixed = QsWide("a\\b/c");
    QsPackageManager::SwapDelimiters(mixed);
    EXPECT_EQ(Narrow(mixed), "a/b/c");
}

} // namespace

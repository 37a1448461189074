#include "BarePackageManager.h"
#include "CompileHelpers.h"
#include "framework/TempFolder.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsPackageManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fcntl.h>
#include <string>

namespace {

char16string Path(const TempFolder& folder, const std::string& relative) {
    return QsWide(folder.Path(relative).c_str());
}

TEST(QsPackageFilesTest, ClassFileListSkipsCacheHiddenFoldersAndLinks) {
    TempFolder folder;
    for (const char* file : {"cp/a/b/C.qs", "cp/a/b/d/E.qs", "cp/Foo.QS", "cp/qso/a/X.qs", "cp/.svn/Y.qs",
                             "cp/notes.txt", "cp/a/b/readme"})
        folder.Write(file, "");
    std::filesystem::create_directory_symlink(folder.Path("cp"), folder.Path("cp/a/loop"));
    {
        BarePackageManager manager;
        manager.RegisterPackagesPath(Path(folder, "cp"));
        manager.CacheClassFiles();
        EXPECT_TRUE(manager.ClassFilesValid());
        for (const char* name : {"a.b.C", "a.b.d.E", "Foo"})
            EXPECT_TRUE(manager.IsClassFile(QsWide(name))) << name;
        for (const char* name : {"qso.a.X", "a.X", ".svn.Y", "Y", "a.loop.a.b.C"})
            EXPECT_FALSE(manager.IsClassFile(QsWide(name))) << name;

        // A second manager takes the complete list of the first without walking.
        BarePackageManager second;
        second.CacheClassFiles();
        EXPECT_TRUE(second.ClassFilesValid());
        EXPECT_TRUE(second.IsClassFile(QsWide("a.b.C")));
    }
    // Once the walking manager is gone its list is not shared any more.
    BarePackageManager third;
    third.CacheClassFiles();
    EXPECT_TRUE(third.ClassFilesValid());
    EXPECT_FALSE(third.IsClassFile(QsWide("a.b.C")));
}

TEST(QsPackageFilesTest, AFolderFullOfOtherFilesIsNoClassList) {
    for (int others : {249, 250}) {
        SCOPED_TRACE(others);
        TempFolder folder;
        folder.Write("cp/a/C.qs", "");
        for (int i = 0; i < others; ++i)
            folder.Write("cp/sub/f" + std::to_string(i) + ".dat", "");
        // Files that belong on a class path do not count.
        for (int i = 0; i < 20; ++i)
            folder.Write("cp/img" + std::to_string(i) + ".png", "");
        BarePackageManager manager;
        manager.RegisterPackagesPath(Path(folder, "cp"));
        manager.CacheClassFiles();
        EXPECT_EQ(manager.ClassFilesValid(), others < 250);
        EXPECT_EQ(manager.IsClassFile(QsWide("a.C")), others < 250);
    }
}

TEST(QsPackageFilesTest, WildcardWalkSeesOnePackageFolder) {
    TempFolder folder;
    for (const char* file :
         {"cp1/a/b/C.qs", "cp1/a/b/D.qs", "cp1/a/b/e/F.qs", "cp2/x/y/C.qs", "cp2/a/b/C.qs"})
        folder.Write(file, "");
    WildcardMap map;
    QsPackageManager::IterateDirectory(Path(folder, "cp1/a/b/"), QsWide("a.b"), 0, &map, nullptr);
    QsPackageManager::IterateDirectory(Path(folder, "cp2/a/b/"), QsWide("a.b"), 0, &map, nullptr);
    EXPECT_FALSE(map.HasConflicts());
    QsPackageManager::IterateDirectory(Path(folder, "cp2/x/y/"), QsWide("x.y"), 0, &map, nullptr);
    ASSERT_EQ(map.m_names.size(), 2u);
    EXPECT_EQ(Narrow(map.m_names[QsWide("C")]), "a.b.C");
    EXPECT_EQ(Narrow(map.m_names[QsWide("D")]), "a.b.D");
    ASSERT_EQ(map.m_conflicts.size(), 1u);
    EXPECT_EQ(Narrow(map.m_conflicts[0].shortName), "C");
    EXPECT_EQ(Narrow(map.m_conflicts[0].fullName), "x.y.C");
    map.ClearConflicts();
    EXPECT_FALSE(map.HasConflicts());
    EXPECT_EQ(map.m_names.size(), 2u);
    // A missing or hidden folder lists nothing.
    EXPECT_EQ(QsPackageManager::IterateDirectory(Path(folder, "none/"), QsWide("n"), 0, &map, nullptr), 0);
}

TEST(QsPackageFilesTest, FileTestsTimesAndFolders) {
    TempFolder folder;
    folder.Write("cp1/a/b/Other.qs", "");
    folder.Write("cp2/a/b/C.qs", "class a.b.C { }");
    BarePackageManager manager;
    manager.RegisterPackagesPath(Path(folder, "cp1"));
    manager.RegisterPackagesPath(Path(folder, "cp2"));

    EXPECT_TRUE(QsPackageManager::FileExistsNoCache(Path(folder, "cp2/a/b/C.qs"), true));
    EXPECT_FALSE(QsPackageManager::FileExistsNoCache(Path(folder, "cp2/a/b/c.qs"), false));
    char16string found;
    int index = -1;
    EXPECT_TRUE(manager.PackageFileExists(QsWide("a\\b\\C.qs"), found, index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(found, Path(folder, "cp2/a/b/C.qs"));
    EXPECT_FALSE(manager.PackageFileExists(QsWide(""), found, index));
    EXPECT_TRUE(manager.FindQSFile(QsWide("a/b/C.qs"), found));
    EXPECT_FALSE(manager.FindQSFile(QsWide("a/b/D.qs"), found));
    // A file once found is not looked for on disk again.
    std::filesystem::remove(folder.Path("cp2/a/b/C.qs"));
    EXPECT_TRUE(manager.FileExists(Path(folder, "cp2/a/b/C.qs"), true));
    EXPECT_FALSE(manager.FileExists(Path(folder, "cp2/a/b/Gone.qs"), true));

    char16string text;
    EXPECT_TRUE(QsPackageManager::ReadPackageFile(Path(folder, "cp1/a/b/Other.qs"), text));
    EXPECT_FALSE(QsPackageManager::ReadPackageFile(Path(folder, "cp2/a/b/C.qs"), text));

    // Times past 2038 keep their value.
    folder.Write("late.qs", "");
    struct timespec times[2] = {{0, UTIME_OMIT}, {2209075200, 0}}; // 2040-01-01
    ASSERT_EQ(utimensat(AT_FDCWD, folder.Path("late.qs").c_str(), times, 0), 0);
    EXPECT_EQ(QsPackageManager::GetModTime(Path(folder, "late.qs")), 2209075200);
    EXPECT_EQ(QsPackageManager::GetModTime(Path(folder, "missing.qs")), 0);

    QsPackageManager::CreateDirectory(Path(folder, "qso/"));
    EXPECT_TRUE(QsPackageManager::CheckDirectory(Path(folder, "qso/")));
    QsPackageManager::CreateDirectory(Path(folder, "no/parent/"));
    EXPECT_FALSE(QsPackageManager::CheckDirectory(Path(folder, "no/parent")));
}

// Compiles a version 2 frame script with the class paths `cp` and `cp2` of the folder.
CompileResult CompileWithClassPath(const TempFolder& folder, const std::string& script,
                                   int scriptVersion = 2) {
    BarePackageManager manager;
    manager.RegisterPackagesPath(Path(folder, "cp"));
    manager.RegisterPackagesPath(Path(folder, "cp2"));
    RecordingCompiler compiler(8, nullptr, QuillscriptCompiler::kFrame, 0, scriptVersion);
    compiler.SetPackageManager(&manager);
    CompileResult result;
    result.returned =
        compiler.CompileScript(const_cast<char*>(script.c_str()), QuillscriptCompiler::kUTF8, true);
    std::unique_ptr<unsigned char[]> bytes(compiler.GetQsBytesCopy());
    if (bytes)
        result.hex = Hex(bytes.get(), compiler.GetQsBytesLength());
    result.reports = compiler.reports;
    return result;
}

TEST(QsPackageFilesTest, TopLevelDeclarationsComeFromTheClassPath) {
    const std::string script = "var n:Number = 3;\ntrace(n);";
    const std::string expected = CompileUTF8(script, 8, 1, 0, 2).hex;
    struct Case {
        const char* name;
        const char* toplevel; // null: no file
        int scriptVersion;
        const char* reports;
    };
    const Case cases[] = {
        {"declarations", "intrinsic function escape(value:String):String;\nvar gDepth:Number;\n", 2, ""},
        {"no file", nullptr, 2, "1202@1"},
        {"empty file", "", 2, "1202@1"},
        {"version 1 reads nothing", nullptr, 1, ""},
        // The rest of the file after the end of an init-clip block is not read.
        {"stops at #endinitclip", "var a;\n#endinitclip\n)))", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("cp/Other.qs", "");
        if (c.toplevel)
            folder.Write("cp/toplevel.qs", c.toplevel);
        CompileResult result = CompileWithClassPath(folder, script, c.scriptVersion);
        EXPECT_EQ(ReportList(result), c.reports);
        if (c.scriptVersion == 2) {
            EXPECT_EQ(result.hex, expected);
        }
    }
}

TEST(QsPackageFilesTest, BrokenTopLevelDeclarationsAreReportedAndEndTheirFile) {
    for (const char* toplevel :
         {"var a = ;\n", "function f() {\n", "class {", "#include \"toplevel.qs\"\nvar a = ;"}) {
        SCOPED_TRACE(toplevel);
        TempFolder folder;
        folder.Write("cp/toplevel.qs", toplevel);
        CompileResult result = CompileWithClassPath(folder, "stop();");
        EXPECT_FALSE(result.reports.empty());
        for (const auto& report : result.reports)
            EXPECT_NE(report.number, 1202u);
    }
}

TEST(QsPackageFilesTest, ImportsReportShortNamesTakenByEarlierImports) {
    struct Case {
        const char* script;
        const char* reports;
        const char* arguments; // of the last report
    };
    const Case cases[] = {
        {"import a.b.C;\nimport d.C;", "1190@2", "d.C|a.b.C"},
        {"import a.b.C;\nimport a.b.C;", "1190@2", "a.b.C|a.b.C"},
        // Wildcards see the package folder of every class path, but not its subfolders.
        {"import a.b.*;\nimport x.C;", "1190@2", "x.C|a.b.C"},
        {"import a.b.*;\nimport x.F;", "1190@2", "x.F|a.b.F"},
        {"import a.b.*;\nimport y.E;", "", ""},
        // The earlier wildcard keeps the short name; the loser is named.
        {"import a.b.*;\nimport c.*;", "1190@2", "C|c.C"},
        {"import c.*;\nimport a.b.*;", "1190@2", "C|a.b.C"},
        {"import a.b.*;\nimport a.b.*;", "", ""},
        {"import nothing.*;\nimport other.*;", "", ""},
        {"import a.*.C;", "1197@1", "a.*.C|"},
        {"import a.*.*;", "1197@1", "a.*.*|"},
    };
    ArgumentMessages messages(
        "<m><error id=\"1190\" text=\"%1|%2\"/><error id=\"1197\" text=\"%1|%2\"/></m>");
    TempFolder folder;
    folder.Write("cp/toplevel.qs", "var gDepth:Number;\n");
    for (const char* file : {"cp/a/b/C.qs", "cp/a/b/D.qs", "cp/a/b/sub/E.qs", "cp2/a/b/F.qs", "cp/c/C.qs"})
        folder.Write(file, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CompileResult result = CompileWithClassPath(folder, std::string(c.script) + "\nstop();");
        EXPECT_EQ(ReportList(result), c.reports);
        if (!result.reports.empty()) {
            const std::u16string& message = result.reports.back().message;
            EXPECT_EQ(std::string(message.begin(), message.end()), c.arguments);
        }
    }
    // Without top-level declarations nothing is checked.
    TempFolder bare;
    bare.Write("cp/a/b/C.qs", "");
    EXPECT_EQ(ReportList(CompileWithClassPath(bare, "import a.b.C;\nimport d.C;\nstop();")), "1202@1");
}

TEST(QsPackageFilesTest, TypedExpressionsReadTheTopLevelDeclarationsButParameterListsDoNot) {
    struct Case {
        unsigned long mode;
        const char* text;
        size_t kids;
    };
    const Case cases[] = {{2, "a:Number, s:String", 2}, {3, "f(a, b)", 2}};
    for (const Case& c : cases) {
        for (bool withTopLevel : {false, true}) {
            SCOPED_TRACE(std::to_string(c.mode) + (withTopLevel ? " with toplevel.qs" : ""));
            TempFolder folder;
            if (withTopLevel)
                folder.Write("cp/toplevel.qs", "var gDepth:Number;\n");
            BarePackageManager manager;
            manager.RegisterPackagesPath(Path(folder, "cp"));
            QsCompiler driver;
            driver.SetPackageManager(&manager);
            QsNode* tree = nullptr;
            driver.ParseString(1, QsWide(c.text).c_str(), c.mode, &tree, 7, 2);
            ASSERT_NE(tree, nullptr);
            EXPECT_EQ(tree->Kids().size(), c.kids);
            bool warned = driver.GetLastError() && driver.GetLastError()->GetErrorNumber() == 1202;
            EXPECT_EQ(warned, c.mode == 3 && !withTopLevel);
        }
    }
}

} // namespace

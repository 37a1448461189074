#include "utility/files/PathUtilities.h"
#include "utility/files/QZPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += char(text[i]);
    return out;
}

std::string Relative(const char* base, const char* target) {
    CString out("untouched");
    CreateRelativePath(out, CString(base), CString(target));
    return Narrow(out);
}

std::string Full(const char* base, const char* relative) {
    CString out("untouched");
    CreateFullPath(out, CString(base), CString(relative));
    return Narrow(out);
}

} // namespace

TEST(PathTest, RelativeAndCurrentDirTests) {
    const struct {
        const char* path;
        bool relative;
        bool current;
    } cases[] = {
        {"..", true, false},   {"../x", true, false}, {"..\\x", true, false}, {"..:x", true, false},
        {"..x", false, false}, {".", false, true},    {"./x", false, true},   {".\\x", false, true},
        {".x", false, false},  {"", false, false},    {"/a", false, false},   {"..X", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsRelativePath(CString(c.path)), c.relative);
        EXPECT_EQ(IsCurrentDirPath(CString(c.path)), c.current);
    }
    EXPECT_FALSE(IsRelativePath(nullptr));
    EXPECT_FALSE(IsCurrentDirPath(nullptr));
}

TEST(PathTest, SplittingKeepsEmptyComponentsAndNetworkPaths) {
    const struct {
        const char* path;
        int network;
        std::vector<std::string> parts;
    } cases[] = {
        {"/a/b", 0, {"", "a", "b"}},
        {"a//b", 0, {"a", "", "b"}},
        {"/a/", 0, {"", "a"}},
        {"C:\\dir\\f", 0, {"C:", "dir", "f"}},
        {"\\\\server\\share", 1, {"server", "share"}},
        {"vol:folder:file", 0, {"vol", "folder", "file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CPathStack stack;
        EXPECT_EQ(PathToStack(stack, CString(c.path)), c.network);
        std::vector<std::string> parts;
        for (POSITION p = stack.GetHeadPosition(); p != nullptr;)
            parts.push_back(Narrow(stack.GetNext(p)->GetComponent()));
        EXPECT_EQ(parts, c.parts);
        ClearPathList(stack);
        EXPECT_TRUE(stack.IsEmpty());
    }
}

TEST(PathTest, FileNameParts) {
    CString path("file.txt");
    GetPathFromFileName(path);
    EXPECT_EQ(Narrow(path), "file.txt");
    path = CString("/file.txt");
    GetPathFromFileName(path);
    EXPECT_EQ(Narrow(path), "/");
    path = CString("/a/b.c");
    GetBaseFileName(path);
    EXPECT_EQ(Narrow(path), "b.c");

    const struct {
        const char* path;
        const char* folder;
        const char* base;
        const char* extension;
    } cases[] = {
        {"/a/b/name.ext", "/a/b/", "name", "ext"},
        {"/a/b/name", "/a/b/", "name", ""},
        {"/a.b/c", "/a.b/", "", "b/c"}, // a dot in a folder name counts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CString folder;
        CString base;
        CString extension;
        GetFileNameComponents(CString(c.path), folder, base, extension);
        EXPECT_EQ(Narrow(folder), c.folder);
        EXPECT_EQ(Narrow(base), c.base);
        EXPECT_EQ(Narrow(extension), c.extension);
    }
    EXPECT_EQ(Narrow(RemoveFileExtension(CString(".profile"))), ".profile");
    EXPECT_EQ(Narrow(RemoveFileExtension(CString("a.b.c"))), "a.b");
}

TEST(PathTest, RelativeForms) {
    EXPECT_EQ(Relative("/Users/a/doc.oxa", "/Users/a/img/b.png"), "./img/b.png");
    EXPECT_EQ(Relative("/Users/a/doc.oxa", "/Users/c/b.png"), "../c/b.png");
    EXPECT_EQ(Relative("/Users/A/doc.oxa", "/users/a/x.png"), "./x.png");
    EXPECT_EQ(Relative("/Users/a/doc.oxa", "/Users/a/doc.oxa"), "./doc.oxa");
    EXPECT_EQ(Relative("rel/doc.oxa", "other/x.png"), "other/x.png");
    EXPECT_EQ(Relative("/a/doc.oxa", ""), "untouched");
    EXPECT_EQ(Relative("", "/x"), "/x");
}

TEST(PathTest, FullForms) {
    EXPECT_EQ(Full("/a/b/c.oxa", "../x/y"), "/a/x/y");
    EXPECT_EQ(Full("/a/b/c.oxa", "./x"), "/a/b/x");
    EXPECT_EQ(Full("/a/b/c.oxa", "."), "/a/b/");
    EXPECT_EQ(Full("/a/b/c.oxa", "../../x"), "/x");
    // Steps above the root stay at the root.
    EXPECT_EQ(Full("/a/b/c.oxa", "../../../../x"), "/x");
    EXPECT_EQ(Full("/a/b/c.oxa", "/abs/x"), "/abs/x");
    EXPECT_EQ(Full("", "./x"), "./x");
    EXPECT_EQ(Full("\\\\srv\\share\\doc.oxa", "./x"), "//srv/share/x");
}

TEST(PathTest, RelativeAndFullFormsRoundTripBeyond255Units) {
    std::string deep = "/root";
    for (int i = 0; i < 40; ++i)
        deep += "/folder" + std::to_string(i);
    const std::string base = deep + "/doc.oxa";
    const std::string target = deep.substr(0, deep.rfind('/')) + "/sibling/image.png";
    ASSERT_GT(target.size(), 255u);
    const std::string relative = Relative(base.c_str(), target.c_str());
    EXPECT_EQ(relative, "../sibling/image.png");
    EXPECT_EQ(Full(base.c_str(), relative.c_str()), target);
}

TEST(PathTest, AppendAndEquality) {
    CString out("same");
    EXPECT_TRUE(AppendToPath(out, CString("/a/b/c"), CString("x"), 1));
    EXPECT_EQ(Narrow(out), "/a/b/x");
    EXPECT_FALSE(AppendToPath(out, CString("/a"), CString("x"), 3));
    EXPECT_EQ(Narrow(out), "/a/b/x");

    EXPECT_TRUE(
        PathsAreEqual(CString("/a/b/doc.oxa"), CString("./x.png"), CString("/A/B/X.png"), false, false));
    EXPECT_TRUE(PathsAreEqual(CString("/a/b/"), CString("./x"), CString("/a/b/x"), true, false));
    EXPECT_TRUE(PathsAreEqual(CString("/a/b/"), CString("/a/b/temp/x"), CString("./x"), true, true));
    EXPECT_FALSE(PathsAreEqual(CString("/a/b/doc.oxa"), CString("../x"), CString("/a/b/x"), false, false));
}

TEST(PathTest, BasicPathExtensions) {
    const struct {
        const char* path;
        int dot;
        const char* withDot;
    } cases[] = {
        {"/a.b/c", -1, ""}, {"/x/.profile", 3, ".profile"}, {"/x/..", -1, ""},
        {"/x/.", -1, ""},   {"a.tar.gz", 5, ".gz"},         {"noext", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QZ::BasicPath::GetExtensionDotPos(CString(c.path)), c.dot);
        EXPECT_EQ(Narrow(QZ::BasicPath::GetExtension(CString(c.path), true)), c.withDot);
    }
    EXPECT_EQ(Narrow(QZ::BasicPath::GetExtension(CString("/x/.profile"), false)), "profile");
    EXPECT_EQ(Narrow(QZ::BasicPath::GetDirectoryName(CString("/a/b/c.txt"))), "/a/b/");
    EXPECT_EQ(QZ::BasicPath::GetFileNamePos(CString("name")), 0);
}

TEST(PathTest, ColonSeparatedFormsRoundTrip) {
    EXPECT_EQ(Narrow(QZ::Path::UnixToMac(CString("/Users/me/"))), "Macintosh HD:Users:me:");
    EXPECT_EQ(Narrow(QZ::Path::UnixToMac(CString("/a:b/c"))), "Macintosh HD:a/b:c");
    EXPECT_EQ(Narrow(QZ::Path::MacToUnix(CString("Other:x:"))), "/Volumes/Other/x/");
    EXPECT_TRUE(QZ::Path::UnixToMac(CString()).IsEmpty());
    for (const char* path : {"/Users/me/a b.oxa", "/", "/a:b/c/", "rel/x"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Narrow(QZ::Path::MacToUnix(QZ::Path::UnixToMac(CString(path)))), path);
    }
}

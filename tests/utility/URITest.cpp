#include "utility/files/CURI.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += text[i] < 0x80 ? char(text[i]) : '?';
    return out;
}

std::string Resolved(const char* base, const char* reference) {
    CURI uri{CString(base)};
    EXPECT_TRUE(uri.ChDir(CString(reference)));
    return Narrow(uri.ToString(false));
}

} // namespace

TEST(URITest, ParsesParts) {
    CURI uri{CString("HTTP://Hx:8080/A/b.html")};
    ASSERT_TRUE(uri.IsValidURI());
    CString scheme, authority, port, path, query, fragment;
    uri.GetParts(&scheme, &authority, &port, &path, &query, &fragment);
    EXPECT_EQ(Narrow(scheme), "http");
    EXPECT_EQ(Narrow(authority), "hx");
    EXPECT_EQ(Narrow(port), "8080");
    EXPECT_EQ(Narrow(path), "/A/b.html");
    EXPECT_EQ(Narrow(uri.ToString(false)), "http://hx:8080/A/b.html");

    CURI withQuery{CString("http://h/p?q=1#f")};
    withQuery.GetParts(nullptr, nullptr, nullptr, &path, &query, &fragment);
    EXPECT_EQ(Narrow(path), "/p?q=1#f");
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(fragment.IsEmpty());

    CURI drive{CString("file:///C:/dir")};
    drive.GetParts(nullptr, nullptr, nullptr, &path, nullptr, nullptr);
    EXPECT_EQ(Narrow(path), "/C|/dir");

    CURI mail{CString("mailto:someone")};
    EXPECT_TRUE(mail.IsValidURI());
    EXPECT_FALSE(mail.IsHierarchical());
    EXPECT_EQ(Narrow(mail.ToString(false)), "mailto:someone");
}

TEST(URITest, ValidationFailuresEmptyTheURI) {
    for (const char* text : {"a:b", "x1:y", "http://h/a\\b", "unknown://h/x"}) {
        SCOPED_TRACE(text);
        CURI uri{CString(text)};
        EXPECT_FALSE(uri.IsValidURI());
        EXPECT_EQ(Narrow(uri.GetScheme()), "unknown");
        EXPECT_TRUE(uri.ToString(false) == CString("unknown:"));
    }
    CURI relative{CString("docs/readme.txt")};
    EXPECT_TRUE(relative.IsValidURI());
    EXPECT_TRUE(relative.IsRelative());
    EXPECT_EQ(Narrow(relative.ToString(false)), "docs/readme.txt");
}

TEST(URITest, EscapeAndUnescape) {
    EXPECT_EQ(Narrow(CURI::Escape(CString("a b%c"), false)), "a%20b%25c");
    EXPECT_EQ(Narrow(CURI::Unescape(CString("%41%zz"), false)), "A%zz");
    EXPECT_EQ(Narrow(CURI::Unescape(CString("trail%4"), false)), "trail%4");
    // Non-ASCII text goes through UTF-8 both ways.
    const CString accented(u"caf\u00e9 \u4e2d");
    EXPECT_EQ(Narrow(CURI::Escape(accented, false)), "caf%c3%a9%20%e4%b8%ad");
    EXPECT_TRUE(CURI::Unescape(CURI::Escape(accented, false), false) == accented);
    // A broken UTF-8 sequence comes back as a replacement character, never as garbage bytes.
    EXPECT_TRUE(CURI::Unescape(CString("%ff"), false) == CString(u"\ufffd"));
}

TEST(URITest, ChDirResolvesReferences) {
    const struct {
        const char* reference;
        const char* result;
    } cases[] = {
        {"../x.png", "http://h/a/x.png"}, {"./", "http://h/a/b/"},     {"/top", "http://h/top"},
        {"//other/y", "http://other/y"},  {"http://k/", "http://k/"},  {"#frag", "http://h/a/b/%23frag"},
        {"?q", "http://h/a/b/?q"},        {"", "http://h/a/b/c.html"}, {"d/e", "http://h/a/b/d/e"},
        {"../../../../z", "http://h/z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(Resolved("http://h/a/b/c.html", c.reference), c.result);
    }
    EXPECT_EQ(Resolved("a/b", "../../.."), "../../");
}

TEST(URITest, MakeRelativeAndBackToAbsolute) {
    const struct {
        const char* uri;
        const char* base;
        const char* relative;
    } cases[] = {
        {"http://h/a/b/c.html", "http://h/a/d/e.html", "../b/c.html"},
        {"http://h/a/b/c.html", "http://h/a/b/", "c.html"},
        {"http://h/a/b/", "http://h/a/b/x.html", "./"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        CURI uri{CString(c.uri)};
        const CURI base{CString(c.base)};
        ASSERT_TRUE(uri.MakeRelativeURI(base, true));
        EXPECT_TRUE(uri.IsRelative());
        EXPECT_EQ(Narrow(uri.ToString(false)), c.relative);
        ASSERT_TRUE(uri.MakeAbsoluteURI(base));
        EXPECT_EQ(Narrow(uri.ToString(false)), c.uri);
    }
    CURI other{CString("http://elsewhere/x")};
    EXPECT_FALSE(other.MakeRelativeURI(CURI{CString("http://h/a/")}, true));
    CURI absolute{CString("http://h/x")};
    EXPECT_FALSE(absolute.MakeAbsoluteURI(CURI{CString("http://h/")}));
}

TEST(URITest, Relations) {
    const CURI ab{CString("http://h/a/b")};
    const CURI a{CString("http://h/a")};
    EXPECT_EQ(ab.GetRelation(a, true), 1);
    EXPECT_EQ(a.GetRelation(ab, true), 3);
    EXPECT_EQ(CURI{CString("http://h:80/a")}.GetRelation(a, true), 2);
    EXPECT_EQ(CURI{CString("http://h/A")}.GetRelation(a, false), 2);
    EXPECT_EQ(CURI{CString("http://h/A")}.GetRelation(a, true), 0);
    EXPECT_EQ(CURI{CString("http://g/a")}.GetRelation(a, true), 0);
    EXPECT_EQ(CURI{CString("rel/a")}.GetRelation(a, true), 0);
    EXPECT_EQ(CURI::GetRelationByString(CString("mailto:x"), CString("mailto:x"), false), 2);
}

TEST(URITest, IPAddresses) {
    for (const char* good : {"10.0.0.255", "0.0.0.0", "1.2.3.4x"})
        EXPECT_TRUE(CURI::IsIPAddress(CString(good))) << good;
    for (const char* bad :
         {"10.0.0.256", "10.00.0.1", "1.2.3", "1.2.3.4.5", "1..2.3", "1.2.3.", "99999999999.1.1.1"})
        EXPECT_FALSE(CURI::IsIPAddress(CString(bad))) << bad;
}

TEST(URITest, UnknownTextAndLocalPaths) {
    CURI uri;
    EXPECT_TRUE(uri.UnknownToURI(CString("server/x"), CString("http")));
    EXPECT_EQ(Narrow(uri.ToString(false)), "http://server/x");
    EXPECT_TRUE(uri.UnknownToURI(CString("/Users/me/a b.oxa"), CString("http")));
    EXPECT_EQ(Narrow(uri.ToString(false)), "file:///Users/me/a%20b.oxa");
    EXPECT_EQ(Narrow(uri.ToLocalPath()), "/Users/me/a b.oxa");
    EXPECT_TRUE(uri.UnknownToURI(CString("../x"), CString("http")));
    EXPECT_TRUE(uri.IsRelative());
    EXPECT_EQ(Narrow(uri.ToString(false)), "../x");
    EXPECT_FALSE(uri.UnknownToURI(CString(), CString("http")));
    EXPECT_FALSE(uri.UnknownToURI(CString("http://"), CString("http")));
    EXPECT_EQ(Narrow(uri.GetScheme()), "http");

    const CString local(u"/tmp/\u00e9t\u00e9/#1 x.png");
    uri.LocalPathToURI(local);
    EXPECT_TRUE(uri.IsAbsolute());
    EXPECT_TRUE(uri.ToLocalPath() == local);
    CURI network;
    network.LocalPathToURI(CString("//server/share/f"));
    EXPECT_EQ(Narrow(network.ToString(false)), "file://server/share/f");
    EXPECT_EQ(Narrow(network.ToLocalPath()), "//server/share/f");
    EXPECT_TRUE(CURI{CString("http://h/x")}.ToLocalPath().IsEmpty());
}

TEST(URITest, NamesAndSplitting) {
    const CURI uri{CString("http://h/dir/name.tar.gz")};
    EXPECT_EQ(Narrow(uri.GetFilename(false)), "name.tar.gz");
    EXPECT_EQ(Narrow(uri.GetFilename(true)), "name.tar");
    EXPECT_EQ(Narrow(uri.GetExtension(false)), ".gz");
    EXPECT_TRUE(uri.IsOfFileType(CString("other.GZ")));
    EXPECT_FALSE(uri.IsOfFileType(CString("noext")));
    EXPECT_TRUE(CURI{CString("http://h/dir/")}.GetFilename(false).IsEmpty());

    CStringArray segments;
    bool leading = false;
    bool trailing = false;
    CURI::SplitPath(CString("/a//b/"), segments, &leading, &trailing);
    ASSERT_EQ(segments.GetSize(), 2);
    EXPECT_TRUE(leading && trailing);
    EXPECT_EQ(Narrow(CURI::JoinPath(segments, true, true)), "/a/b/");
    segments.RemoveAll();
    EXPECT_EQ(Narrow(CURI::JoinPath(segments, true, true)), "/");
}

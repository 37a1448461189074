#include "framework/TempFolder.h"
#include "platform/toolbox/resources/Resources.h"
#include "scriptcompiler/QsError.h"
#include "scriptcompiler/QsMsgsInternal.h"
#include "scriptcompiler/authoring/AuthPackageManager.h"
#include "scriptcompiler/authoring/CAuthQSCompiler.h"
#include "scriptcompiler/authoring/CQuillscriptMessage.h"
#include "scriptcompiler/authoring/CQuillscriptScan.h"
#include "utility/files/ZadozuUtilities.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::u16string U(const unsigned short* text) {
    return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

CString C(const char16_t* text) {
    return CString(text);
}

// A host with a document of three scenes, settings, a builder's warning list and an errors panel.
class TestHost : public AuthCompilerHost {
public:
    TestHost() { Register(this); }
    ~TestHost() override { Register(nullptr); }

    CZadozuDoc* FindCurrentDocument(CString&) override { return document; }
    CString GetRootPathName(CZadozuDoc*) override { return root; }
    CString GetPublishString(CZadozuDoc*, const unsigned short* name) override {
        return U(name) == u"Package Paths" ? documentPaths : CString();
    }
    int GetPublishInt(CZadozuDoc*, const unsigned short* name, int defaultValue) override {
        auto it = settings.find(U(name));
        return it == settings.end() ? defaultValue : it->second;
    }
    CString GetPlayerClassPath(CZadozuDoc*) override { return playerClassPath; }

    int GetDocumentSetting(const unsigned short*, const unsigned short* name) override {
        auto it = settings.find(U(name));
        return it == settings.end() ? -1 : it->second;
    }
    CString GetIncludeBasePath() override { return includeBase; }
    std::vector<CDocumentPage*> GetScenePages(CDocumentPage* page) override {
        for (CDocumentPage* scene : scenes) {
            if (scene == page)
                return scenes;
        }
        return {};
    }
    int GetFrameCount(CDocumentPage* page) override { return frames[page]; }
    CDocumentPage* FindPage(CDocumentPage*, const unsigned short* name) override {
        auto it = pageNames.find(U(name));
        return it == pageNames.end() ? nullptr : it->second;
    }
    void ShowBuilderWarning(CMovieBuilder*, int number, CPicObj*) override {
        builderWarnings.push_back(number);
    }
    int GetFeatureSupport(const unsigned short*) override { return featureAnswer; }
    bool OpenErrorsPanel() override { return hasPanel; }
    void MarkErrorsShown() override { errorsShown = true; }
    void AppendError(CCompilerErrorLoc* loc, const unsigned short* location, const unsigned short* message,
                     const unsigned short*) override {
        sent.push_back({U(location), U(message), U(loc->m_fileName), loc->m_container, loc->m_line});
    }

    struct Sent {
        std::u16string location;
        std::u16string message;
        std::u16string fileName;
        void* container;
        int line;
    };

    std::map<std::u16string, int> settings;
    CZadozuDoc* document = nullptr;
    CString root;
    CString documentPaths;
    CString playerClassPath;
    CString includeBase;
    std::vector<CDocumentPage*> scenes;
    std::map<CDocumentPage*, int> frames;
    std::map<std::u16string, CDocumentPage*> pageNames;
    std::vector<int> builderWarnings;
    int featureAnswer = 0;
    bool hasPanel = true;
    bool errorsShown = false;
    std::vector<Sent> sent;
};

CDocumentPage* Page(int n) {
    return reinterpret_cast<CDocumentPage*>(static_cast<uintptr_t>(0x1000 * n));
}

std::unique_ptr<CAuthQSCompiler> MakeCompiler(int player = 8, int scriptVersion = 1,
                                              CDocumentPage* page = nullptr,
                                              CMovieBuilder* builder = nullptr) {
    return std::make_unique<CAuthQSCompiler>(page, nullptr, builder, player, nullptr,
                                             QuillscriptCompiler::kFrame, 0, scriptVersion);
}

void Compile(CAuthQSCompiler& compiler, const char* script) {
    compiler.CompileScript(const_cast<char*>(script), QuillscriptCompiler::kUTF8, true);
}

std::vector<unsigned> Numbers(const CAuthQSCompiler& compiler) {
    std::vector<unsigned> numbers;
    for (const auto& error : compiler.GetErrors())
        numbers.push_back(error->GetErrorNumber());
    return numbers;
}

TEST(CAuthQSCompilerTest, CollectsEveryReportUntilCleaned) {
    auto compiler = MakeCompiler();
    Compile(*compiler, "x = ;\ny = ;\n");
    EXPECT_EQ(Numbers(*compiler), (std::vector<unsigned>{1004, 1004}));
    EXPECT_EQ(compiler->GetErrors()[1]->GetLine(), 2);
    EXPECT_TRUE(compiler->ErrorsExist());
    compiler->CleanCompiler();
    EXPECT_TRUE(compiler->GetErrors().empty());
}

TEST(CAuthQSCompilerTest, DumpErrorsKeepsTheBatchUnderAHundred) {
    TestHost host;
    auto compiler = MakeCompiler();
    Compile(*compiler, "a = ;\nb = ;\nc = ;\nd = ;\ne = ;\n");
    ASSERT_EQ(compiler->GetErrors().size(), 5u);
    CCompilerErrorLoc loc;
    int container = 0;
    loc.m_container = &container;

    gTotalErrors = 98;
    compiler->DumpErrors(char16_units(u"Scene 1: Frame 1:"), &loc);
    ASSERT_EQ(host.sent.size(), 2u);
    EXPECT_EQ(gTotalErrors, 103);
    EXPECT_TRUE(host.errorsShown);
    EXPECT_EQ(host.sent[1].location, u"Scene 1: Frame 1, Line 2");
    EXPECT_EQ(host.sent[1].line, 1);
    EXPECT_EQ(host.sent[1].container, &container);
    compiler->DumpErrors(char16_units(u"Scene 1: Frame 1:"), &loc);
    EXPECT_EQ(host.sent.size(), 2u);

    host.sent.clear();
    gTotalErrors = -1;
    compiler->DumpErrors(nullptr, &loc);
    EXPECT_EQ(host.sent.size(), 5u);
    EXPECT_EQ(gTotalErrors, -1);
    EXPECT_EQ(host.sent[0].location, u", Line 1");

    // Without a location record or a panel nothing is sent, and the errors stay collected.
    host.sent.clear();
    compiler->DumpErrors(nullptr, nullptr);
    host.hasPanel = false;
    compiler->DumpErrors(nullptr, &loc);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(compiler->GetErrors().size(), 5u);
}

TEST(CAuthQSCompilerTest, ErrorsOfAnIncludedFileNameTheirFile) {
    TempFolder folder;
    folder.Write("doc/lib/u.qs", "x = ;\n");
    folder.Write("doc/movie.oxa", "");
    TestHost host;
    host.includeBase = folder.Text("doc/movie.oxa");
    auto compiler = std::make_unique<CAuthQSCompiler>(nullptr, nullptr, nullptr, 8, nullptr,
                                                      QuillscriptCompiler::kFrame, 0x200, 1);
    Compile(*compiler, "#include \"lib/u.qs\"\n");
    ASSERT_EQ(Numbers(*compiler), (std::vector<unsigned>{1004}));
    CCompilerErrorLoc loc;
    int container = 0;
    loc.m_container = &container;
    compiler->DumpErrors(char16_units(u"Frame 1:"), &loc);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].fileName, U(folder.Text("doc/lib/u.qs")));
    EXPECT_EQ(host.sent[0].location, host.sent[0].fileName + u", Line 1");
    EXPECT_EQ(host.sent[0].container, nullptr);
    EXPECT_EQ(host.sent[0].line, 0);
}

TEST(CAuthQSCompilerTest, ResolveIncludeJoinsTheDocumentFolder) {
    TempFolder folder;
    folder.Write("lib/u.qs", "x = 1;\n");
    folder.Write("movie.oxa", "");
    TestHost host;
    auto compiler = MakeCompiler();
    EXPECT_EQ(U(compiler->ResolveInclude(char16_units(u"lib/u.qs"), nullptr).c_str()), u"lib/u.qs");
    host.includeBase = folder.Text("movie.oxa");
    EXPECT_EQ(U(compiler->ResolveInclude(char16_units(u"lib/u.qs"), nullptr).c_str()),
              U(folder.Text("lib/u.qs")));
    // The including file is the next candidate.
    host.includeBase = CString();
    EXPECT_EQ(U(compiler->ResolveInclude(char16_units(u"lib/u.qs"), folder.Text("main.qs")).c_str()),
              U(folder.Text("lib/u.qs")));
    EXPECT_EQ(U(compiler->ResolveInclude(char16_units(u"lib/missing.qs"), folder.Text("main.qs")).c_str()),
              u"lib/missing.qs");
}

TEST(CAuthQSCompilerTest, SceneHooksCountTheFramesOfEarlierScenes) {
    TestHost host;
    host.scenes = {Page(1), Page(2), Page(3)};
    host.frames = {{Page(1), 10}, {Page(2), 5}, {Page(3), 7}};
    host.pageNames = {{u"last", Page(3)}};
    unsigned short last[] = {'l', 'a', 's', 't', 0};
    unsigned short other[] = {'n', 'o', 'n', 'e', 0};

    auto middle = MakeCompiler(8, 1, Page(2));
    EXPECT_EQ(middle->ResolveScene(nullptr), 10);
    EXPECT_EQ(middle->ResolveScene(last), 15);
    EXPECT_EQ(middle->ResolveScene(other), 10);
    EXPECT_EQ(middle->ResolveNextScene(), 15);
    EXPECT_EQ(middle->ResolvePrevScene(), 0);
    auto first = MakeCompiler(8, 1, Page(1));
    EXPECT_EQ(first->ResolvePrevScene(), 0);
    auto end = MakeCompiler(8, 1, Page(3));
    EXPECT_EQ(end->ResolveNextScene(), 15);

    // A symbol's page, or none, answers 0 everywhere.
    for (CDocumentPage* page : {Page(9), static_cast<CDocumentPage*>(nullptr)}) {
        auto symbol = MakeCompiler(8, 1, page);
        EXPECT_EQ(symbol->ResolveScene(nullptr), 0);
        EXPECT_EQ(symbol->ResolveScene(last), 0);
        EXPECT_EQ(symbol->ResolveNextScene(), 0);
        EXPECT_EQ(symbol->ResolvePrevScene(), 0);
    }
}

TEST(CAuthQSCompilerTest, SettingsFallBackToPreferencesAndDefaults) {
    {
        TestHost host;
        EXPECT_EQ(CAuthQSCompiler::GetDocumentPlayerVersion(), 115);
        EXPECT_EQ(CAuthQSCompiler::GetDocumentScriptVersion(6), 1);
        EXPECT_EQ(CAuthQSCompiler::GetDocumentScriptVersion(7), 2);
        host.WriteProfileInt(char16_units(u"VectorDefault"), char16_units(u"Version"), 9);
        EXPECT_EQ(CAuthQSCompiler::GetDocumentPlayerVersion(), 9);
        host.settings[u"Version"] = 6;
        host.settings[u"QuillscriptVersion"] = 2;
        EXPECT_EQ(CAuthQSCompiler::GetDocumentPlayerVersion(), 6);
        EXPECT_EQ(CAuthQSCompiler::GetDocumentScriptVersion(6), 2);
    }
    // The headless host has no document: the preference defaults apply.
    EXPECT_EQ(CAuthQSCompiler::GetDocumentPlayerVersion(), 115);
}

TEST(CAuthQSCompilerTest, ScriptVersionZeroTakesTheDocumentsOne) {
    TestHost host;
    host.settings[u"QuillscriptVersion"] = 2;
    // Version 2 reserves the class keywords, so `class` is no longer a plain name.
    auto fromDocument = MakeCompiler(8, 0);
    Compile(*fromDocument, "class = 1;\n");
    EXPECT_TRUE(fromDocument->ErrorsExist());
    auto explicitOne = MakeCompiler(8, 1);
    Compile(*explicitOne, "class = 1;\n");
    EXPECT_FALSE(explicitOne->ErrorsExist());

    CString text = C(u"var v = 1;");
    QsNode* tree = nullptr;
    EXPECT_TRUE(explicitOne->ParseString(QuillscriptCompiler::kFrame, text, 0, &tree, 0, 0));
    EXPECT_NE(tree, nullptr);
}

TEST(CAuthQSCompilerTest, EvalTargetsFollowTheDocumentsPlayer) {
    TestHost host;
    auto compiler = MakeCompiler(6);
    Compile(*compiler, "eval(\"x\") = 1;\n");
    EXPECT_EQ(Numbers(*compiler), (std::vector<unsigned>{1025}));
    host.settings[u"Version"] = 5;
    auto older = MakeCompiler(6);
    Compile(*older, "eval(\"x\") = 1;\n");
    EXPECT_TRUE(older->GetErrors().empty());
}

TEST(CAuthQSCompilerTest, FeaturesAndWarningsGoThroughTheHost) {
    {
        // Headless: no player library, so the feature is not supported.
        auto compiler = MakeCompiler(8);
        Compile(*compiler, "fscommand2(\"x\");\n");
        EXPECT_EQ(Numbers(*compiler), (std::vector<unsigned>{1205}));
    }
    TestHost host;
    host.featureAnswer = 1;
    auto compiler = MakeCompiler(8);
    Compile(*compiler, "fscommand2(\"x\");\n");
    EXPECT_TRUE(compiler->GetErrors().empty());

    compiler->ShowWarning(5);
    EXPECT_TRUE(host.builderWarnings.empty());
    auto* builder = reinterpret_cast<CMovieBuilder*>(&host);
    auto exporting = MakeCompiler(8, 1, nullptr, builder);
    exporting->ShowWarning(5);
    EXPECT_EQ(host.builderWarnings, std::vector<int>{5});
}

TEST(CAuthQSCompilerTest, LineEndAndSpaceFixes) {
    struct Case {
        const char16_t* input;
        const char16_t* crlf;
        const char16_t* lf;
    } cases[] = {
        {u"\r\n\rx", u"\r\n\r\nx", u"\n\nx"},
        {u"\n", u"\r\n", u"\n"},
        {u"a\rb\nc\r", u"a\r\nb\r\nc\r", u"a\nb\nc"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input, c.input + std::char_traits<char16_t>::length(c.input)));
        EXPECT_EQ(U(FixCRLF(char16_units(c.input))), c.crlf);
        EXPECT_EQ(U(FixLF(char16_units(c.input))), c.lf);
    }
    EXPECT_EQ(U(ReplaceNoBreakSpace(char16_units(u"a\u00CAb\u00A0c"))), u"a b\u00A0c");
    EXPECT_EQ(U(CStringToWideStr(C(u"abc")).c_str()), u"abc");
    EXPECT_EQ(U(WideStrToCString(nullptr)), u"");
}

std::vector<std::u16string> ClassPaths(const QsPackageManager& manager) {
    std::vector<std::u16string> paths;
    for (const char16string& path : manager.GetClassPaths())
        paths.push_back(U(path.c_str()));
    return paths;
}

std::u16string ConfigurationFolder() {
    CString folder = ZadozuUtilities::GetConfigurationPath(false, ZadozuUtilities::kUserConfig);
    return U(folder.Left(folder.GetLength() - 1));
}

TEST(AuthPackageManagerTest, WithoutADocumentTheBuiltInFolderServes) {
    TestHost host;
    AuthPackageManager manager;
    std::u16string classes = ConfigurationFolder() + u"/Classes";
    EXPECT_EQ(ClassPaths(manager), (std::vector<std::u16string>{classes + u"/OP8/", classes + u"/"}));
    EXPECT_EQ(manager.GetCurrentPlayerVersion(), 115);
    EXPECT_EQ(manager.GetCurrentQSVersion(), 2);
    char16string qso;
    manager.GetQSOPath(qso);
    EXPECT_EQ(U(qso.c_str()), classes + u"/qso/");
    // The first run wrote the default class path.
    EXPECT_EQ(
        U(host.GetProfileString(char16_units(u"ActionsInspector"), char16_units(u"Package Paths"), nullptr)),
        u".;$(UserConfig)/Classes");
    EXPECT_EQ(host.GetProfileInt(char16_units(u"ActionsInspector"), char16_units(u"Classpath State"), 0), 1);

    // A user's own value stays, and a single space means none.
    host.WriteProfileString(char16_units(u"ActionsInspector"), char16_units(u"Package Paths"),
                            char16_units(u" "));
    AuthPackageManager none;
    EXPECT_TRUE(none.GetClassPaths().empty());
}

TEST(AuthPackageManagerTest, DocumentPathsComeFirstAndPlayerFoldersFollow) {
    TempFolder folder;
    TestHost host;
    host.document = reinterpret_cast<CZadozuDoc*>(&host);
    folder.Write("movie.oxa", "");
    host.root = folder.Text("movie.oxa");
    host.documentPaths = C(u"lib;/abs/x;");
    host.settings[u"Version"] = 9;
    std::u16string root = U(folder.Text()) + u"/";
    std::u16string classes = ConfigurationFolder() + u"/Classes";
    {
        AuthPackageManager manager;
        EXPECT_EQ(ClassPaths(manager),
                  (std::vector<std::u16string>{root + u"lib/", u"/abs/x/", root, classes + u"/OP9/",
                                               classes + u"/OP8/", classes + u"/"}));
        EXPECT_EQ(manager.GetCurrentPlayerVersion(), 9);
        // A copy has the same paths and versions.
        std::unique_ptr<QsPackageManager> copy(manager.GetNewQsPackageManager());
        EXPECT_EQ(ClassPaths(*copy), ClassPaths(manager));
        EXPECT_EQ(copy->GetCurrentPlayerVersion(), 9);
    }
    // The target player's own class path takes the place of the player folders.
    host.playerClassPath = C(u"/players/p1/classes");
    AuthPackageManager manager;
    EXPECT_EQ(ClassPaths(manager), (std::vector<std::u16string>{root + u"lib/", u"/abs/x/", root,
                                                                u"/players/p1/classes/", classes + u"/"}));
}

TEST(AuthPackageManagerTest, CompilersAndErrorOutput) {
    TestHost host;
    AuthPackageManager manager;
    manager.SetGenOptions(0x40000);
    std::unique_ptr<QuillscriptCompiler> compiler(
        manager.GetNewQuillscriptCompiler(0, nullptr, QuillscriptCompiler::kFrame, false, false));
    auto* authoring = dynamic_cast<CAuthQSCompiler*>(compiler.get());
    ASSERT_NE(authoring, nullptr);
    authoring->CompileScript(const_cast<char*>("x = ;"), QuillscriptCompiler::kUTF8, true);
    EXPECT_TRUE(manager.DumpErrors(compiler.get(), char16_units(u"C.qs: ")));
    ASSERT_FALSE(host.sent.empty());
    EXPECT_EQ(host.sent.back().line, 0);
    EXPECT_EQ(host.sent.back().location, u"C.qs , Line 1");
    QuillscriptCompiler plain(8, nullptr, QuillscriptCompiler::kFrame, 0, 1);
    EXPECT_FALSE(manager.DumpErrors(&plain, nullptr));
    // A compiler asked to find its own classes gets a manager of its own.
    CAuthQSCompiler own(nullptr, nullptr, nullptr, 8, nullptr, QuillscriptCompiler::kFrame, 0, 2, true);
    own.CompileScript(const_cast<char*>("x = 1;"), QuillscriptCompiler::kUTF8, true);
    EXPECT_FALSE(own.ErrorsExist());
}

TEST(CQuillscriptScanTest, TokensCountWhatTheyConsume) {
    const char16_t* text = u"  x /* c */ += \"s\"\r\n// end\r\n 12;";
    CQuillscriptScan scan;
    scan.PushStream(char16_units(text));
    struct Expected {
        int kind;
        std::u16string text;
        int display;
        int consumed;
        int quote;
    } expected[] = {
        // The editors colour comments, so they come as tokens too.
        {500, u"x", 0, 3, 0},    {503, u" c ", 0, 8, 0}, {513, u"+=", 2, 3, 0}, {504, u"s", 0, 4, '"'},
        {502, u" end", 0, 8, 0}, {505, u"12", 0, 5, 0},  {';', u";", 0, 1, 0},  {501, u"", 0, 0, 0},
    };
    int total = 0;
    for (const Expected& e : expected) {
        CQuillscriptToken token;
        scan.GetToken(token);
        SCOPED_TRACE(e.kind);
        EXPECT_EQ(token.m_kind, e.kind);
        EXPECT_EQ(U(token.m_text), e.text);
        EXPECT_EQ(token.m_displayLength, e.display);
        EXPECT_EQ(token.m_consumedLength, e.consumed);
        EXPECT_EQ(token.m_quote, e.quote);
        total += token.m_consumedLength;
    }
    EXPECT_EQ(total, static_cast<int>(std::char_traits<char16_t>::length(text)));

    // An offset inside a token counts that token; the count's lengths reach the offset.
    for (int offset : {1, 3, 4, 14, 15, 30, 32}) {
        SCOPED_TRACE(offset);
        scan.Reset();
        scan.PushStream(char16_units(text));
        int count = scan.GetTokenOffset(offset);
        scan.Reset();
        scan.PushStream(char16_units(text));
        int reached = scan.SetTokenOffset(count);
        EXPECT_GE(reached, offset);
        scan.Reset();
        scan.PushStream(char16_units(text));
        EXPECT_LT(scan.SetTokenOffset(count - 1), offset);
    }
}

TEST(CQuillscriptScanTest, IdentifierTestsAndUnescaping) {
    EXPECT_TRUE(CQuillscriptScan::IsIdentifierChar('_'));
    EXPECT_TRUE(CQuillscriptScan::IsIdentifierCharA('7'));
    EXPECT_FALSE(CQuillscriptScan::IsIdentifierChar('.'));
    EXPECT_TRUE(CQuillscriptScan::IsValidIdentifier(char16_units(u"a1")));
    EXPECT_FALSE(CQuillscriptScan::IsValidIdentifier(char16_units(u"a.b")));
    EXPECT_FALSE(CQuillscriptScan::IsValidIdentifier(char16_units(u"1a")));
    EXPECT_EQ(U(CQuillscriptScan::UnescapeStringLiteral(char16_units(u"a\\tb\\u0041"))), u"a\tbA");
}

TEST(CQuillscriptMessageTest, LoadsTheMessageResourceOnFirstUse) {
    QsMsgsInternal::Unload();
    std::ifstream in(std::string(ORVEX_SOURCE_DIR) + "/resources/scriptcompiler/QsMessages.xml",
                     std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AddApplicationResource(kQsMessagesResType, kQsMessagesResID, bytes);
    CString text;
    EXPECT_TRUE(CQuillscriptMessage::GetErrorMessage(1179, text));
    CQuillscriptMessage::ConvertNewlinesInText(text);
    EXPECT_NE(text.Find(char16_units(u"%1")), -1);
    EXPECT_EQ(U(CQuillscriptMessage::GetFieldText(3)), u"Unknown field ID #003");
    RemoveApplicationResource(kQsMessagesResType, kQsMessagesResID);
    QsMsgsInternal::Unload();

    // Without the resource the tables stay empty: every number gets the unknown text.
    EXPECT_FALSE(CQuillscriptMessage::GetErrorMessage(1179, text));
    EXPECT_EQ(U(text), u"Unknown error ID #1179");
    QsMsgsInternal::Unload();
}

} // namespace

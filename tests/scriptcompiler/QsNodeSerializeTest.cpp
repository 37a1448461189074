#include "scriptcompiler/QsClassScopeMap.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsSymbolTable.h"
#include "scriptcompiler/QscArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Output(QscArchive& archive) {
    const unsigned char* data = archive.GetOutput().GetBuffer();
    return Bytes(data, data + archive.GetOutput().GetLength());
}

Bytes StoreTree(QsNode* tree, bool* failed = nullptr) {
    QscArchive archive;
    archive.Open(nullptr, kQscArchiveStore);
    QsNode::SerializeNode(archive, tree);
    if (failed)
        *failed = archive.HasFailed();
    return Output(archive);
}

// The tree read from the bytes, one reference held, or null after a failed read.
QsNode* LoadTree(const Bytes& bytes, bool* allRead = nullptr) {
    QscArchive archive;
    archive.GetInput().SetData(bytes);
    QsNode* tree = nullptr;
    QsNode::SerializeNode(archive, tree);
    if (allRead)
        *allRead = archive.GetRemaining() == 0;
    EXPECT_EQ(archive.HasFailed(), tree == nullptr);
    return tree;
}

Bytes StoreScope(QsScope* scope) {
    QscArchive archive;
    archive.Open(nullptr, kQscArchiveStore);
    scope->Serialize(archive);
    return Output(archive);
}

// Little-endian writers for hand-made archives.
struct Writer {
    Bytes bytes;
    Writer& Byte(unsigned value) {
        bytes.push_back(static_cast<unsigned char>(value));
        return *this;
    }
    Writer& DWord(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
        return *this;
    }
    Writer& Wide(const char16_t* text) {
        std::u16string s(text);
        DWord(static_cast<uint32_t>(s.size() + 1));
        for (char16_t c : s)
            Byte(c & 0xFF).Byte(c >> 8);
        return Byte(0).Byte(0);
    }
    // A node reference's presence byte, kind and common header (version 1, line 1).
    Writer& Node(int kind) {
        Byte(1).DWord(static_cast<uint32_t>(kind)).Byte(1).DWord(0).DWord(0).DWord(0).DWord(1);
        return Wide(u"");
    }
    Writer& NoNode() { return Byte(0); }
};

// The flags an archive keeps: whether a method had a body steers only its own parse.
int StoredFlags(const QsNode* node) {
    return node->kind == kQsFunction ? node->flags & ~kQsDeclarationOnly : node->flags;
}

// The first difference between two trees in the members an archive keeps, or "".
std::string Difference(const QsNode* a, const QsNode* b, const std::string& path = "root") {
    if (!a || !b)
        return (a == b) ? "" : path + ": presence";
    if (a->kind != b->kind || a->code != b->code || a->extra != b->extra ||
        StoredFlags(a) != StoredFlags(b) || a->text != b->text || a->line != b->line ||
        a->origin != b->origin || a->statement != b->statement || a->GetTypeName() != b->GetTypeName() ||
        !(a->value == b->value || (a->value != a->value)))
        return path + ": kind " + std::to_string(a->kind) + " vs " + std::to_string(b->kind) + " code " +
               std::to_string(a->code) + "/" + std::to_string(b->code) + " extra " +
               std::to_string(a->extra) + "/" + std::to_string(b->extra) + " flags " +
               std::to_string(a->flags) + "/" + std::to_string(b->flags);
    size_t count = std::max(a->GetNumChild(), b->GetNumChild());
    for (size_t i = 0; i < count; ++i) {
        std::string inner = Difference(a->Kid(i), b->Kid(i), path + "/" + std::to_string(i));
        if (!inner.empty())
            return inner;
    }
    return "";
}

struct Parsed {
    QsCompiler driver;
    QsNode* tree = nullptr;
};

void Parse(Parsed& parsed, int actionType, const char16_t* text, int player, int scriptVersion,
           unsigned long options = 1) {
    parsed.driver.ParseString(actionType, reinterpret_cast<const unsigned short*>(text), options,
                              &parsed.tree, player, scriptVersion);
}

TEST(QsNodeSerializeTest, ParseTreesRoundTripByteForByte) {
    struct Case {
        int actionType;
        int scriptVersion;
        const char16_t* text;
    } const cases[] = {
        {1, 1,
         u"x = 1 + 2 * y; s = \"a\\nb\"; trace(substring(s, 1, 2) + length(s) + chr(65) + ord(\"A\"));"},
        {1, 1, u"if (x > 3) { play(); } else { stop(); }\nwhile (i < 3) { i++; }\ndo { i--; } while (i);"},
        {1, 1, u"for (var k = 0; k < 2; k++) { continue; }\nfor (var p in o) { break; }"},
        {1, 1, u"gotoAndPlay(\"intro\"); gotoAndStop(5); setProperty(\"c\", _alpha, 50); _root._x = 3;"},
        {1, 1, u"startDrag(\"c\", true, 1, 2, 3, 4); stopDrag(); duplicateMovieClip(\"a\", \"b\", 1);"},
        {1, 1, u"removeMovieClip(\"b\"); tellTarget(\"t\") { nextFrame(); } ifFrameLoaded(5) { play(); }"},
        {1, 1, u"fscommand(\"a\", \"b\"); getURL(\"u\", \"_blank\", \"POST\"); loadMovie(\"m\", 1);"},
        {1, 1, u"unloadMovieNum(2); print(\"c\", \"bmax\"); toggleHighQuality(); stopAllSounds(); call(3);"},
        {1, 1, u"a = [1, [2], 3]; o = {k: true, n: null}; with (o) { delete k; }"},
        {1, 1, u"switch (x) { case 1: trace(1); break; default: trace(2); }"},
        {1, 1, u"function f(a, b) { var c = a; return c + b; } q = new Array(3); q[0] = eval(\"x\");"},
        {1, 1, u"try { throw 1; } catch (e) { trace(e); } finally { x = typeof x; }"},
        {1, 1, u"// note\n/* block */\n#strict\nstop();"},
        {2, 1, u"on (release, keyPress \"<Left>\") { play(); }\non (press) { stop(); }"},
        {3, 1, u"onClipEvent (load) { stop(); }\nonClipEvent (enterFrame) { _x++; }"},
        {4, 1, u"#initclip 3\nstop();\n#endinitclip"},
        {5, 2,
         u"dynamic class a.b.Shape extends Base implements IShape {\n"
         u"  private var m_w:Number = 1;\n  static var count:Number;\n"
         u"  function Shape(w:Number) { m_w = w; count++; }\n"
         u"  public function get width():Number { return m_w; }\n"
         u"  public function set width(v:Number):Void { m_w = v; }\n"
         u"  function area(h:Number):Number { var s:String = \"x\"; return m_w * h; }\n}"},
        {5, 2, u"interface IShape extends IBase {\n  function area(h:Number):Number;\n}"},
        {5, 2, u"intrinsic class Native {\n  function f():Void;\n  function g() { }\n  var v:Number;\n}"},
    };
    for (const auto& c : cases) {
        std::u16string text(c.text);
        SCOPED_TRACE(std::string(
            text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(40, text.size()))));
        Parsed parsed;
        // Init-clip blocks are accepted only with their option.
        Parse(parsed, c.actionType, c.text, 7, c.scriptVersion, c.actionType == 4 ? 0x101 : 1);
        ASSERT_NE(parsed.tree, nullptr);
        bool failed = true;
        Bytes first = StoreTree(parsed.tree, &failed);
        EXPECT_FALSE(failed);
        bool allRead = false;
        QsNode* loaded = LoadTree(first, &allRead);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(allRead);
        EXPECT_EQ(StoreTree(loaded), first);
        EXPECT_EQ(Difference(parsed.tree, loaded), "");
        loaded->Release();
    }
}

TEST(QsNodeSerializeTest, ClassTreeKeepsNamesFlagsAndScope) {
    Parsed parsed;
    Parse(parsed, 5,
          u"dynamic class Shape {\n  var w:Number;\n  function area(h:Number):Number { return w * h; }\n}", 7,
          2);
    ASSERT_NE(parsed.tree, nullptr);
    QsNode* loaded = LoadTree(StoreTree(parsed.tree));
    ASSERT_NE(loaded, nullptr);
    QsNode* cls = loaded->Kid(0);
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(cls->kind, kQsClass);
    EXPECT_EQ(cls->text, QsWide("Shape"));
    EXPECT_EQ(cls->code & 1, 1);
    EXPECT_EQ(cls->GetTypeID(), kQsTypeUnknown);
    // The function keeps its name, its declared result and the scope of its body.
    QsNode* function = nullptr;
    for (QsNode* member : cls->Kid(3)->Kids())
        if (member && member->kind == kQsFunction)
            function = member;
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->text, QsWide("area"));
    EXPECT_EQ(function->GetReturnTypeName(), QsWide("Number"));
    EXPECT_EQ(function->GetReturnTypeID(), kQsTypeUnknown);
    ASSERT_NE(function->GetScope(), nullptr);
    EXPECT_NE(function->GetScope()->LookupProperty(QsWide("h")), nullptr);
    loaded->Release();
}

TEST(QsNodeSerializeTest, ScopesAndSymbolTablesRoundTrip) {
    Parsed parsed;
    Parse(parsed, 5, u"class Shape extends Base implements I {\n  var w:Number;\n  function f() { }\n}", 7,
          2);
    ASSERT_NE(parsed.tree, nullptr);
    QsScope* scope = parsed.tree->Kid(0)->GetScope();
    ASSERT_NE(scope, nullptr);
    scope->RegisterDependency(QsWide("Base"), -1);
    Bytes first = StoreScope(scope);

    QscArchive archive;
    archive.GetInput().SetData(first);
    QsScope* loaded = (new QsScope)->AddRef();
    loaded->Serialize(archive);
    EXPECT_FALSE(archive.HasFailed());
    EXPECT_EQ(archive.GetRemaining(), 0u);
    EXPECT_EQ(loaded->m_className, scope->m_className);
    EXPECT_EQ(loaded->m_superClassName, QsWide("Base"));
    EXPECT_NE(loaded->LookupProperty(QsWide("w")), nullptr);
    EXPECT_TRUE(loaded->LookupRuntimeDependency(QsWide("Base")));
    EXPECT_EQ(StoreScope(loaded), first);

    // A symbol table: the type entry, then the scope filed under the stored id.
    QsSymbolTable table;
    int id = table.GetTypeTable()->RegisterType(QsWide("Shape"));
    table.GetClassScopeMap()->InsertClassScope(id, loaded);
    loaded->Release();
    QscArchive out;
    out.Open(nullptr, kQscArchiveStore);
    table.Serialize(out, id);
    Bytes stored = Output(out);
    for (size_t length = 0; length < stored.size(); ++length) {
        QscArchive cut;
        cut.GetInput().SetData(Bytes(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(length)));
        QsSymbolTable partial;
        int partialId = 0;
        partial.Serialize(cut, partialId);
        EXPECT_TRUE(cut.HasFailed()) << length;
        EXPECT_EQ(partial.GetClassScopeMap()->LookupClassScope(id), nullptr) << length;
    }
    QscArchive in;
    in.GetInput().SetData(stored);
    QsSymbolTable copy;
    int readId = 0;
    copy.Serialize(in, readId);
    EXPECT_FALSE(in.HasFailed());
    EXPECT_EQ(readId, id);
    ASSERT_NE(copy.GetClassScopeMap()->LookupClassScope(id), nullptr);
    EXPECT_EQ(copy.GetClassScopeMap()->LookupClassScope(id)->m_className, QsWide("Shape"));
}

TEST(QsNodeSerializeTest, OlderLayoutsAndNullListElements) {
    // A list A, null, B is stored with three references and reads back as A, B.
    Writer list;
    list.Node(kQsList).Byte(0).DWord(3).Node(kQsPlay).NoNode().Node(kQsStop);
    QsNode* tree = LoadTree(list.bytes);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetNumChild(), 2u);
    EXPECT_EQ(tree->Kid(0)->kind, kQsPlay);
    EXPECT_EQ(tree->Kid(1)->kind, kQsStop);
    tree->Release();

    // A class of version 1: dynamic flag, no intrinsic flag, no custom attributes.
    Writer cls;
    cls.Node(kQsClass).Byte(1).Wide(u"C").NoNode().NoNode().NoNode().NoNode().DWord(1);
    tree = LoadTree(cls.bytes);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->code, 1);
    tree->Release();

    // A try of version 0: its catch variable and body become a list of one catch clause.
    Writer tryCatch;
    tryCatch.Node(kQsTryCatch).Byte(0).Node(kQsEmpty).Node(kQsVariable).Byte(0).DWord(uint32_t(-1)).DWord(0);
    tryCatch.Wide(u"e").NoNode().Node(kQsPlay).NoNode();
    tree = LoadTree(tryCatch.bytes);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->Kid(1), nullptr);
    ASSERT_EQ(tree->Kid(1)->GetNumChild(), 1u);
    QsNode* clause = tree->Kid(1)->Kid(0);
    EXPECT_EQ(clause->kind, kQsCatch);
    EXPECT_EQ(clause->Kid(0)->text, QsWide("e"));
    EXPECT_EQ(clause->Kid(1)->kind, kQsPlay);
    tree->Release();

    // A scope of version 2 numbers its dependencies in stream order and has no run-time ones.
    Writer scope;
    scope.Byte(2).Wide(u"C").Wide(u"").DWord(0).DWord(0).DWord(1).DWord(0).DWord(3);
    scope.Wide(u"Z").Wide(u"A").Wide(u"M").DWord(0);
    QscArchive archive;
    archive.GetInput().SetData(scope.bytes);
    QsScope* loaded = (new QsScope)->AddRef();
    loaded->Serialize(archive);
    EXPECT_FALSE(archive.HasFailed());
    EXPECT_TRUE(loaded->m_isIntrinsic);
    EXPECT_EQ(loaded->GetDependencyOrder(QsWide("Z")), 1);
    EXPECT_EQ(loaded->GetDependencyOrder(QsWide("A")), 2);
    EXPECT_EQ(loaded->GetDependencyOrder(QsWide("M")), 3);
    EXPECT_FALSE(loaded->LookupRuntimeDependency(QsWide("Z")));
    loaded->Release();
}

TEST(QsNodeSerializeTest, EveryTruncationOfAStoredTreeFails) {
    Parsed parsed;
    Parse(parsed, 5,
          u"class C {\n  var v:Number = 2;\n  function f(a) { if (a) { return \"s\"; } return 1.5; }\n}", 7,
          2);
    ASSERT_NE(parsed.tree, nullptr);
    Bytes whole = StoreTree(parsed.tree);
    for (size_t length = 1; length < whole.size(); ++length) {
        QsNode* tree = LoadTree(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_EQ(tree, nullptr) << length;
        if (tree)
            tree->Release();
    }
}

TEST(QsNodeSerializeTest, CorruptArchivesFailCleanly) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"import kind", Writer().Node(kQsImport).Byte(0).Wide(u"a.B").NoNode().bytes});
    cases.push_back({"unknown kind", Writer().Node(99).bytes});
    cases.push_back({"presence byte 7 then nothing", Writer().Byte(7).bytes});
    cases.push_back({"list count beyond the data", Writer().Node(kQsList).Byte(0).DWord(0xFFFFFFFF).bytes});
    cases.push_back(
        {"string length beyond the data", Writer().Node(kQsString).Byte(0).DWord(0x7FFFFFFF).bytes});
    {
        // A function whose scope claims four billion properties.
        Writer w;
        w.Node(kQsFunction).Byte(2).Wide(u"").Byte(1).Byte(4).Wide(u"").Wide(u"").DWord(0).DWord(0).DWord(0);
        cases.push_back({"scope property count", w.DWord(0xFFFFFFFF).bytes});
    }
    {
        // Nesting far beyond what any parsed tree holds must not recurse without bound.
        Writer w;
        for (int i = 0; i < 100000; ++i)
            w.Node(kQsGroup).Byte(0);
        cases.push_back({"100000 nested groups", w.NoNode().bytes});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QsNode* tree = LoadTree(c.bytes);
        EXPECT_EQ(tree, nullptr);
        if (tree)
            tree->Release();
    }
}

TEST(QsNodeSerializeTest, StoringATreeTooDeepFails) {
    QsNode* root = QsNode::GetNewNode(kQsGroup)->AddRef();
    QsNode* leaf = root;
    for (int i = 0; i < QsNode::kMaxArchiveDepth + 10; ++i) {
        QsNode* next = QsNode::GetNewNode(kQsGroup);
        leaf->AddChild(next);
        leaf = next;
    }
    bool failed = false;
    StoreTree(root, &failed);
    EXPECT_TRUE(failed);
    // Released from the top down, one level at a time, so that the chain frees without
    // deep recursion.
    QsNode* node = root;
    while (node) {
        QsNode* kid = node->Kid(0);
        if (kid)
            kid->AddRef();
        node->Release();
        node = kid;
    }
}

} // namespace

#pragma once

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QsCaseCheck.h"
#include "scriptcompiler/QsImportTable.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QsPackageManager.h"
#include "scriptcompiler/QsScan.h"
#include "scriptcompiler/QsScopeStack.h"
#include "scriptcompiler/QsSymbolTable.h"
#include "scriptcompiler/QsUniqueCheck.h"

#include <map>
#include <memory>
#include <unordered_map>

#include <vector>

class QsCompiler;

// The recursive-descent parser of the legacy language: statements, expressions, built-in calls
// and event handlers, building the syntax tree with error reports and recovery.
// Features the host may switch off; each has the player from which it is there by default.
enum QsFeatureCode : int {
    kQsFeatureNone = 0,
    kQsFeatureReleaseOutside = 1,
    kQsFeatureDragOver = 2,
    kQsFeatureDragOut = 3,
    kQsFeatureDrag = 4,
    kQsFeatureLoadMovie = 5,
    kQsFeatureGetURL = 6,
    kQsFeatureFSCommand = 7,
    kQsFeatureFSCommand2 = 8,
    kQsFeatureRuntimeNumberMinMax = 9,
};

// The dotted name a node stands for: a string's text, a variable's name, the variable name of a
// property of the current timeline, "object.member" of an access (only the member with
// leafOnly); empty for anything else or when a part is empty.
char16string GetFunctionName(const QsNode* node, bool leafOnly);

class QsParse {
public:
    QsParse(QsCompiler* compiler, QsScan* scan) : m_compiler(compiler), m_scan(scan), m_caseCheck(compiler) {}

    QsNode* CompileScript();
    QsNode* CompileExpression();
    QsNode* CompileLValue();
    // A comma-separated parameter list, typed in version 2; repeated names are kept.
    QsNode* CompileParameterList();
    // Forgets the state of an earlier parse.
    void ResetState();
    // Whether the host or the target player has the feature; reports nothing.
    bool IsFeatureSupported(int feature) const;
    QsSymbolTable* GetSymbolTable() const { return m_symbols.get(); }

    // A built-in action: its argument counts (-1: no maximum) and the builder of its node.
    struct BuiltInFunction {
        int code;
        int minimum;
        int maximum;
        QsNode* (QsParse::*make)(int code, QsNode* args);
    };
    // The built-in actions by function code, shared by every parser.
    static const std::unordered_map<int, BuiltInFunction>& GetBuiltInFunctionMap();
    // The names of the constant nodes, case-sensitive, to their constant codes.
    static const std::map<char16string, int>& GetConstantMap();
    // -1 for a name that is not a constant.
    static int LookupConstant(const char16string& name);
    // 0 for a name that is not a key name.
    static int LookupKeyCode(const char16string& name);
    // Whether the expression can be evaluated while compiling; null is.
    static bool CheckCompileTimeConstantExpr(QsNode* node);
    // Frees the shared tables.
    static void Shutdown();
    QsScope* GetCurrentScope() const { return m_scopes.Back(); }

    // Nesting of statements, groups, literals and prefix operators, and the height of operator
    // chains, beyond which a script is refused: every level recurses in each compiler pass.
    static constexpr int kMaxNesting = 256;
    static constexpr int kMaxTreeDepth = 1024;

private:
    using Token = QsScan::Token;

    class NestGuard;

    // Token access.
    void GetToken(Token& token);
    void PushBackToken(const Token& token);
    int PeekKind();
    // The next token, left in place.
    const Token& PeekToken();
    void SkipToken() { m_pushedTokens.pop_back(); }
    bool ParseChar(unsigned short c);
    void RecoverFromSyntaxError();
    enum class ListEnd { kClosed, kEntryRefused, kBadSeparator };
    // The comma-separated entries of a list up to `closer`, the opening token already read; an
    // immediate closer gives none. `parseEntry` reads one entry and answers false to end the
    // list. At the end of input the list is reported unclosed at `openLine` and parsing goes
    // on; with `openLine` -1 the end is a wrong separator like any other token (error, pushed
    // back). `namesFirst` reads a leading name without slash paths.
    template <class ParseEntry>
    ListEnd ParseDelimitedList(unsigned short closer, int openLine, bool namesFirst, ParseEntry parseEntry);
    // The token after an entry: true to read another one; else how the list ended.
    bool ParseListSeparator(unsigned short closer, int openLine, ListEnd& end);
    void Error(int number, const unsigned short* arg1 = nullptr, const unsigned short* arg2 = nullptr,
               const unsigned short* arg3 = nullptr);
    void ErrorAt(int line, int number, const unsigned short* arg1 = nullptr,
                 const unsigned short* arg2 = nullptr);
    void Warning(int line, int number, const unsigned short* arg1 = nullptr,
                 const unsigned short* arg2 = nullptr);
    void RequireOrvex(int version);
    void ExprRequireOrvex(int version);
    bool Enter();
    void Leave() { --m_nesting; }
    void Abort();

    // Node builders.
    QsNode* Make(QsNodeKind kind);
    QsNode* MakeOper(int code, QsNode* a, QsNode* b = nullptr, QsNode* c = nullptr);
    QsNode* MakeString(const char16string& text);
    QsNode* MakeNumber(double value);
    QsNode* MakeVariable(const char16string& name);
    void Adopt(QsNode* parent, QsNode* child);

    // Statements.
    QsNode* ParseStatements();
    QsNode* ParseStatement();
    QsNode* ParseStatementBody(Token& token);
    QsNode* ParseBlock();
    QsNode* ParseInnerStatement() { return ParseStatement(); }
    bool ParseSemicolon();
    QsNode* ParseVar();
    QsNode* ParseIf();
    QsNode* ParseWhile();
    QsNode* ParseDo();
    QsNode* ParseFor();
    QsNode* ParseSwitch();
    QsNode* ParseCase(bool isDefault);
    QsNode* ParseWith();
    QsNode* ParseTellTarget();
    QsNode* ParseScopedStatement(QsNodeKind kind, int& depth);
    QsNode* ParseIfFrameLoaded();
    QsNode* ParseTry();
    QsNode* ParseThrow();
    QsNode* ParseReturn();
    QsNode* ParseImport();
    // A dotted class name, with a final ".*" when a wildcard is allowed; empty when none, and
    // after a dot that no name follows (reported with the given number).
    char16string ParseClassIDExpr(bool allowWildcard, int badSegmentError);
    QsNode* ParseFunction(bool named, int line);
    // One parameter and its type into the list; false (error reported) when no name follows.
    bool ParseParameter(QsNode* params, QsUniqueCheck& names, bool keepRepeated);
    // A `public`, `private` or `static` prefix and the declaration it applies to.
    QsNode* ParseAttributePrefix(int bits);
    QsNode* ParseMetadata(int line);
    // Modifiers: 1 after `dynamic`, 2 from an `intrinsic` prefix; 0 right after `class`.
    QsNode* ParseClass(int modifiers);
    QsNode* ParseInterface();
    QsNode* MakeDefinition(QsNodeKind kind, QsScope* scope, const char16string& name,
                           const char16string& base, bool objectBase, int line, int& id);
    char16string ParseDefinitionName(int outsideClassFileError, const char* keyword, int& line);
    QsNode* ParseIntrinsic();
    // A dotted name as a variable followed by member accesses.
    QsNode* MakeNameReference(const char16string& dotted);
    void CheckClassMembers(QsNode* body, const char16string& className);
    void CheckInterfaceMembers(QsNode* body);
    // The setter's final statement, which returns the property's value through its getter.
    void AddSetterReturn(QsNode* function, bool isStatic);
    QsNode* ParseOn();
    QsNode* ParseOnClipEvent();
    QsNode* ParseHandlerBody();
    QsNode* ParseEventRegistration(const char16string& eventName);
    // A type annotation ":Name" (version 2) after a declared name; the empty text when none.
    char16string ParseTypeID();
    void DeclareType(QsNode* node, const char16string& typeName);
    // A fresh symbol table whose global scope is the only scope open.
    void StartSymbols();
    // Decides whether this compile gathers type information and prepares the symbol table.
    void StartCompile();
    // A fresh symbol table; for a typed compile, the declarations of "toplevel.qs" from the
    // class paths go into its global scope, and without them type checking is off.
    void InsertIntrinsicTopLevel();
    // The innermost declaration of the name on the scope stack.
    QsNode* LookupIdentifier(const char16string& name) const;
    void Declare(const char16string& name, QsNode* node);
    int LookupEvent(const char16string& name);
    int LookupClipEvent(const char16string& name);

    // Expressions.
    QsNode* ParseExpression();
    QsNode* ParseAssignmentExpr();
    QsNode* ParseConditionalExpr();
    QsNode* ParseBinary(int level);
    QsNode* ParseUnaryExpr();
    QsNode* ParsePostfixExpr();
    QsNode* ParseLeftHandSideExpr();
    QsNode* ParseMemberExpr();
    QsNode* ParseMemberSuffixes(QsNode* node, bool afterCall);
    QsNode* ParseDotMember(QsNode* object);
    QsNode* ParseIndexMember(QsNode* object);
    QsNode* MakeMemberReference(QsNode* object, int code, QsNode* member);
    QsNode* ParsePrimaryExpr();
    QsNode* ParseArguments();
    QsNode* ParseObjectInit();
    QsNode* ParseArrayInit();
    bool CheckLValue(QsNode* node);
    bool CheckTreeDepth(QsNode* node);

    // Names and built-in calls.
    QsNode* ResolveID(const char16string& name);
    QsNode* ResolveFunction(QsNode* callee, QsNode* args);
    QsNode* ResolveStatementFunction(QsNode* callee, QsNode* args);
    QsNode* MakeCallFunction(QsNode* callee, QsNode* args, int newFlag);
    // The value built-ins: a node of the kind (an operator `op` on the argument for kQsOper; for
    // the string kinds `op` is the multibyte flag).
    QsNode* MakeBuiltInValue(int code, int kind, int op, QsNode* args);
    // The built-in actions; the argument count has been checked.
    QsNode* MakeGotoAction(int code, QsNode* args);
    QsNode* MakeToggleQuality(int code, QsNode* args);
    QsNode* MakeStopSounds(int code, QsNode* args);
    QsNode* MakePlay(int code, QsNode* args);
    QsNode* MakeStop(int code, QsNode* args);
    QsNode* MakeTrace(int code, QsNode* args);
    QsNode* MakeDuplicateMovieClip(int code, QsNode* args);
    QsNode* MakeRemoveMovieClip(int code, QsNode* args);
    QsNode* MakeSetVariable(int code, QsNode* args);
    QsNode* MakeCall(int code, QsNode* args);
    QsNode* MakeSetProperty(int code, QsNode* args);
    QsNode* MakePrint(int code, QsNode* args);
    QsNode* MakePrintAsBitmap(int code, QsNode* args);
    QsNode* MakeUnloadMovie(int code, QsNode* args);
    QsNode* MakeLoadMovie(int code, QsNode* args);
    QsNode* MakeGetURL(int code, QsNode* args);
    QsNode* MakeStopDrag(int code, QsNode* args);
    QsNode* MakeStartDrag(int code, QsNode* args);
    QsNode* MakeFSCommand2(int code, QsNode* args);
    QsNode* MakeFSCommand(int code, QsNode* args);
    QsNode* MakePlayer4Action(QsNodeKind kind, QsNode* args, size_t count);
    QsNode* MakePrintNode(int asBitmap, bool numbered, QsNode* args);
    // The method of a URL action's third argument (none without one), -1 after an error.
    int ResolveURLMethod(QsNode* args);
    bool CheckArgumentCount(const char16string& name, size_t count, int minimum, int maximum);
    bool CheckFeatureSupport(int feature);
    // Whether the file compiled is named and placed after the class; reports when it is not.
    bool ClassnameMatchesFilename(const char16string& className);
    // Makes an imported name known: a repeated short name is reported, and a wildcard lists the
    // package's classes.
    void RegisterImport(const char16string& name, const char16string& leaf);
    int ResolveMethod(QsNode* node);
    int ResolveBoundsType(QsNode* node);
    bool ResolveLockCenter(QsNode* node, int& lock);
    int PropertyNumberOf(QsNode* node);

    QsCompiler* m_compiler;
    QsScan* m_scan;
    QsCaseCheck m_caseCheck;
    std::unique_ptr<QsSymbolTable> m_symbols;
    QsScopeStack m_scopes;
    std::vector<Token> m_pushedTokens;
    int m_pendingOperator = -1;
    int m_nesting = 0;
    bool m_aborted = false;
    // Type information is gathered in this compile.
    bool m_typecheck = false;
    // Set while the top-level declarations are parsed, so that the classes they load do not
    // read them again.
    static bool s_inTopLevel;
    bool m_inEventHandler = false;
    int m_withDepth = 0;
    int m_tellTargetDepth = 0;
    int m_ifFrameLoadedDepth = 0;
    int m_switchDepth = 0;
    int m_defaultCount = 0;

    // Class and interface definitions.
    QsNode* m_memberAttributes = nullptr;
    QsNode* m_customMemberAttributes = nullptr; // metadata texts for the next member
    QsScope* m_classScope = nullptr;
    char16string m_className;
    std::vector<char16string> m_definedClasses;
    // The classes the imports of this file name, and the short names of its wildcard imports.
    QsImportTable m_importTable;
    WildcardMap m_wildcardMap;
    bool m_inDefinition = false;
    bool m_definitionSeen = false;
    bool m_inClassBody = false;
    bool m_inIntrinsicClass = false;
    int m_interfaceDepth = 0;
};

// Counts one level of nesting for as long as a production runs.
class QsParse::NestGuard {
public:
    explicit NestGuard(QsParse& parse) : m_parse(parse), m_entered(parse.Enter()) {}
    ~NestGuard() { m_parse.Leave(); }
    bool Ok() const { return m_entered; }

private:
    QsParse& m_parse;
    bool m_entered;
};

template <class ParseEntry>
QsParse::ListEnd QsParse::ParseDelimitedList(unsigned short closer, int openLine, bool namesFirst,
                                             ParseEntry parseEntry) {
    Token token;
    if (namesFirst)
        m_scan->SetSlashPathSuppressed(true);
    GetToken(token);
    if (namesFirst)
        m_scan->SetSlashPathSuppressed(false);
    if (token.kind == closer)
        return ListEnd::kClosed;
    PushBackToken(token);
    int saved = m_pendingOperator;
    m_pendingOperator = -1;
    ListEnd end = ListEnd::kClosed;
    do {
        if (!parseEntry()) {
            end = ListEnd::kEntryRefused;
            break;
        }
    } while (ParseListSeparator(closer, openLine, end));
    m_pendingOperator = saved;
    return end;
}

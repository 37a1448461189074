#include "scriptcompiler/QsParse.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeyboard.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsProperties.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsStrStream.h"

#include <algorithm>

namespace {

// Marks a class or interface definition as open for as long as its parse runs.
struct DefinitionScope {
    explicit DefinitionScope(bool& flag) : flag(flag) { flag = true; }
    ~DefinitionScope() { flag = false; }
    bool& flag;
};


struct BinaryOperator {
    int token;
    int code;
    int gate;
};

// From loosest to tightest, below the conditional operator.
const std::vector<BinaryOperator> kBinaryLevels[] = {
    {{QsScan::kLogicalOr, kQsOpLogicalOr, 4}, {kQsKeywordOr, kQsOpWordOr, 4}},
    {{QsScan::kLogicalAnd, kQsOpLogicalAnd, 4}, {kQsKeywordAnd, kQsOpWordAnd, 4}},
    {{'|', kQsOpBitOr, 5}},
    {{'^', kQsOpBitXor, 5}},
    {{'&', kQsOpBitAnd, 5}},
    {{QsScan::kEqualEqual, kQsOpEquals, 4},
     {QsScan::kLessGreater, kQsOpLessGreater, 4},
     {QsScan::kNotEqual, kQsOpNotEquals, 4},
     {kQsKeywordEq, kQsOpStringEquals, 4},
     {kQsKeywordNe, kQsOpStringNotEquals, 4},
     {QsScan::kStrictEqual, kQsOpStrictEquals, 4},
     {QsScan::kStrictNotEqual, kQsOpStrictNotEquals, 4}},
    {{'<', kQsOpLess, 4},
     {'>', kQsOpGreater, 4},
     {QsScan::kLessEqual, kQsOpLessEqual, 4},
     {QsScan::kGreaterEqual, kQsOpGreaterEqual, 4},
     {kQsKeywordLt, kQsOpStringLess, 4},
     {kQsKeywordGt, kQsOpStringGreater, 4},
     {kQsKeywordLe, kQsOpStringLessEqual, 4},
     {kQsKeywordGe, kQsOpStringGreaterEqual, 4},
     {kQsKeywordInstanceof, kQsOpInstanceOf, 6}},
    {{QsScan::kShiftLeft, kQsOpShiftLeft, 5},
     {QsScan::kShiftRight, kQsOpShiftRight, 5},
     {QsScan::kShiftRightUnsigned, kQsOpShiftRightUnsigned, 5}},
    {{'+', kQsOpAdd, 4}, {'-', kQsOpSubtract, 4}, {kQsKeywordAdd, kQsOpStringAdd, 4}},
    {{'*', kQsOpMultiply, 4}, {'/', kQsOpDivide, 4}, {'%', kQsOpModulo, 4}},
};
constexpr int kBinaryLevelCount = sizeof(kBinaryLevels) / sizeof(kBinaryLevels[0]);

const BinaryOperator kAssignments[] = {
    {'=', kQsOpAssign, 4},
    {QsScan::kPlusAssign, kQsOpAddAssign, 4},
    {QsScan::kMinusAssign, kQsOpSubtractAssign, 4},
    {QsScan::kTimesAssign, kQsOpMultiplyAssign, 4},
    {QsScan::kDivideAssign, kQsOpDivideAssign, 4},
    {QsScan::kModuloAssign, kQsOpModuloAssign, 4},
    {QsScan::kAndAssign, kQsOpBitAndAssign, 5},
    {QsScan::kOrAssign, kQsOpBitOrAssign, 5},
    {QsScan::kXorAssign, kQsOpBitXorAssign, 5},
    {QsScan::kShiftLeftAssign, kQsOpShiftLeftAssign, 5},
    {QsScan::kShiftRightAssign, kQsOpShiftRightAssign, 5},
    {QsScan::kShiftRightUnsignedAssign, kQsOpShiftRightUnsignedAssign, 5},
};

const BinaryOperator kUnaryOperators[] = {
    {'!', kQsOpNot, 4},
    {'+', kQsOpUnaryPlus, 4},
    {'-', kQsOpNegate, 4},
    {'~', kQsOpBitNot, 5},
    {QsScan::kIncrement, kQsOpPreIncrement, 4},
    {QsScan::kDecrement, kQsOpPreDecrement, 4},
    {kQsKeywordTypeof, kQsOpTypeOf, 5},
    {kQsKeywordNot, kQsOpWordNot, 4},
    {kQsKeywordVoid, kQsOpVoid, 5},
};

// The text that names an operator in error messages; the bitwise family has none.
const struct {
    int code;
    const char* text;
} kOperatorTexts[] = {
    {kQsOper, "+"},
    {kQsOpUnaryPlus, "+"},
    {kQsOpSubtract, "-"},
    {kQsOpNegate, "-"},
    {kQsOpMultiply, "*"},
    {kQsOpDivide, "/"},
    {kQsOpModulo, "%"},
    {kQsOpEquals, "=="},
    {kQsOpLessGreater, "<>"},
    {kQsOpNotEquals, "!="},
    {kQsOpLess, "<"},
    {kQsOpGreater, ">"},
    {kQsOpLessEqual, "<="},
    {kQsOpGreaterEqual, ">="},
    {kQsOpWordAnd, "and"},
    {kQsOpLogicalAnd, "&&"},
    {kQsOpWordOr, "or"},
    {kQsOpLogicalOr, "||"},
    {kQsOpWordNot, "not"},
    {kQsOpNot, "!"},
    {kQsOpStringEquals, "eq"},
    {kQsOpStringAdd, "add"},
    {kQsOpStringNotEquals, "ne"},
    {kQsOpStringLess, "lt"},
    {kQsOpStringGreater, "gt"},
    {kQsOpStringLessEqual, "le"},
    {kQsOpStringGreaterEqual, "ge"},
    {kQsOpConditional, "?"},
    {kQsOpAssign, "="},
    {kQsOpAddAssign, "+="},
    {kQsOpSubtractAssign, "-="},
    {kQsOpMultiplyAssign, "*="},
    {kQsOpDivideAssign, "/="},
    {kQsOpModuloAssign, "%="},
    {kQsOpPreIncrement, "++"},
    {kQsOpPreDecrement, "--"},
    {kQsOpTypeOf, "typeof"},
    {kQsOpComma, ","},
    {kQsOpVoid, "void"},
    {kQsOpStrictEquals, "==="},
    {kQsOpStrictNotEquals, "!=="},
    {kQsOpInstanceOf, "instanceof"},
};

const char* OperatorText(int code) {
    for (const auto& entry : kOperatorTexts) {
        if (entry.code == code)
            return entry.text;
    }
    return nullptr;
}

// Features the host may switch off, and the player that has them otherwise.
struct Feature {
    int code;
    const char* name;
    int minimumPlayer;
    int error;
};
const Feature kQsFeatures[] = {
    {kQsFeatureReleaseOutside, "onReleaseOutside", 0, kQsMsgNoReleaseOutside},
    {kQsFeatureDragOver, "onDragOver", 0, kQsMsgNoDragOver},
    {kQsFeatureDragOut, "onDragOut", 0, kQsMsgNoDragOut},
    {kQsFeatureDrag, "drag", 4, kQsMsgNoDrag},
    {kQsFeatureLoadMovie, "loadMovie", 3, kQsMsgNoLoadMovie},
    {kQsFeatureGetURL, "getURL", 0, kQsMsgNoGetURL},
    {kQsFeatureFSCommand, "FSCommand", 0, kQsMsgNoFSCommand},
    {kQsFeatureFSCommand2, "FSCommand2", 999, kQsMsgNoFSCommand2},
    {kQsFeatureRuntimeNumberMinMax, "runtimeNumberMinMax", 999, 0},
};

const Feature* FindFeature(int code) {
    for (const auto& f : kQsFeatures) {
        if (f.code == code)
            return &f;
    }
    return nullptr;
}

struct BuiltIn {
    int code;
    int minimum;
    int maximum; // -1: no upper bound
};
const BuiltIn kBuiltInActions[] = {
    {0, 1, 2},  {1, 1, 2},  {2, 0, 0},  {3, 0, 0},  {4, 0, 0},  {5, 0, 0},  {6, 0, 0},   {7, 0, 0},
    {8, 0, 0},  {9, 0, 0},  {10, 1, 2}, {11, 1, 1}, {12, 1, 6}, {13, 0, 0}, {14, 3, 3},  {15, 1, 1},
    {16, 2, 2}, {17, 3, 3}, {25, 1, 3}, {26, 2, 3}, {27, 2, 3}, {28, 2, 3}, {29, 2, 3},  {30, 1, 1},
    {31, 1, 1}, {32, 2, 2}, {33, 2, 2}, {34, 2, 2}, {35, 2, 2}, {45, 1, 1}, {69, 0, -1},
};
const BuiltIn kBuiltInFunctions[] = {
    {47, 1, 1}, {48, 1, 1}, {49, 2, 3}, {50, 2, 3}, {51, 1, 1}, {52, 1, 1},
    {53, 1, 1}, {54, 1, 1}, {55, 2, 2}, {56, 1, 1}, {57, 1, 1}, {58, 1, 1},
    {59, 1, 1}, {61, 0, 0}, {62, 1, 1}, {63, 1, 1}, {64, 1, 1}, {66, 0, 0},
};

const BuiltIn* FindBuiltIn(const BuiltIn* table, size_t count, int code) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].code == code)
            return &table[i];
    }
    return nullptr;
}

char16string Decimal(long value) {
    return QsWide(std::to_string(value).c_str());
}

// The first `return` with a value in the statements, not searching nested functions.
const QsNode* FindValueReturn(const QsNode* node) {
    std::vector<const QsNode*> pending{node};
    while (!pending.empty()) {
        const QsNode* current = pending.back();
        pending.pop_back();
        if (!current || current->kind == kQsFunction)
            continue;
        if (current->kind == kQsReturn && current->Kid(0))
            return current;
        for (auto it = current->Kids().rbegin(); it != current->Kids().rend(); ++it)
            pending.push_back(*it);
    }
    return nullptr;
}

// A statement that calls `super`: the constructor's call of its base.
bool IsSuperCall(const QsNode* node) {
    return node && node->kind == kQsCallFunction && node->Kid(0) && node->Kid(0)->kind == kQsVariable &&
           node->Kid(0)->text == QsWide("super");
}

bool EqualsIgnoringCase(const char16string& a, const char16string& b) {
    return a.size() == b.size() && char16_wcsicmp(a.c_str(), b.c_str()) == 0;
}

} // namespace

class QsParse::NestGuard {
public:
    explicit NestGuard(QsParse& parse) : m_parse(parse), m_entered(parse.Enter()) {}
    ~NestGuard() { m_parse.Leave(); }
    bool Ok() const { return m_entered; }

private:
    QsParse& m_parse;
    bool m_entered;
};

void QsParse::ResetState() {
    m_scopes.Clear();
    m_symbols.reset();
    m_pushedTokens.clear();
    m_pendingOperator = -1;
    m_nesting = 0;
    m_aborted = false;
    m_inEventHandler = false;
    m_withDepth = m_tellTargetDepth = m_ifFrameLoadedDepth = m_switchDepth = 0;
    m_defaultCount = 0;
    m_memberAttributes = nullptr;
    m_customMemberAttributes = nullptr;
    m_classScope = nullptr;
    m_className.clear();
    m_definedClasses.clear();
    m_inDefinition = m_definitionSeen = m_inClassBody = m_inIntrinsicClass = false;
    m_interfaceDepth = 0;
}

// --- token access -------------------------------------------------------------------------

void QsParse::GetToken(Token& token) {
    if (!m_pushedTokens.empty()) {
        token = std::move(m_pushedTokens.back());
        m_pushedTokens.pop_back();
        return;
    }
    m_scan->GetToken(token);
}

void QsParse::PushBackToken(const Token& token) {
    m_pushedTokens.push_back(token);
}

const QsParse::Token& QsParse::PeekToken() {
    if (m_pushedTokens.empty()) {
        m_pushedTokens.emplace_back();
        m_scan->GetToken(m_pushedTokens.back());
    }
    return m_pushedTokens.back();
}

int QsParse::PeekKind() {
    return PeekToken().kind;
}

bool QsParse::ParseChar(unsigned short c) {
    Token token;
    GetToken(token);
    if (token.kind == c)
        return true;
    char16string text(1, c);
    Error(kQsMsgExpected, text.c_str());
    PushBackToken(token);
    return false;
}

void QsParse::RecoverFromSyntaxError() {
    Token token;
    for (;;) {
        GetToken(token);
        if (token.kind == QsScan::kEnd || token.kind == ')' || token.kind == ';' || token.kind == '}')
            return;
        if (token.newlineBefore) {
            PushBackToken(token);
            return;
        }
    }
}

QsParse::ListEnd QsParse::ParseDelimitedList(unsigned short closer, int openLine, bool namesFirst,
                                             const std::function<bool()>& parseEntry) {
    const char16string closing(1, closer);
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
    for (;;) {
        if (!parseEntry()) {
            end = ListEnd::kEntryRefused;
            break;
        }
        GetToken(token);
        if (token.kind == closer)
            break;
        if (token.kind == ',')
            continue;
        if (token.kind == QsScan::kEnd && openLine >= 0) {
            ErrorAt(openLine, kQsMsgUnclosedLiteral, closing.c_str());
            continue;
        }
        Error(kQsMsgExpectedEither, closing.c_str(), QsWide(",").c_str());
        PushBackToken(token);
        end = ListEnd::kBadSeparator;
        break;
    }
    m_pendingOperator = saved;
    return end;
}

void QsParse::Error(int number, const unsigned short* arg1, const unsigned short* arg2,
                    const unsigned short* arg3) {
    if (m_aborted)
        return;
    m_compiler->ReportError(m_scan->GetTopStream(), number, m_scan->GetLineNumber(), arg1, arg2, arg3);
}

void QsParse::ErrorAt(int line, int number, const unsigned short* arg1, const unsigned short* arg2) {
    if (m_aborted)
        return;
    m_compiler->ReportError(m_scan->GetTopStream(), number, line, arg1, arg2);
}

void QsParse::Warning(int line, int number, const unsigned short* arg1, const unsigned short* arg2) {
    if (m_aborted)
        return;
    m_compiler->ReportWarning(m_scan->GetTopStream(), number, line, arg1, arg2);
}

void QsParse::RequireOrvex(int version) {
    if (!m_aborted)
        m_compiler->RequireOrvex(version);
}

void QsParse::ExprRequireOrvex(int version) {
    if (!m_aborted)
        m_compiler->ExprRequireOrvex(version);
}

bool QsParse::Enter() {
    ++m_nesting;
    if (m_aborted)
        return false;
    if (m_nesting > kMaxNesting) {
        Abort();
        return false;
    }
    return true;
}

void QsParse::Abort() {
    Error(kQsErrorNestedTooDeeply);
    m_aborted = true;
    m_pushedTokens.clear();
    m_scan->StopInput();
}

// --- node builders ------------------------------------------------------------------------

QsNode* QsParse::Make(QsNodeKind kind) {
    return m_compiler->MakeNode(kind, m_scan->GetLineNumber());
}

void QsParse::Adopt(QsNode* parent, QsNode* child) {
    parent->AddChild(child);
    if (child && child->depth + 1 > parent->depth)
        parent->depth = child->depth + 1;
}

QsNode* QsParse::MakeOper(int code, QsNode* a, QsNode* b, QsNode* c) {
    QsNode* node = Make(kQsOper);
    node->code = code;
    Adopt(node, a);
    Adopt(node, b);
    Adopt(node, c);
    return node;
}

QsNode* QsParse::MakeString(const char16string& text) {
    QsNode* node = Make(kQsString);
    node->text = text;
    node->extra = '"';
    return node;
}

QsNode* QsParse::MakeNumber(double value) {
    QsNode* node = Make(kQsNumber);
    node->value = value;
    return node;
}

QsNode* QsParse::MakeVariable(const char16string& name) {
    QsNode* node = Make(kQsVariable);
    node->text = name;
    return node;
}

bool QsParse::CheckTreeDepth(QsNode* node) {
    if (node && node->depth > kMaxTreeDepth && !m_aborted) {
        Abort();
        return false;
    }
    return !m_aborted;
}

// --- statements ---------------------------------------------------------------------------

QsNode* QsParse::CompileScript() {
    StartSymbols();
    if (m_compiler->GetScriptVersion() >= 2) {
        // Without a package manager there are no classes to type-check against.
        m_compiler->ReportWarning(m_scan->GetTopStream(), kQsMsgNoClassPath, m_scan->GetLineNumber());
        m_compiler->SetOptions(m_compiler->GetOptions() | kQsOptionNoTypeCheck);
    }
    return ParseStatements();
}

QsNode* QsParse::CompileExpression() {
    StartSymbols();
    return ParseExpression();
}

QsNode* QsParse::CompileLValue() {
    StartSymbols();
    QsNode* node = ParseExpression();
    if (node)
        CheckLValue(node);
    return node;
}

QsNode* QsParse::ParseStatements() {
    QsNode* list = Make(kQsList);
    int type = m_compiler->GetActionType();
    int player = m_compiler->GetPlayerVersion();
    while (PeekKind() != QsScan::kEnd) {
        int line = m_scan->GetLineNumber();
        {
            Token first;
            GetToken(first);
            line = first.line;
            PushBackToken(first);
        }
        QsNode* statement = ParseStatement();
        if (!statement)
            break;
        Adopt(list, statement);
        if (statement->kind == kQsComment || statement->kind == kQsInclude)
            continue;
        const char* allowed = nullptr;
        if (type == 2 && statement->kind != kQsOnMouseEvent)
            allowed = "on";
        else if (type == 3 && player < 6 && statement->kind != kQsOnClipEvent)
            allowed = "onClipEvent";
        else if (type == 3 && player >= 6 && statement->kind != kQsOnClipEvent &&
                 statement->kind != kQsOnMouseEvent)
            allowed = "on/onClipEvent";
        if (allowed)
            ErrorAt(line, kQsMsgOutsideHandler, QsWide(allowed).c_str());
    }
    return list;
}

QsNode* QsParse::ParseStatement() {
    NestGuard guard(*this);
    if (!guard.Ok())
        return nullptr;
    Token token;
    GetToken(token);
    QsNode* statement = ParseStatementBody(token);
    if (statement)
        statement->statement = true;
    return statement;
}

QsNode* QsParse::ParseStatementBody(Token& token) {
    int line = token.line;
    switch (token.kind) {
    case kQsKeywordPublic:
        return ParseAttributePrefix(kQsAttrPublic);
    case kQsKeywordPrivate:
        return ParseAttributePrefix(kQsAttrPrivate);
    case kQsKeywordStatic:
        return ParseAttributePrefix(kQsAttrStatic);
    case '[':
        if (m_inClassBody && m_interfaceDepth == 0 && m_pushedTokens.empty())
            return ParseMetadata(line);
        break;
    default:
        break;
    }
    if ((m_memberAttributes || m_customMemberAttributes) && token.kind != kQsKeywordFunction && token.kind != kQsKeywordVar) {
        if (m_memberAttributes || (token.kind != QsScan::kLineComment && token.kind != QsScan::kBlockComment))
            Error(kQsMsgBadAttribute);
        m_memberAttributes = nullptr;
        m_customMemberAttributes = nullptr;
    }
    switch (token.kind) {
    case kQsKeywordClass:
        return ParseClass(0);
    case kQsKeywordDynamic:
        return ParseClass(1);
    case kQsKeywordIntrinsic:
        return ParseIntrinsic();
    case kQsKeywordInterface:
        return ParseInterface();
    case ';':
        return Make(kQsEmpty);
    case '{':
        return ParseBlock();
    case QsScan::kLineComment:
    case QsScan::kBlockComment: {
        QsNode* node = Make(kQsComment);
        node->text = token.text;
        node->code = token.kind == QsScan::kBlockComment;
        return node;
    }
    case kQsKeywordIf:
        return ParseIf();
    case kQsKeywordWhile:
        return ParseWhile();
    case kQsKeywordFor:
        return ParseFor();
    case kQsKeywordDo:
        return ParseDo();
    case kQsKeywordBreak: {
        RequireOrvex(4);
        ParseSemicolon();
        return Make(kQsBreak);
    }
    case kQsKeywordContinue: {
        RequireOrvex(4);
        ParseSemicolon();
        return Make(kQsContinue);
    }
    case kQsKeywordElse:
        Error(kQsMsgElseWithoutIf);
        return ParseStatement();
    case kQsKeywordVar: {
        QsNode* node = ParseVar();
        ParseSemicolon();
        m_memberAttributes = nullptr;
        m_customMemberAttributes = nullptr;
        return node;
    }
    case kQsKeywordReturn:
        return ParseReturn();
    case kQsKeywordFunction:
        if (PeekKind() != '(')
            return ParseFunction(true, line);
        break;
    case kQsKeywordOnClipEvent:
        return ParseOnClipEvent();
    case kQsKeywordOn:
        return ParseOn();
    case kQsKeywordTellTarget:
        return ParseTellTarget();
    case kQsKeywordIfFrameLoaded:
        return ParseIfFrameLoaded();
    case QsScan::kInclude: {
        QsNode* node = Make(kQsInclude);
        Adopt(node, MakeString(token.text));
        return node;
    }
    case kQsKeywordSwitch:
        return ParseSwitch();
    case kQsKeywordWith:
        return ParseWith();
    case kQsKeywordTry:
        return ParseTry();
    case kQsKeywordImport:
        return ParseImport();
    case kQsKeywordThrow:
        return ParseThrow();
    case kQsKeywordCatch:
    case kQsKeywordFinally: {
        RequireOrvex(7);
        if (m_compiler->GetPlayerVersion() > 6)
            Error(kQsMsgMisplacedCatch);
        return Make(kQsEmpty);
    }
    case kQsKeywordDefault:
        return ParseCase(true);
    case kQsKeywordCase:
        return ParseCase(false);
    case QsScan::kInitClip: {
        RequireOrvex(6);
        QsNode* node = Make(kQsInitClip);
        node->value = token.value;
        return node;
    }
    case QsScan::kEndInitClip:
        RequireOrvex(6);
        return Make(kQsEndClip);
    case QsScan::kStrictDirective:
        return Make(kQsStrict);
    default:
        break;
    }
    PushBackToken(token);
    QsNode* expression = ParseExpression();
    if (!expression)
        return nullptr;
    expression->origin = kQsOriginStatement;
    ParseSemicolon();
    return expression;
}

bool QsParse::ParseSemicolon() {
    Token token;
    GetToken(token);
    if (token.kind == ';')
        return true;
    PushBackToken(token);
    if (token.newlineBefore || token.kind == '}' || token.kind == QsScan::kEnd ||
        token.kind == QsScan::kLineComment || token.kind == QsScan::kBlockComment)
        return true;
    Error(kQsMsgSyntaxError);
    return false;
}

QsNode* QsParse::ParseBlock() {
    int line = m_scan->GetLineNumber();
    QsNode* list = Make(kQsList);
    Token token;
    GetToken(token);
    if (token.kind == '}')
        return list;
    PushBackToken(token);
    for (;;) {
        QsNode* statement = ParseStatement();
        if (!statement)
            break;
        Adopt(list, statement);
        GetToken(token);
        if (token.kind == '}')
            break;
        if (token.kind == QsScan::kEnd)
            ErrorAt(line, kQsMsgUnclosedBlock);
        PushBackToken(token);
    }
    return list;
}

char16string QsParse::ParseTypeID() {
    if (m_compiler->GetScriptVersion() < 2 || PeekKind() != ':')
        return char16string();
    SkipToken();
    char16string name = ParseClassIDExpr(false, kQsMsgExpectedTypeName);
    if (name.empty())
        Error(kQsMsgExpectedTypeName);
    return name;
}

void QsParse::DeclareType(QsNode* node, const char16string& typeName) {
    if (node && !typeName.empty())
        node->SetType(m_symbols->GetTypeTable()->LookupType(typeName), typeName);
}

void QsParse::StartSymbols() {
    m_scopes.Clear();
    m_symbols = std::make_unique<QsSymbolTable>();
    m_scopes.Push(m_symbols->GetGlobalScope());
}

QsNode* QsParse::LookupIdentifier(const char16string& name) const {
    for (size_t i = m_scopes.GetLength(); i-- > 0;) {
        if (QsNode* node = m_scopes[i]->LookupProperty(name))
            return node;
    }
    return nullptr;
}

void QsParse::Declare(const char16string& name, QsNode* node) {
    if (m_compiler->GetScriptVersion() >= 2 && !m_scopes.Empty())
        m_scopes.Back()->AddProperty(name, node);
}

QsNode* QsParse::ParseVar() {
    RequireOrvex(5);
    QsNode* declare = Make(kQsDeclareVars);
    Token token;
    for (;;) {
        GetToken(token);
        if (token.kind != QsScan::kIdentifier) {
            Error(kQsMsgExpectedVariable);
            PushBackToken(token);
            break;
        }
        QsNode* local = Make(kQsLocalVar);
        local->text = token.text;
        DeclareType(local, ParseTypeID());
        Declare(local->text, local);
        QsNode* init = nullptr;
        if (PeekKind() == '=') {
            GetToken(token);
            init = ParseAssignmentExpr();
        }
        Adopt(local, init);
        if (m_memberAttributes || m_customMemberAttributes)
            Adopt(local, m_memberAttributes);
        if (m_customMemberAttributes) {
            Adopt(local, m_customMemberAttributes);
            m_customMemberAttributes = nullptr;
        }
        Adopt(declare, local);
        GetToken(token);
        if (token.kind != ',') {
            PushBackToken(token);
            break;
        }
    }
    return declare;
}

QsNode* QsParse::ParseIf() {
    RequireOrvex(4);
    QsNode* node = Make(kQsIf);
    ParseChar('(');
    QsNode* condition = ParseExpression();
    ParseChar(')');
    QsNode* thenPart = ParseInnerStatement();
    QsNode* elsePart = nullptr;
    Token token;
    GetToken(token);
    if (token.kind == kQsKeywordElse)
        elsePart = ParseInnerStatement();
    else
        PushBackToken(token);
    Adopt(node, condition);
    Adopt(node, thenPart);
    Adopt(node, elsePart);
    return node;
}

QsNode* QsParse::ParseWhile() {
    RequireOrvex(4);
    QsNode* node = Make(kQsWhile);
    ParseChar('(');
    QsNode* condition = ParseExpression();
    ParseChar(')');
    Adopt(node, condition);
    Adopt(node, ParseInnerStatement());
    return node;
}

QsNode* QsParse::ParseDo() {
    RequireOrvex(4);
    QsNode* node = Make(kQsDoWhile);
    QsNode* body = ParseInnerStatement();
    Token token;
    GetToken(token);
    QsNode* condition = nullptr;
    if (token.kind != kQsKeywordWhile) {
        Error(kQsMsgExpected, QsWide("while").c_str());
        PushBackToken(token);
    } else {
        ParseChar('(');
        condition = ParseExpression();
        ParseChar(')');
        ParseSemicolon();
    }
    Adopt(node, condition);
    Adopt(node, body);
    return node;
}

QsNode* QsParse::ParseFor() {
    RequireOrvex(4);
    int line = m_scan->GetLineNumber();
    ParseChar('(');
    Token first;
    GetToken(first);
    bool declared = first.kind == kQsKeywordVar;
    Token varToken = first;
    if (declared)
        GetToken(first);
    if (first.kind == QsScan::kIdentifier) {
        Token second;
        GetToken(second);
        if (second.kind == ':' && m_compiler->GetScriptVersion() >= 2) {
            PushBackToken(second);
            ParseTypeID();
            GetToken(second);
        }
        if (second.kind == kQsKeywordIn) {
            RequireOrvex(5);
            QsNode* node = m_compiler->MakeNode(kQsForIn, line);
            node->flags = declared;
            QsNode* variable = ResolveID(first.text);
            QsNode* object = ParseExpression();
            ParseChar(')');
            Adopt(node, variable);
            Adopt(node, object);
            Adopt(node, ParseInnerStatement());
            return node;
        }
        PushBackToken(second);
    }
    PushBackToken(first);
    if (declared)
        PushBackToken(varToken);
    QsNode* node = m_compiler->MakeNode(kQsFor, line);
    QsNode* init = nullptr;
    QsNode* condition = nullptr;
    QsNode* step = nullptr;
    Token token;
    GetToken(token);
    if (token.kind == kQsKeywordVar) {
        init = ParseVar();
    } else if (token.kind != ';') {
        PushBackToken(token);
        init = ParseExpression();
    } else {
        PushBackToken(token);
    }
    ParseChar(';');
    if (PeekKind() != ';')
        condition = ParseExpression();
    ParseChar(';');
    if (PeekKind() != ')')
        step = ParseExpression();
    ParseChar(')');
    if (init)
        init->origin = kQsOriginStatement;
    if (step)
        step->origin = kQsOriginStatement;
    Adopt(node, init);
    Adopt(node, condition);
    Adopt(node, step);
    Adopt(node, ParseInnerStatement());
    return node;
}

QsNode* QsParse::ParseSwitch() {
    RequireOrvex(4);
    QsNode* node = Make(kQsSwitch);
    ParseChar('(');
    QsNode* discriminant = ParseExpression();
    ParseChar(')');
    Adopt(node, discriminant);
    Token token;
    GetToken(token);
    if (token.kind != '{') {
        PushBackToken(token);
        Error(kQsMsgExpected, QsWide("{").c_str());
        return Make(kQsEmpty);
    }
    ++m_switchDepth;
    int savedDefaults = m_defaultCount;
    m_defaultCount = 0;
    QsNode* current = nullptr;
    int firstPreCaseLine = -1;
    for (;;) {
        GetToken(token);
        if (token.kind == '}')
            break;
        PushBackToken(token);
        if (token.kind == QsScan::kEnd)
            break;
        int line = token.line;
        QsNode* statement = ParseStatement();
        if (!statement)
            break;
        if (statement->kind == kQsCase) {
            current = statement;
            Adopt(node, statement);
        } else if (current) {
            Adopt(current, statement);
        } else if (firstPreCaseLine < 0 && statement->kind != kQsComment) {
            firstPreCaseLine = line;
        }
    }
    --m_switchDepth;
    m_defaultCount = savedDefaults;
    if (node->GetNumChild() == 1)
        Warning(m_scan->GetLineNumber(), kQsMsgSwitchWithoutCases);
    else if (firstPreCaseLine >= 0)
        Warning(firstPreCaseLine, kQsMsgStatementsBeforeCase);
    return node;
}

QsNode* QsParse::ParseCase(bool isDefault) {
    RequireOrvex(4);
    if (m_switchDepth == 0) {
        Error(kQsMsgCaseOutsideSwitch);
        return nullptr;
    }
    int line = m_scan->GetLineNumber();
    QsNode* value = isDefault ? nullptr : ParseExpression();
    Token token;
    GetToken(token);
    if (token.kind != ':') {
        PushBackToken(token);
        ErrorAt(line, kQsMsgExpectedCaseColon);
        return nullptr;
    }
    if (isDefault && ++m_defaultCount >= 2)
        Warning(line, kQsMsgSecondDefault);
    QsNode* node = m_compiler->MakeNode(kQsCase, line);
    node->flags = !isDefault;
    Adopt(node, value);
    return node;
}

QsNode* QsParse::ParseWith() {
    RequireOrvex(5);
    QsNode* node = Make(kQsWith);
    ParseChar('(');
    Adopt(node, ParseExpression());
    ParseChar(')');
    ++m_withDepth;
    Adopt(node, ParseInnerStatement());
    --m_withDepth;
    return node;
}

QsNode* QsParse::ParseTellTarget() {
    QsNode* node = Make(kQsTellTarget);
    ParseChar('(');
    Adopt(node, ParseExpression());
    ParseChar(')');
    ++m_tellTargetDepth;
    Adopt(node, ParseInnerStatement());
    --m_tellTargetDepth;
    return node;
}

QsNode* QsParse::ParseIfFrameLoaded() {
    if (m_tellTargetDepth > 0 || m_ifFrameLoadedDepth > 0)
        Error(kQsMsgNestedFrameLoaded);
    QsNode* node = Make(kQsIfFrameLoaded);
    ParseChar('(');
    QsNode* first = ParseAssignmentExpr();
    QsNode* second = nullptr;
    if (PeekKind() == ',') {
        Token comma;
        GetToken(comma);
        second = ParseAssignmentExpr();
    }
    ParseChar(')');
    ++m_ifFrameLoadedDepth;
    QsNode* body = ParseInnerStatement();
    --m_ifFrameLoadedDepth;
    Adopt(node, second ? second : first);
    Adopt(node, second ? first : nullptr);
    Adopt(node, body);
    return node;
}

QsNode* QsParse::ParseTry() {
    RequireOrvex(7);
    QsNode* node = Make(kQsTryCatch);
    QsNode* body = ParseInnerStatement();
    QsNode* catches = nullptr;
    QsNode* finallyPart = nullptr;
    Token token;
    bool untypedSeen = false;
    for (;;) {
        GetToken(token);
        if (token.kind == kQsKeywordCatch && !finallyPart) {
            QsNode* clause = Make(kQsCatch);
            ParseChar('(');
            QsNode* variable = ParseExpression();
            if (!variable || variable->kind != kQsVariable)
                Error(kQsMsgExpectedVariable);
            // Typed clauses may come in any number before the one untyped clause.
            char16string typeName = ParseTypeID();
            if (variable && variable->kind == kQsVariable)
                variable->SetType(typeName.empty() ? kQsTypeUnknown
                                                   : m_symbols->GetTypeTable()->LookupType(typeName),
                                  typeName);
            if (untypedSeen)
                Error(kQsMsgMisplacedCatch);
            untypedSeen = untypedSeen || typeName.empty();
            ParseChar(')');
            Adopt(clause, variable);
            Adopt(clause, ParseInnerStatement());
            if (!catches)
                catches = Make(kQsList);
            Adopt(catches, clause);
            continue;
        }
        if (token.kind == kQsKeywordFinally && !finallyPart) {
            finallyPart = ParseInnerStatement();
            continue;
        }
        PushBackToken(token);
        if (!catches && !finallyPart)
            Error(kQsMsgExpected, QsWide("catch/finally").c_str());
        break;
    }
    Adopt(node, body);
    Adopt(node, catches);
    Adopt(node, finallyPart);
    return node;
}

char16string QsParse::ParseClassIDExpr(bool allowWildcard, int badSegmentError) {
    Token token;
    GetToken(token);
    if (token.kind != QsScan::kIdentifier) {
        PushBackToken(token);
        return char16string();
    }
    char16string name = token.text;
    while (PeekKind() == '.') {
        SkipToken();
        GetToken(token);
        if (allowWildcard && token.kind == '*')
            return name + QsWide(".*");
        if (token.kind != QsScan::kIdentifier) {
            Error(badSegmentError);
            PushBackToken(token);
            return char16string();
        }
        name += '.';
        name += token.text;
    }
    return name;
}

// Without a package manager type checking is off, and an import names nothing to load.
QsNode* QsParse::ParseImport() {
    m_compiler->RequireQSVersion(2);
    RequireOrvex(5);
    QsNode* node = Make(kQsImport);
    char16string name = ParseClassIDExpr(true, kQsMsgExpectedMember);
    if (name.find('.') == char16string::npos)
        Error(kQsMsgExpectedClassName);
    node->text = name;
    Adopt(node, MakeString(name));
    ParseSemicolon();
    return node;
}

QsNode* QsParse::ParseThrow() {
    RequireOrvex(7);
    QsNode* node = Make(kQsThrow);
    Adopt(node, ParseExpression());
    return node;
}

QsNode* QsParse::ParseReturn() {
    RequireOrvex(5);
    QsNode* node = Make(kQsReturn);
    Token token;
    GetToken(token);
    if (token.kind == ';')
        return node;
    PushBackToken(token);
    if (token.newlineBefore || token.kind == QsScan::kEnd)
        return node;
    Adopt(node, ParseExpression());
    ParseSemicolon();
    return node;
}

QsNode* QsParse::ParseFunction(bool named, int line) {
    NestGuard guard(*this);
    if (!guard.Ok())
        return nullptr;
    QsNode* attributes = m_memberAttributes;
    QsNode* metadata = m_customMemberAttributes;
    m_memberAttributes = nullptr;
    m_customMemberAttributes = nullptr;
    QsNode* node = m_compiler->MakeNode(kQsFunction, line);
    Token token;
    GetToken(token);
    int accessor = 0;
    if (named && m_compiler->GetScriptVersion() >= 2 && token.kind == QsScan::kIdentifier &&
        (token.text == QsWide("get") || token.text == QsWide("set")) && PeekKind() != '(') {
        accessor = token.text == QsWide("get") ? kQsAttrGetter : kQsAttrSetter;
        if (m_inClassBody || m_interfaceDepth > 0) {
            if (!attributes)
                attributes = Make(kQsAttributes);
            if (!AddMemberAttribute(attributes, accessor))
                Error(kQsMsgBadAttribute);
        } else {
            Error(kQsMsgAttributeOutsideClass);
        }
        GetToken(token);
    }
    if (named) {
        if (token.kind != QsScan::kIdentifier) {
            Error(kQsMsgExpectedVariable);
            PushBackToken(token);
            return nullptr;
        }
        node->text = token.text;
        GetToken(token);
    }
    QsNode* params = Make(kQsList);
    if (token.kind != '(') {
        Error(kQsMsgExpected, QsWide("(").c_str());
        PushBackToken(token);
        return nullptr;
    }
    bool badName = false;
    ListEnd end = ParseDelimitedList(')', -1, false, [&] {
        GetToken(token);
        if (token.kind != QsScan::kIdentifier) {
            Error(kQsMsgExpectedVariable);
            PushBackToken(token);
            badName = true;
            return false;
        }
        QsNode* param = MakeString(token.text);
        DeclareType(param, ParseTypeID());
        Adopt(params, param);
        return true;
    });
    if (badName)
        RecoverFromSyntaxError();
    if (end != ListEnd::kClosed)
        return nullptr;
    if (accessor == kQsAttrSetter && params->GetNumChild() != 1)
        Error(kQsMsgSetterParameters);
    if (accessor == kQsAttrGetter && params->GetNumChild() != 0)
        Error(kQsMsgGetterParameters);
    char16string returnType = ParseTypeID();
    bool inClass = m_inClassBody;
    bool intrinsic = m_inIntrinsicClass || (attributes && (attributes->code & kQsAttrIntrinsic));
    QsNode* body = nullptr;
    if (m_interfaceDepth > 0 && inClass) {
        // Interface methods are declarations only.
        if (PeekKind() == '{')
            Error(kQsMsgInterfaceMethodBody);
        else
            ParseSemicolon();
        body = Make(kQsList);
        node->flags |= kQsDeclarationOnly;
    } else if (intrinsic && PeekKind() != '{') {
        ParseSemicolon();
        body = Make(kQsList);
        node->flags |= kQsDeclarationOnly;
    } else {
        GetToken(token);
        if (token.kind != '{') {
            Error(kQsMsgExpected, QsWide("{").c_str());
            PushBackToken(token);
            return nullptr;
        }
    }
    Adopt(node, params);
    node->SetType(kQsTypeFunction, QsWide("Function"));
    if (!returnType.empty())
        node->SetReturnType(m_symbols->GetTypeTable()->LookupType(returnType), returnType);
    if (named) {
        QsScope* scope = m_scopes.Empty() ? nullptr : m_scopes.Back();
        QsNode* existing = scope ? scope->LookupProperty(node->text) : nullptr;
        int existingAccessor = MemberAttributes(existing) & (kQsAttrGetter | kQsAttrSetter);
        if (!existing || (accessor && existingAccessor && existingAccessor != accessor))
            Declare(node->text, node);
    }
    if (!body) {
        m_inClassBody = false;
        if (m_compiler->GetScriptVersion() >= 2) {
            // The body's own names: this, super, arguments, the parameters and its locals.
            auto* scope = new QsScope;
            node->SetScope(scope);
            for (const char* name : {"this", "super"})
                scope->AddProperty(QsWide(name), MakeVariable(QsWide(name)));
            QsNode* arguments = MakeVariable(QsWide("arguments"));
            arguments->SetType(kQsTypeFunctionArguments, QsWide("FunctionArguments"));
            scope->AddProperty(QsWide("arguments"), arguments);
            for (QsNode* param : params->Kids())
                scope->AddProperty(param->text, param);
            m_scopes.Push(scope);
            body = ParseBlock();
            m_scopes.Pop();
        } else {
            body = ParseBlock();
        }
        m_inClassBody = inClass;
    }
    Adopt(node, body);
    if (attributes || metadata)
        Adopt(node, attributes);
    if (metadata)
        Adopt(node, metadata);
    if (accessor == kQsAttrSetter && m_compiler->GetScriptVersion() >= 2) {
        if (const QsNode* valueReturn = FindValueReturn(body))
            ErrorAt(valueReturn->line, kQsMsgSetterReturnsValue, node->text.c_str());
        if (inClass && !(node->flags & kQsDeclarationOnly))
            AddSetterReturn(node, (attributes->code & kQsAttrStatic) != 0);
    }
    return node;
}

void QsParse::AddSetterReturn(QsNode* function, bool isStatic) {
    char16string accessorName = QsWide("__get__") + function->text;
    QsNode* object = isStatic ? MakeNameReference(m_className) : MakeVariable(QsWide("this"));
    QsNode* callee = Make(kQsArrayReference);
    callee->code = '.';
    Adopt(callee, object);
    Adopt(callee, MakeString(accessorName));
    QsNode* call = MakeCallFunction(callee, Make(kQsList), 0);
    QsNode* result = Make(kQsReturn);
    Adopt(result, call);
    result->statement = true;
    result->origin = kQsOriginStatement;
    result->line = 0;
    Adopt(function->Kid(1), result);
    if (m_classScope) {
        QsNode* getter = Make(kQsLocalVar);
        getter->text = accessorName;
        getter->SetType(kQsTypeFunction, QsWide("Function"));
        if (isStatic) {
            Adopt(getter, nullptr);
            QsNode* attributes = Make(kQsAttributes);
            attributes->code = kQsAttrStatic;
            Adopt(getter, attributes);
        }
        m_classScope->AddProperty(accessorName, getter);
    }
}

QsNode* QsParse::ParseAttributePrefix(int bits) {
    if (m_inClassBody && m_interfaceDepth == 0) {
        if (!m_memberAttributes)
            m_memberAttributes = Make(kQsAttributes);
        if (!AddMemberAttribute(m_memberAttributes, bits))
            Error(kQsMsgBadAttribute);
    } else if (m_interfaceDepth > 0) {
        if (bits != kQsAttrPublic)
            Error(kQsMsgInterfaceMemberNotPublic);
    } else {
        Error(kQsMsgAttributeOutsideClass);
    }
    return ParseStatement();
}

// [Name(args)] before a member: its text, read raw up to the closing bracket.
QsNode* QsParse::ParseMetadata(int line) {
    RequireOrvex(6);
    char16string text;
    for (;;) {
        unsigned short c = m_scan->GetChar();
        if (c == ']')
            break;
        if (c == QsScan::kEndOfInput || c == 10 || c == 13) {
            m_scan->PushBack(c);
            ErrorAt(line, kQsMsgUnclosedMetadata);
            return ParseStatement();
        }
        text += c;
    }
    if (!m_customMemberAttributes)
        m_customMemberAttributes = Make(kQsList);
    Adopt(m_customMemberAttributes, MakeString(text));
    return ParseStatement();
}

QsNode* QsParse::MakeNameReference(const char16string& dotted) {
    size_t dot = dotted.find('.');
    QsNode* node = MakeVariable(dotted.substr(0, dot));
    while (dot != char16string::npos) {
        size_t next = dotted.find('.', dot + 1);
        char16string part = dotted.substr(dot + 1, next == char16string::npos ? next : next - dot - 1);
        dot = next;
        if (part.empty())
            break;
        node = MakeMemberReference(node, '.', MakeString(part));
    }
    return node;
}

QsNode* QsParse::ParseIntrinsic() {
    if (m_inClassBody || m_memberAttributes) {
        Error(kQsMsgModifierWithoutClass);
        return nullptr;
    }
    int next = PeekKind();
    if (next == kQsKeywordVar || next == kQsKeywordFunction) {
        m_memberAttributes = Make(kQsAttributes);
        m_memberAttributes->code = kQsAttrIntrinsic;
        return ParseStatement();
    }
    if (next == kQsKeywordDynamic || next == kQsKeywordIntrinsic || next == kQsKeywordClass)
        return ParseClass(2);
    Error(kQsMsgModifierWithoutClass);
    return nullptr;
}

// The name of a class or interface, which only a class file may define, once, under a name
// not defined before; empty (error reported) when no name follows.
char16string QsParse::ParseDefinitionName(int outsideClassFileError, const char* keyword, int& line) {
    if (m_compiler->GetActionType() == 5) {
        if (m_definitionSeen)
            Error(kQsMsgSecondClassInFile);
        m_definitionSeen = true;
    } else {
        Error(outsideClassFileError);
    }
    line = m_scan->GetLineNumber();
    char16string name = PeekKind() == QsScan::kIdentifier ? ParseClassIDExpr(false, kQsMsgExpectedClassName) : char16string();
    if (name.empty()) {
        Error(kQsMsgExpectedClassName);
        return name;
    }
    for (const char16string& defined : m_definedClasses) {
        if (defined == name)
            Error(kQsMsgClassRegistered);
    }
    m_definedClasses.push_back(name);
    m_compiler->ReportString((QsWide(keyword) + name).c_str());
    return name;
}

QsNode* QsParse::ParseClass(int modifiers) {
    m_compiler->RequireQSVersion(2);
    RequireOrvex(5);
    if (m_inDefinition)
        Error(kQsMsgNestedClass);
    // Every way out of the definition ends it, the early ones included.
    DefinitionScope definition(m_inDefinition);
    if (modifiers) {
        // After `dynamic` or `intrinsic`: more modifiers up to `class`.
        for (;;) {
            Token token;
            GetToken(token);
            if (token.kind == kQsKeywordClass)
                break;
            int bit = token.kind == kQsKeywordDynamic ? 1 : token.kind == kQsKeywordIntrinsic ? 2 : 0;
            if (!bit) {
                Error(kQsMsgModifierWithoutClass);
                PushBackToken(token);
                return nullptr;
            }
            if (modifiers & bit)
                Error(kQsMsgRepeatedModifier, QsWide(bit == 1 ? "dynamic" : "intrinsic").c_str());
            modifiers |= bit;
        }
    }
    int line = 0;
    const char16string name = ParseDefinitionName(kQsMsgClassOutsideClassFile, "class ", line);
    if (name.empty())
        return nullptr;
    char16string base;
    QsNode* baseNode = nullptr;
    if (PeekKind() == kQsKeywordExtends) {
        SkipToken();
        if (PeekKind() == QsScan::kIdentifier)
            base = ParseClassIDExpr(false, kQsMsgExpectedBaseName);
        if (base.empty()) {
            Error(kQsMsgExpectedBaseName);
            base = QsWide("Object");
        }
        if (base == name) {
            Error(kQsMsgClassExtendsItself);
            return nullptr;
        }
        baseNode = MakeNameReference(base);
        if (PeekKind() == ',') {
            Error(kQsMsgSecondBaseClass);
            while (PeekKind() == ',') {
                SkipToken();
                ParseClassIDExpr(false, kQsMsgExpectedBaseName);
            }
        }
    }
    QsNode* interfaces = nullptr;
    std::vector<char16string> interfaceNames;
    if (PeekKind() == kQsKeywordImplements) {
        SkipToken();
        interfaces = Make(kQsList);
        do {
            char16string interfaceName =
                PeekKind() == QsScan::kIdentifier ? ParseClassIDExpr(false, kQsMsgExpectedInterfaceName) : char16string();
            if (interfaceName.empty()) {
                Error(kQsMsgExpectedInterfaceName);
                break;
            }
            bool repeated = false;
            for (const char16string& seen : interfaceNames)
                repeated = repeated || EqualsIgnoringCase(seen, interfaceName);
            if (repeated) {
                Error(kQsMsgRepeatedInterface);
            } else if (interfaceName == name) {
                Error(kQsMsgBadImplements);
            } else {
                interfaceNames.push_back(interfaceName);
                Adopt(interfaces, MakeNameReference(interfaceName));
            }
        } while (PeekKind() == ',' && (SkipToken(), true));
        if (PeekKind() == kQsKeywordExtends) {
            SkipToken();
            Error(kQsMsgExtendsAfterImplements);
            ParseClassIDExpr(false, kQsMsgExpectedBaseName);
        }
    }
    if (!ParseChar('{'))
        return nullptr;
    auto* scope = new QsScope;
    scope->m_isDynamic = (modifiers & 1) != 0;
    scope->m_isIntrinsic = (modifiers & 2) != 0;
    if (!base.empty())
        scope->SetDependencyFlag(base, -1);
    for (const char16string& interfaceName : interfaceNames) {
        scope->SetDependencyFlag(interfaceName, -1);
        scope->RegisterImplementedName(interfaceName);
    }
    QsNode* node = Make(kQsClass);
    node->line = line;
    node->SetScope(scope);
    QsTypeTable* types = m_symbols->GetTypeTable();
    QsClassScopeMap* classes = m_symbols->GetClassScopeMap();
    int id = types->LookupType(name);
    if (id > kQsTypeFunctionArguments && classes->LookupClassScope(id)) {
        Error(kQsMsgClassDefined, name.c_str());
    } else {
        id = types->RegisterType(name);
        scope->m_className = name;
        scope->m_typeID = id;
        if (!base.empty()) {
            scope->m_superClassName = base;
            scope->m_superTypeID = types->LookupType(base);
        } else if (name != QsWide("Object")) {
            scope->m_superClassName = QsWide("Object");
            scope->m_superTypeID = kQsTypeObject;
        }
        classes->InsertClassScope(id, scope);
    }
    QsScope* savedScope = m_classScope;
    char16string savedName = m_className;
    m_classScope = scope;
    m_className = name;
    m_inClassBody = true;
    m_inIntrinsicClass = scope->m_isIntrinsic;
    m_scopes.Push(scope);
    QsNode* body = ParseBlock();
    m_scopes.Pop();
    m_inClassBody = false;
    m_inIntrinsicClass = false;
    m_classScope = savedScope;
    m_className = savedName;
    CheckClassMembers(body, name);
    node->text = name;
    node->code = (scope->m_isDynamic ? 1 : 0) | (scope->m_isIntrinsic ? 2 : 0);
    Adopt(node, MakeNameReference(QsWide("_global.") + name));
    Adopt(node, baseNode);
    Adopt(node, interfaces);
    Adopt(node, body);
    node->SetType(id, name);
    Declare(name, node);
    if (m_compiler->GetOptions() & kQsOptionClassFileStatements) {
        int next = PeekKind();
        if (next != QsScan::kEnd && next != ';' && next != QsScan::kLineComment &&
            next != QsScan::kBlockComment)
            Error(kQsMsgTextAfterClass);
    }
    return node;
}

void QsParse::CheckClassMembers(QsNode* body, const char16string& className) {
    char16string leaf = className.substr(className.rfind('.') + 1);
    size_t dot = className.find('.');
    char16string package = dot == char16string::npos ? char16string() : className.substr(0, dot);
    struct Entry {
        bool variable = false;
        bool getter = false;
        bool setter = false;
    };
    QsStringMap<Entry> names;
    bool constructorSeen = false;
    auto enter = [&](QsNode* member, const char16string& memberName, bool variable, bool constructor) {
        int accessor = MemberAttributes(member) & (kQsAttrGetter | kQsAttrSetter);
        auto [it, inserted] = names.emplace(memberName, Entry{});
        Entry& entry = it->second;
        bool completesPair = !inserted && !variable && !entry.variable &&
                             ((accessor == kQsAttrGetter && entry.setter && !entry.getter) ||
                              (accessor == kQsAttrSetter && entry.getter && !entry.setter));
        if (!inserted && !completesPair)
            ErrorAt(member->line, constructor ? kQsMsgSecondConstructor : kQsMsgMemberDefined, memberName.c_str());
        entry.variable = entry.variable || variable;
        entry.getter = entry.getter || accessor == kQsAttrGetter;
        entry.setter = entry.setter || accessor == kQsAttrSetter;
        if (!package.empty() && memberName == package)
            ErrorAt(member->line, variable ? kQsMsgVariableNamedLikePackage : kQsMsgMemberNamedLikePackage, memberName.c_str());
    };
    for (QsNode* member : body->Kids()) {
        if (!member || member->kind == kQsEmpty || member->kind == kQsComment || member->kind == kQsInclude)
            continue;
        if (member->kind == kQsFunction) {
            if (member->text.empty()) {
                ErrorAt(member->line, kQsMsgUnnamedMember);
                continue;
            }
            bool constructor = false;
            if (member->text == leaf) {
                if (MemberAttributes(member) & (kQsAttrStatic | kQsAttrGetter | kQsAttrSetter)) {
                    ErrorAt(member->line, kQsMsgBadConstructor);
                } else {
                    constructor = constructorSeen;
                    constructorSeen = true;
                    if (!member->GetReturnTypeName().empty())
                        ErrorAt(member->line, kQsMsgConstructorResultType);
                    if (FindValueReturn(member->Kid(1)))
                        ErrorAt(member->line, kQsMsgConstructorReturnsValue);
                    const QsNode* constructorBody = member->Kid(1);
                    for (size_t i = 1; constructorBody && i < constructorBody->GetNumChild(); ++i) {
                        if (IsSuperCall(constructorBody->Kid(i)))
                            Warning(constructorBody->Kid(i)->line, kQsMsgSuperNotFirst);
                    }
                }
            } else if (EqualsIgnoringCase(member->text, leaf)) {
                Warning(member->line, kQsMsgConstructorCase, member->text.c_str(), className.c_str());
            }
            m_compiler->ReportString((QsWide("   function ") + member->text).c_str());
            enter(member, member->text, false, constructor);
        } else if (member->kind == kQsDeclareVars) {
            for (QsNode* local : member->Kids()) {
                m_compiler->ReportString((QsWide("   var ") + local->text).c_str());
                enter(local, local->text, true, false);
            }
        } else {
            ErrorAt(member->line, kQsMsgBadClassMember);
        }
    }
}

QsNode* QsParse::ParseInterface() {
    m_compiler->RequireQSVersion(2);
    RequireOrvex(5);
    if (m_inDefinition)
        Error(kQsMsgNestedClass);
    DefinitionScope definition(m_inDefinition);
    int line = 0;
    const char16string name = ParseDefinitionName(kQsMsgInterfaceOutsideClassFile, "interface ", line);
    if (name.empty())
        return nullptr;
    QsNode* baseNode = nullptr;
    char16string base;
    if (PeekKind() == kQsKeywordImplements || PeekKind() == kQsKeywordExtends) {
        if (PeekKind() == kQsKeywordImplements)
            Error(kQsMsgInterfaceImplements);
        SkipToken();
        base = PeekKind() == QsScan::kIdentifier ? ParseClassIDExpr(false, kQsMsgExpectedBaseName) : char16string();
        if (base.empty())
            Error(kQsMsgExpectedBaseName);
        else if (base == name)
            Error(kQsMsgInterfaceExtendsItself);
        if (base.empty() || base == name)
            base.clear();
        else
            baseNode = MakeNameReference(base);
        if (PeekKind() == ',') {
            Error(kQsMsgSecondBaseInterface);
            while (PeekKind() == ',') {
                SkipToken();
                ParseClassIDExpr(false, kQsMsgExpectedBaseName);
            }
        }
    }
    if (!ParseChar('{'))
        return nullptr;
    auto* scope = new QsScope;
    scope->m_isInterface = true;
    QsNode* node = Make(kQsInterface);
    node->line = line;
    node->SetScope(scope);
    QsTypeTable* types = m_symbols->GetTypeTable();
    QsClassScopeMap* classes = m_symbols->GetClassScopeMap();
    int id = types->LookupType(name);
    if (id > kQsTypeFunctionArguments && classes->LookupClassScope(id)) {
        Error(kQsMsgClassDefined, name.c_str());
    } else {
        id = types->RegisterType(name);
        scope->m_className = name;
        scope->m_typeID = id;
        scope->m_superClassName = base.empty() ? QsWide("Object") : base;
        scope->m_superTypeID = base.empty() ? kQsTypeObject : types->LookupType(base);
        classes->InsertClassScope(id, scope);
    }
    bool savedInClass = m_inClassBody;
    m_inClassBody = true;
    ++m_interfaceDepth;
    m_scopes.Push(scope);
    QsNode* body = ParseBlock();
    m_scopes.Pop();
    --m_interfaceDepth;
    m_inClassBody = savedInClass;
    CheckInterfaceMembers(body);
    node->text = name;
    Adopt(node, MakeNameReference(QsWide("_global.") + name));
    Adopt(node, baseNode);
    Adopt(node, body);
    node->SetType(id, name);
    Declare(name, node);
    return node;
}

void QsParse::CheckInterfaceMembers(QsNode* body) {
    QsStringMap<bool> names;
    for (QsNode* member : body->Kids()) {
        if (!member || member->kind == kQsEmpty || member->kind == kQsComment)
            continue;
        int error = 0;
        if (member->kind == kQsFunction) {
            int attributes = MemberAttributes(member);
            if (member->text.empty())
                error = kQsMsgUnnamedMember;
            else if (!names.emplace(member->text, true).second)
                error = kQsMsgMemberDefined;
            else if (attributes & (kQsAttrGetter | kQsAttrSetter))
                error = kQsMsgInterfaceAccessor;
            else if (attributes & kQsAttrPrivate)
                error = kQsMsgPrivateInterfaceMethod;
            else if (attributes & kQsAttrStatic)
                error = kQsMsgStaticInterfaceMethod;
        } else {
            error = member->kind == kQsDeclareVars ? kQsMsgInterfaceVariable : kQsMsgBadInterfaceMember;
        }
        if (error)
            Error(error, member->text.empty() ? nullptr : member->text.c_str());
    }
}

int QsParse::LookupEvent(const char16string& name) {
    int code = -1;
    QsKeywords::GetInstance().LookupFunction(name, code);
    struct {
        int code;
        int flag;
        int feature;
    } const kEvents[] = {{kQsBuiltInPress, 0x01, kQsFeatureNone},
                         {kQsBuiltInRelease, 0x02, kQsFeatureNone},
                         {kQsBuiltInReleaseOutside, 0x04, kQsFeatureReleaseOutside},
                         {kQsBuiltInRollOver, 0x08, kQsFeatureNone},
                         {kQsBuiltInRollOut, 0x10, kQsFeatureNone},
                         {kQsBuiltInDragOver, 0x20, kQsFeatureDragOver},
                         {kQsBuiltInDragOut, 0x40, kQsFeatureDragOut}};
    for (const auto& e : kEvents) {
        if (e.code == code) {
            if (e.feature)
                CheckFeatureSupport(e.feature);
            return e.flag;
        }
    }
    if (m_compiler->GetScriptVersion() >= 2 && m_compiler->GetActionType() == 3)
        return kQsCustomEvent;
    Error(kQsMsgUnknownEvent);
    return 0;
}

int QsParse::LookupClipEvent(const char16string& name) {
    int code = -1;
    QsKeywords::GetInstance().LookupFunction(name, code);
    static const int kClipEvents[][2] = {
        {kQsBuiltInLoad, 0x001},      {kQsBuiltInEnterFrame, 0x002}, {kQsBuiltInUnload, 0x004},
        {kQsBuiltInMouseMove, 0x008}, {kQsBuiltInMouseDown, 0x010},  {kQsBuiltInMouseUp, 0x020},
        {kQsBuiltInKeyDown, 0x040},   {kQsBuiltInKeyUp, 0x080},      {kQsBuiltInData, 0x100},
        {kQsBuiltInInitialize, 0x200}, {kQsBuiltInConstruct, 0x400}};
    for (const auto& e : kClipEvents) {
        if (e[0] == code && (code != kQsBuiltInConstruct || m_compiler->GetPlayerVersion() >= 7))
            return e[1];
    }
    Error(kQsMsgUnknownClipEvent);
    return 0;
}

QsNode* QsParse::ParseOn() {
    int type = m_compiler->GetActionType();
    if (!(type == 2 || (type == 3 && m_compiler->GetPlayerVersion() >= 6)))
        Error(kQsMsgOnNotAllowed);
    if (m_inEventHandler)
        Error(kQsMsgNestedHandler, QsWide("on").c_str());
    m_inEventHandler = true;
    QsNode* node = Make(kQsOnMouseEvent);
    node->extra = 0;
    int flags = 0;
    int keyCode = 0;
    Token token;
    if (ParseChar('(')) {
        GetToken(token);
        if (token.kind == ')') {
            Error(kQsMsgExpectedEvent);
        } else {
            PushBackToken(token);
            for (;;) {
                GetToken(token);
                if (token.kind != QsScan::kIdentifier) {
                    Error(kQsMsgExpectedEvent);
                    PushBackToken(token);
                    break;
                }
                if (QsFoldCase(token.text) == QsWide("keypress")) {
                    RequireOrvex(4);
                    if (flags & 0x80)
                        Error(kQsMsgRepeatedEvent);
                    GetToken(token);
                    if (token.kind != QsScan::kString) {
                        Error(kQsMsgExpectedKey);
                        PushBackToken(token);
                        break;
                    }
                    flags |= 0x80;
                    int code = QsKeyboard::GetInstance().LookupKeyCode(token.text);
                    if (code < 0) {
                        Error(kQsMsgUnknownKey);
                        code = 0;
                    }
                    keyCode = code;
                } else {
                    int flag = LookupEvent(token.text);
                    if (flag == 0)
                        break;
                    if (flag == kQsCustomEvent) {
                        // Only as the first and only item.
                        if (flags != 0) {
                            Error(kQsMsgUnknownEvent);
                            break;
                        }
                        flags = kQsCustomEvent;
                        node->text = token.text;
                        if (PeekKind() == ')')
                            SkipToken();
                        else
                            Error(kQsMsgUnknownEvent);
                        break;
                    }
                    if (flags & flag)
                        Error(kQsMsgRepeatedEvent);
                    flags |= flag;
                }
                GetToken(token);
                if (token.kind == ')')
                    break;
                PushBackToken(token);
                if (!ParseChar(','))
                    break;
            }
        }
    }
    node->code = flags;
    node->extra = keyCode;
    GetToken(token);
    QsNode* body = nullptr;
    if (token.kind == '{') {
        body = ParseBlock();
    } else {
        Error(kQsMsgExpected, QsWide("{").c_str());
        PushBackToken(token);
    }
    m_inEventHandler = false;
    Adopt(node, body);
    if (flags == kQsCustomEvent && !node->text.empty())
        Adopt(node, ParseEventRegistration(node->text));
    return node;
}

// The handler registers itself: this.addEventListener("name", __f_name); parsed from text put
// in front of the remaining input.
QsNode* QsParse::ParseEventRegistration(const char16string& eventName) {
    char16string text =
        QsWide(" this.addEventListener(\"") + eventName + QsWide("\", __f_") + eventName + QsWide("); ");
    std::vector<Token> pending;
    pending.swap(m_pushedTokens);
    auto stream = std::make_unique<QsStrStream>(std::move(text), char16string(), m_scan->GetModuleNumber(),
                                                static_cast<unsigned>(-1));
    QsStream* registration = stream.get();
    m_scan->PushStream(std::move(stream));
    QsNode* statement = ParseStatement();
    if (m_scan->GetTopStream() == registration)
        m_scan->PopStream();
    m_pushedTokens.insert(m_pushedTokens.end(), pending.begin(), pending.end());
    return statement;
}

QsNode* QsParse::ParseOnClipEvent() {
    RequireOrvex(5);
    if (m_compiler->GetActionType() != 3)
        Error(kQsMsgClipEventNotAllowed);
    if (m_inEventHandler)
        Error(kQsMsgNestedHandler, QsWide("onClipEvent").c_str());
    m_inEventHandler = true;
    QsNode* node = Make(kQsOnClipEvent);
    int flags = 0;
    Token token;
    if (ParseChar('(')) {
        GetToken(token);
        if (token.kind == QsScan::kIdentifier) {
            flags = LookupClipEvent(token.text);
        } else {
            Error(kQsMsgExpectedVariable);
            PushBackToken(token);
        }
        ParseChar(')');
    }
    node->code = flags;
    GetToken(token);
    QsNode* body = nullptr;
    if (token.kind == '{') {
        body = ParseBlock();
    } else {
        Error(kQsMsgExpected, QsWide("{").c_str());
        PushBackToken(token);
    }
    m_inEventHandler = false;
    Adopt(node, body);
    return node;
}

// --- expressions --------------------------------------------------------------------------

QsNode* QsParse::ParseExpression() {
    QsNode* left = ParseAssignmentExpr();
    for (;;) {
        if (PeekKind() != ',')
            return left;
        SkipToken();
        m_pendingOperator = 56;
        QsNode* right = ParseAssignmentExpr();
        m_pendingOperator = -1;
        left = MakeOper(kQsOpComma, left, right);
        if (!CheckTreeDepth(left))
            return left;
    }
}

QsNode* QsParse::ParseAssignmentExpr() {
    QsNode* left = ParseConditionalExpr();
    int kind = PeekKind();
    const BinaryOperator* op = nullptr;
    for (const auto& candidate : kAssignments) {
        if (candidate.token == kind)
            op = &candidate;
    }
    if (!op)
        return left;
    SkipToken();
    NestGuard guard(*this);
    if (!guard.Ok())
        return left;
    ExprRequireOrvex(op->gate);
    CheckLValue(left);
    m_pendingOperator = op->code;
    QsNode* right = ParseAssignmentExpr();
    m_pendingOperator = -1;
    QsNode* node = MakeOper(op->code, left, right);
    CheckTreeDepth(node);
    return node;
}

QsNode* QsParse::ParseConditionalExpr() {
    QsNode* condition = ParseBinary(0);
    if (PeekKind() != '?')
        return condition;
    NestGuard guard(*this);
    if (!guard.Ok())
        return condition;
    Token token;
    GetToken(token);
    m_pendingOperator = 30;
    QsNode* middle = ParseAssignmentExpr();
    QsNode* last = nullptr;
    if (ParseChar(':'))
        last = ParseAssignmentExpr();
    m_pendingOperator = -1;
    ExprRequireOrvex(4);
    QsNode* node = MakeOper(kQsOpConditional, condition, middle, last);
    CheckTreeDepth(node);
    return node;
}

QsNode* QsParse::ParseBinary(int level) {
    if (level == kBinaryLevelCount)
        return ParseUnaryExpr();
    QsNode* left = ParseBinary(level + 1);
    for (;;) {
        int kind = PeekKind();
        const BinaryOperator* op = nullptr;
        for (const auto& candidate : kBinaryLevels[level]) {
            if (candidate.token == kind)
                op = &candidate;
        }
        if (!op)
            return left;
        SkipToken();
        ExprRequireOrvex(op->gate);
        m_pendingOperator = op->code;
        QsNode* right = ParseBinary(level + 1);
        m_pendingOperator = -1;
        left = MakeOper(op->code, left, right);
        if (!CheckTreeDepth(left))
            return left;
    }
}

QsNode* QsParse::ParseUnaryExpr() {
    int kind = PeekKind();
    if (kind == kQsKeywordDelete) {
        SkipToken();
        NestGuard guard(*this);
        if (!guard.Ok())
            return nullptr;
        ExprRequireOrvex(5);
        QsNode* node = Make(kQsDelete);
        Adopt(node, ParseUnaryExpr());
        return node;
    }
    for (const auto& op : kUnaryOperators) {
        if (op.token != kind)
            continue;
        SkipToken();
        NestGuard guard(*this);
        if (!guard.Ok())
            return nullptr;
        ExprRequireOrvex(op.gate);
        int saved = m_pendingOperator;
        m_pendingOperator = op.code;
        QsNode* operand = ParseUnaryExpr();
        m_pendingOperator = saved;
        if (op.code == kQsOpPreIncrement || op.code == kQsOpPreDecrement)
            CheckLValue(operand);
        QsNode* node = MakeOper(op.code, operand);
        CheckTreeDepth(node);
        return node;
    }
    return ParsePostfixExpr();
}

QsNode* QsParse::ParsePostfixExpr() {
    QsNode* operand = ParseLeftHandSideExpr();
    const Token& token = PeekToken();
    if (!token.newlineBefore && (token.kind == QsScan::kIncrement || token.kind == QsScan::kDecrement)) {
        int code = token.kind == QsScan::kIncrement ? 48 : 49;
        SkipToken();
        ExprRequireOrvex(4);
        CheckLValue(operand);
        QsNode* node = MakeOper(code, operand);
        CheckTreeDepth(node);
        return node;
    }
    return operand;
}

QsNode* QsParse::MakeMemberReference(QsNode* object, int code, QsNode* member) {
    QsNode* reference = Make(kQsArrayReference);
    reference->code = code;
    Adopt(reference, object);
    Adopt(reference, member);
    return reference;
}

// `.name` after an expression; null (error reported) when no name follows.
QsNode* QsParse::ParseDotMember(QsNode* object) {
    Token name;
    GetToken(name);
    if (name.kind != QsScan::kIdentifier) {
        PushBackToken(name);
        Error(kQsMsgExpectedMember);
        return nullptr;
    }
    return MakeMemberReference(object, '.', MakeString(name.text));
}

// `[expression]` after an expression; null when the index or its bracket is missing.
QsNode* QsParse::ParseIndexMember(QsNode* object) {
    QsNode* index = ParseExpression();
    if (!index || !ParseChar(']'))
        return nullptr;
    return MakeMemberReference(object, '[', index);
}

QsNode* QsParse::ParseLeftHandSideExpr() {
    QsNode* node = ParseMemberExpr();
    if (!node || PeekKind() != '(')
        return node;
    QsNode* args = ParseArguments();
    if (!args)
        return node;
    node = ResolveFunction(node, args);
    Token token;
    while (node && CheckTreeDepth(node)) {
        GetToken(token);
        if (token.kind == '.') {
            ExprRequireOrvex(4);
            QsNode* reference = ParseDotMember(node);
            if (!reference)
                break;
            node = reference;
        } else if (token.kind == '(') {
            PushBackToken(token);
            QsNode* more = ParseArguments();
            if (!more)
                break;
            QsNode* call = ResolveFunction(node, more);
            if (!call)
                break;
            node = call;
        } else if (token.kind == '[') {
            ExprRequireOrvex(4);
            QsNode* reference = ParseIndexMember(node);
            if (!reference)
                break;
            node = reference;
        } else {
            PushBackToken(token);
            break;
        }
    }
    return node;
}

QsNode* QsParse::ParseMemberExpr() {
    Token token;
    GetToken(token);
    QsNode* node = nullptr;
    if (token.kind == kQsKeywordNew) {
        NestGuard guard(*this);
        if (!guard.Ok())
            return nullptr;
        ExprRequireOrvex(5);
        QsNode* constructor = ParseMemberExpr();
        if (!constructor)
            return nullptr;
        QsNode* args = nullptr;
        if (PeekKind() == '(') {
            args = ParseArguments();
            if (!args)
                return nullptr;
        }
        node = MakeCallFunction(constructor, args, 1);
    } else if (token.kind == kQsKeywordFunction) {
        node = ParseFunction(false, token.line);
    } else {
        PushBackToken(token);
        node = ParsePrimaryExpr();
    }
    while (node && CheckTreeDepth(node)) {
        int next = PeekKind();
        if (next != '.' && next != '[')
            break;
        GetToken(token);
        if (token.kind == '.') {
            QsNode* reference = ParseDotMember(node);
            if (!reference)
                break;
            node = reference;
        } else if (token.kind == '[') {
            QsNode* reference = ParseIndexMember(node);
            if (!reference)
                break;
            node = reference;
        } else {
            PushBackToken(token);
            break;
        }
    }
    return node;
}

QsNode* QsParse::ParsePrimaryExpr() {
    const char* pending = m_pendingOperator >= 0 ? OperatorText(m_pendingOperator) : nullptr;
    Token token;
    GetToken(token);
    switch (token.kind) {
    case '(': {
        NestGuard guard(*this);
        if (!guard.Ok())
            return nullptr;
        int saved = m_pendingOperator;
        m_pendingOperator = -1;
        QsNode* inner = ParseExpression();
        m_pendingOperator = saved;
        ParseChar(')');
        QsNode* group = Make(kQsGroup);
        Adopt(group, inner);
        return group;
    }
    case '{': {
        NestGuard guard(*this);
        return guard.Ok() ? ParseObjectInit() : nullptr;
    }
    case '[': {
        NestGuard guard(*this);
        return guard.Ok() ? ParseArrayInit() : nullptr;
    }
    case QsScan::kIdentifier: {
        static const char16string kConstants[] = {QsWide("true"), QsWide("false"), QsWide("newline"),
                                                  QsWide("null"), QsWide("undefined")};
        for (int code = 0; code < 5; ++code) {
            if (token.text == kConstants[code]) {
                if (code == kQsConstNull || code == kQsConstUndefined)
                    ExprRequireOrvex(5);
                QsNode* node = Make(kQsConstant);
                node->code = code;
                return node;
            }
        }
        return ResolveID(token.text);
    }
    case QsScan::kString: {
        QsNode* node = Make(kQsString);
        node->text = token.text;
        node->extra = token.quote;
        return node;
    }
    case QsScan::kNumber: {
        QsNode* node = Make(kQsNumber);
        node->value = token.value;
        node->text = token.text;
        return node;
    }
    case kQsKeywordThis:
        ExprRequireOrvex(5);
        return MakeVariable(QsWide("this"));
    default:
        break;
    }
    if (pending)
        Error(kQsMsgMissingOperand, QsWide(pending).c_str());
    else if (!token.text.empty())
        Error(kQsMsgUnexpected, token.text.c_str());
    else
        Error(kQsMsgSyntaxError);
    PushBackToken(token);
    RecoverFromSyntaxError();
    return nullptr;
}

QsNode* QsParse::ParseArguments() {
    if (!ParseChar('('))
        return nullptr;
    QsNode* list = Make(kQsList);
    ParseDelimitedList(')', -1, false, [&] {
        Adopt(list, ParseAssignmentExpr());
        return !m_aborted;
    });
    return list;
}

QsNode* QsParse::ParseObjectInit() {
    ExprRequireOrvex(5);
    int line = m_scan->GetLineNumber();
    QsNode* list = Make(kQsList);
    ParseDelimitedList('}', line, true, [&] {
        Token name;
        m_scan->SetSlashPathSuppressed(true);
        GetToken(name);
        m_scan->SetSlashPathSuppressed(false);
        if (name.kind != QsScan::kIdentifier) {
            Error(kQsMsgExpectedVariable);
            PushBackToken(name);
            return false;
        }
        if (!ParseChar(':'))
            return false;
        QsNode* value = ParseAssignmentExpr();
        if (!value)
            return false;
        QsNode* entry = Make(kQsLocalVar);
        entry->text = name.text;
        Adopt(entry, value);
        Adopt(list, entry);
        return true;
    });
    return MakeOper(kQsOpObjectLiteral, list);
}

QsNode* QsParse::ParseArrayInit() {
    ExprRequireOrvex(5);
    int line = m_scan->GetLineNumber();
    QsNode* list = Make(kQsList);
    ParseDelimitedList(']', line, false, [&] {
        QsNode* element = ParseAssignmentExpr();
        if (!element)
            return false;
        Adopt(list, element);
        return true;
    });
    return MakeOper(kQsOpArrayLiteral, list);
}

bool QsParse::CheckLValue(QsNode* node) {
    while (node && node->kind == kQsGroup)
        node = node->Kid(0);
    if (!node)
        return false;
    bool ok = node->kind == kQsProperty || node->kind == kQsArrayReference ||
              (node->kind == kQsVariable && (node->extra < 0 || m_compiler->AllowEvalOnLeftSide()));
    if (!ok)
        Error(kQsMsgNotAssignable);
    return ok;
}

// --- names and built-in calls -------------------------------------------------------------

QsNode* QsParse::ResolveID(const char16string& name) {
    if (!name.empty() && name[0] == '_') {
        int number = QsProperties::GetInstance().LookupProperty(name);
        if (number >= 0) {
            if (number >= 19 && number <= 21)
                ExprRequireOrvex(5);
            QsNode* node = Make(kQsProperty);
            node->code = number;
            node->AddChild(nullptr);
            return node;
        }
    }
    QsNode* variable = MakeVariable(name);
    if (m_compiler->GetScriptVersion() >= 2) {
        QsNode* definition = LookupIdentifier(name);
        variable->SetDefinition(definition);
        if (definition)
            variable->SetType(definition->GetTypeID(), definition->GetTypeName());
        else
            variable->SetType(kQsTypeUnresolved, char16string());
    }
    return variable;
}

QsNode* QsParse::MakeCallFunction(QsNode* callee, QsNode* args, int newFlag) {
    QsNode* node = Make(kQsCallFunction);
    node->flags = newFlag;
    Adopt(node, callee);
    Adopt(node, args);
    return node;
}

bool QsParse::CheckArgumentCount(const char16string& name, size_t count, int minimum, int maximum) {
    if (count >= static_cast<size_t>(minimum) && (maximum < 0 || count <= static_cast<size_t>(maximum)))
        return true;
    if (minimum == maximum)
        Error(kQsMsgArgumentCount, name.c_str(), Decimal(minimum).c_str());
    else
        Error(kQsMsgArgumentRange, name.c_str(), Decimal(minimum).c_str(), Decimal(maximum).c_str());
    return false;
}

bool QsParse::IsFeatureSupported(int feature) const {
    const Feature* f = FindFeature(feature);
    if (!f)
        return false;
    int answer = m_compiler->GetFeatureSupport(QsWide(f->name).c_str());
    return answer == 1 || (answer == 2 && m_compiler->GetPlayerVersion() >= f->minimumPlayer);
}

bool QsParse::CheckFeatureSupport(int feature) {
    if (IsFeatureSupported(feature))
        return true;
    const Feature* f = FindFeature(feature);
    if (f && f->error != 0)
        Error(f->error);
    return false;
}

int QsParse::ResolveMethod(QsNode* node) {
    if (IsStringNode(node)) {
        char16string folded = QsFoldCase(node->text);
        if (folded == QsWide("get"))
            return kQsMethodGet;
        if (folded == QsWide("post"))
            return kQsMethodPost;
    }
    Error(kQsMsgBadMethod);
    return -1;
}

int QsParse::ResolveBoundsType(QsNode* node) {
    if (IsStringNode(node)) {
        char16string folded = QsFoldCase(node->text);
        if (folded == QsWide("bmovie"))
            return kQsBoundsMovie;
        if (folded == QsWide("bframe"))
            return kQsBoundsFrame;
        if (folded == QsWide("bmax"))
            return kQsBoundsMax;
    }
    Error(kQsMsgBadPrintBounds);
    return -1;
}

bool QsParse::ResolveLockCenter(QsNode* node, int& lock) {
    if (node && node->kind == kQsConstant && (node->code == kQsConstTrue || node->code == kQsConstFalse)) {
        lock = node->code == kQsConstTrue;
        return true;
    }
    if (IsNumberNode(node)) {
        lock = node->value != 0.0;
        return true;
    }
    Error(kQsMsgStartDragLock);
    return false;
}

int QsParse::PropertyNumberOf(QsNode* node) {
    if (node && node->kind == kQsProperty && !node->Kid(0))
        return node->code;
    if (node && node->kind == kQsVariable)
        return QsProperties::GetInstance().LookupProperty(node->text);
    return -1;
}

QsNode* QsParse::ResolveStatementFunction(QsNode* callee, QsNode* args) {
    if (!callee || callee->kind != kQsVariable || callee->extra >= 0)
        return nullptr;
    int code = -1;
    if (!QsKeywords::GetInstance().LookupFunction(callee->text, code))
        return nullptr;
    const BuiltIn* entry = FindBuiltIn(kBuiltInActions, std::size(kBuiltInActions), code);
    if (!entry)
        return nullptr;
    if (!CheckArgumentCount(callee->text, args->GetNumChild(), entry->minimum, entry->maximum))
        return nullptr;
    return MakeBuiltInAction(code, callee->text, args);
}

QsNode* QsParse::ResolveFunction(QsNode* callee, QsNode* args) {
    if (m_aborted)
        return nullptr;
    if (!args)
        args = Make(kQsList);
    int code = -1;
    bool isFunctionName = callee && callee->kind == kQsVariable && callee->extra < 0 &&
                          QsKeywords::GetInstance().LookupFunction(callee->text, code);
    if (isFunctionName && FindBuiltIn(kBuiltInActions, std::size(kBuiltInActions), code)) {
        return ResolveStatementFunction(callee, args);
    }
    if (isFunctionName) {
        const BuiltIn* entry = FindBuiltIn(kBuiltInFunctions, std::size(kBuiltInFunctions), code);
        if (entry) {
            if ((code == kQsBuiltInSubstring || code == kQsBuiltInMBSubstring) && args->GetNumChild() == 2)
                Adopt(args, MakeNumber(-1.0));
            if (!CheckArgumentCount(callee->text, args->GetNumChild(), entry->minimum, entry->maximum))
                return nullptr;
            return MakeBuiltInFunction(code, callee->text, args);
        }
        RequireOrvex(5);
        return MakeCallFunction(callee, args, 0);
    }
    if (callee && callee->kind == kQsArrayReference && callee->Kid(0) &&
        callee->Kid(0)->kind == kQsVariable) {
        char16string object = QsFoldCase(callee->Kid(0)->text);
        if (object == QsWide("math") || object == QsWide("number"))
            return MakeCallFunction(callee, args, 0);
    }
    RequireOrvex(5);
    return MakeCallFunction(callee, args, 0);
}

QsNode* QsParse::MakeBuiltInFunction(int code, const char16string&, QsNode* args) {
    QsNode* a = args->Kid(0);
    QsNode* node = nullptr;
    switch (code) {
    case kQsBuiltInGet:
    case kQsBuiltInEval:
        node = Make(kQsVariable);
        node->extra = code;
        Adopt(node, a);
        return node;
    case kQsBuiltInSubstring:
    case kQsBuiltInMBSubstring:
        node = Make(kQsSubstring);
        node->flags = code == kQsBuiltInMBSubstring;
        Adopt(node, a);
        Adopt(node, args->Kid(1));
        Adopt(node, args->Kid(2));
        return node;
    case kQsBuiltInInt:
        return MakeOper(kQsOpInt, a);
    case kQsBuiltInLength:
    case kQsBuiltInMBLength:
        node = Make(kQsStringLength);
        node->flags = code == kQsBuiltInMBLength;
        Adopt(node, a);
        return node;
    case kQsBuiltInRandom:
        return MakeOper(kQsOpRandom, a);
    case kQsBuiltInGetProperty: {
        int number = PropertyNumberOf(args->Kid(1));
        if (number < 0) {
            Error(kQsMsgExpectedProperty);
            return nullptr;
        }
        if (number >= 19 && number <= 21)
            ExprRequireOrvex(5);
        node = Make(kQsProperty);
        node->code = number;
        Adopt(node, a);
        return node;
    }
    case kQsBuiltInOrd:
    case kQsBuiltInMBOrd:
        node = Make(kQsCharToAscii);
        node->flags = code == kQsBuiltInMBOrd;
        Adopt(node, a);
        return node;
    case kQsBuiltInChr:
    case kQsBuiltInMBChr:
        node = Make(kQsAsciiToChar);
        node->flags = code == kQsBuiltInMBChr;
        Adopt(node, a);
        return node;
    case kQsBuiltInGetVersion:
        return MakeOper(kQsOpGetVersion, nullptr);
    case kQsBuiltInTargetPath:
        ExprRequireOrvex(5);
        return MakeOper(kQsOpTargetPath, a);
    case kQsBuiltInNumber:
        return MakeOper(kQsOpToNumber, a);
    case kQsBuiltInString:
        return MakeOper(kQsOpToString, a);
    default:
        return MakeOper(kQsOpGetTimer, nullptr);
    }
}

QsNode* QsParse::MakeBuiltInAction(int code, const char16string&, QsNode* args) {
    QsNode* a = args->Kid(0);
    QsNode* b = args->Kid(1);
    QsNode* c = args->Kid(2);
    size_t count = args->GetNumChild();
    QsNode* node = nullptr;
    switch (code) {
    case kQsBuiltInGotoAndStop:
    case kQsBuiltInGotoAndPlay:
    case kQsBuiltInPrevFrame:
    case kQsBuiltInNextFrame:
    case kQsBuiltInPrevScene:
    case kQsBuiltInNextScene: {
        static const int kGotoKinds[] = {kQsGotoAndStop,   kQsGotoAndPlay,   kQsGotoPrevFrame,
                                         kQsGotoNextFrame, kQsGotoPrevScene, kQsGotoNextScene};
        node = Make(kQsGoto);
        node->code = kGotoKinds[code];
        if (code == kQsBuiltInGotoAndStop || code == kQsBuiltInGotoAndPlay) {
            QsNode* scene = count == 2 ? a : nullptr;
            QsNode* frame = count == 2 ? b : a;
            if (scene && !IsStringNode(scene)) {
                Error(kQsMsgSceneNotString);
                return nullptr;
            }
            Adopt(node, frame);
            Adopt(node, scene);
        }
        return node;
    }
    case kQsBuiltInToggleHighQuality:
        return Make(kQsToggleQuality);
    case kQsBuiltInStopAllSounds:
        return Make(kQsStopSounds);
    case kQsBuiltInPlay:
        return Make(kQsPlay);
    case kQsBuiltInStop:
        return Make(kQsStop);
    case kQsBuiltInFSCommand: {
        CheckFeatureSupport(kQsFeatureFSCommand);
        node = Make(kQsFSCommand);
        Adopt(node, a);
        Adopt(node, count == 1 ? MakeString(char16string()) : b);
        return node;
    }
    case kQsBuiltInTrace:
        RequireOrvex(4);
        node = Make(kQsTrace);
        Adopt(node, a);
        return node;
    case kQsBuiltInStartDrag: {
        CheckFeatureSupport(kQsFeatureDrag);
        if (count >= 3 && count <= 5) {
            Error(kQsMsgStartDragArguments);
            return nullptr;
        }
        int lock = 0;
        if (count >= 2 && !ResolveLockCenter(b, lock))
            return nullptr;
        node = Make(kQsStartDrag);
        node->flags = lock | (count == 6 ? 2 : 0);
        Adopt(node, a);
        for (size_t i = 2; i < count; ++i)
            Adopt(node, args->Kid(i));
        return node;
    }
    case kQsBuiltInStopDrag:
        CheckFeatureSupport(kQsFeatureDrag);
        return Make(kQsStopDrag);
    case kQsBuiltInDuplicateMovieClip:
        RequireOrvex(4);
        node = Make(kQsCloneSprite);
        Adopt(node, a);
        Adopt(node, b);
        Adopt(node, c);
        return node;
    case kQsBuiltInRemoveMovieClip:
        RequireOrvex(4);
        node = Make(kQsRemoveSprite);
        Adopt(node, a);
        return node;
    case kQsBuiltInSet:
        RequireOrvex(4);
        node = Make(kQsSetVariable);
        node->flags = 1;
        Adopt(node, a);
        Adopt(node, b);
        return node;
    case kQsBuiltInSetProperty: {
        RequireOrvex(4);
        int number = PropertyNumberOf(b);
        if (number < 0) {
            Error(kQsMsgExpectedProperty);
            return nullptr;
        }
        if (number >= 19 && number <= 21)
            RequireOrvex(5);
        node = Make(kQsSetProperty);
        node->code = number;
        Adopt(node, a);
        Adopt(node, c);
        return node;
    }
    case kQsBuiltInGetURL: {
        CheckFeatureSupport(kQsFeatureGetURL);
        if (!IsStringNode(a))
            ExprRequireOrvex(4);
        int method = kQsMethodNone;
        if (count == 3) {
            RequireOrvex(4);
            method = ResolveMethod(c);
            if (method < 0)
                return nullptr;
        }
        node = Make(kQsGetURL);
        node->code = method;
        Adopt(node, a);
        Adopt(node, b);
        return node;
    }
    case kQsBuiltInLoadMovie:
    case kQsBuiltInLoadMovieNum:
    case kQsBuiltInLoadVariables:
    case kQsBuiltInLoadVariablesNum: {
        CheckFeatureSupport(kQsFeatureLoadMovie);
        bool level = code == kQsBuiltInLoadMovieNum || code == kQsBuiltInLoadVariablesNum;
        bool variables = code == kQsBuiltInLoadVariables || code == kQsBuiltInLoadVariablesNum;
        if (!IsStringNode(a))
            ExprRequireOrvex(4);
        int method = kQsMethodNone;
        if (count == 3) {
            RequireOrvex(4);
            method = ResolveMethod(c);
            if (method < 0)
                return nullptr;
        }
        if (!IsNumberNode(b) || !level || variables)
            RequireOrvex(4);
        node = Make(kQsLoadMovie);
        node->code = method;
        node->flags = (variables ? 1 : 0) | (level ? 2 : 0);
        Adopt(node, a);
        Adopt(node, b);
        return node;
    }
    case kQsBuiltInUnloadMovie:
    case kQsBuiltInUnloadMovieNum:
        CheckFeatureSupport(kQsFeatureLoadMovie);
        if (code == kQsBuiltInUnloadMovie || !IsNumberNode(a))
            RequireOrvex(4);
        node = Make(kQsUnloadMovie);
        node->flags = code == kQsBuiltInUnloadMovieNum ? 2 : 0;
        Adopt(node, a);
        return node;
    case kQsBuiltInPrint:
    case kQsBuiltInPrintAsBitmap:
    case kQsBuiltInPrintNum:
    case kQsBuiltInPrintAsBitmapNum: {
        RequireOrvex(4);
        int bounds = ResolveBoundsType(b);
        if (bounds < 0)
            return nullptr;
        node = Make(kQsPrint);
        node->code = bounds;
        node->flags = (code == kQsBuiltInPrintAsBitmap || code == kQsBuiltInPrintAsBitmapNum ? 1 : 0) |
                     (code == kQsBuiltInPrintNum || code == kQsBuiltInPrintAsBitmapNum ? 2 : 0);
        Adopt(node, a);
        return node;
    }
    case kQsBuiltInCall:
        RequireOrvex(4);
        node = Make(kQsCall);
        Adopt(node, a);
        return node;
    default:
        CheckFeatureSupport(kQsFeatureFSCommand2);
        node = Make(kQsFSCommand2);
        Adopt(node, args);
        return node;
    }
}

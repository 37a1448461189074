#include "scriptcompiler/QsParse.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeyboard.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsPackageManager.h"
#include "scriptcompiler/QsProperties.h"
#include "scriptcompiler/QsScope.h"
#include "scriptcompiler/QsStrStream.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <cstdlib>
#include <initializer_list>

namespace {

// Features the host may switch off, and the player that has them otherwise.
struct Feature {
    int code;
    const char* name;
    int minimumPlayer;
    int error;
};
const Feature kFeatures[] = {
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
    for (const auto& f : kFeatures) {
        if (f.code == code)
            return &f;
    }
    return nullptr;
}

char16string Decimal(long value) {
    return QsWide(std::to_string(value).c_str());
}

} // namespace

void QsParse::ResetState() {
    m_scopes.Clear();
    m_symbols.reset();
    m_pushedTokens.clear();
    m_pendingOperator = -1;
    m_nesting = 0;
    m_aborted = false;
    m_typecheck = false;
    m_inEventHandler = false;
    m_withDepth = m_tellTargetDepth = m_ifFrameLoadedDepth = m_switchDepth = 0;
    m_defaultCount = 0;
    m_memberAttributes = nullptr;
    m_customMemberAttributes = nullptr;
    m_classScope = nullptr;
    m_className.clear();
    m_definedClasses.clear();
    m_importTable.ClearNames();
    m_wildcardMap = WildcardMap();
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

bool QsParse::ParseListSeparator(unsigned short closer, int openLine, ListEnd& end) {
    Token token;
    GetToken(token);
    if (token.kind == closer)
        return false;
    if (token.kind == ',')
        return true;
    const char16string closing(1, closer);
    if (token.kind == QsScan::kEnd && openLine >= 0) {
        ErrorAt(openLine, kQsMsgUnclosedLiteral, closing.c_str());
        return true;
    }
    Error(kQsMsgExpectedEither, closing.c_str(), QsWide(",").c_str());
    PushBackToken(token);
    end = ListEnd::kBadSeparator;
    return false;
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

// --- entries, names and types -------------------------------------------------------------

bool QsParse::s_inTopLevel = false;

QsNode* QsParse::CompileScript() {
    StartCompile();
    return ParseStatements();
}

void QsParse::StartCompile() {
    unsigned long options = m_compiler->GetOptions();
    unsigned long mode = options & kQsOptionParseModeMask;
    // Only scripts and expressions gather type information; the editor's formatting never does.
    m_typecheck = m_compiler->GetScriptVersion() >= 2 && !(options & kQsOptionNoTypeCheck) &&
                  !QscAutoFormat::InAutoFormat() && (mode == kQsParseScript || mode == kQsParseExpression);
    InsertIntrinsicTopLevel();
    if (m_compiler->GetOptions() & kQsOptionNoTypeCheck)
        m_typecheck = false;
}

void QsParse::InsertIntrinsicTopLevel() {
    StartSymbols();
    unsigned long options = m_compiler->GetOptions();
    if (!m_typecheck || s_inTopLevel)
        return;
    s_inTopLevel = true;
    const char16string fileName = QsWide("toplevel.qs");
    char16string text;
    char16string path;
    if (QsPackageManager* packages = m_compiler->GetPackageManager();
        packages && packages->FindQSFile(fileName, path))
        QsPackageManager::ReadPackageFile(path, text);
    if (text.empty()) {
        m_compiler->ReportWarning(m_scan->GetTopStream(), kQsMsgNoClassPath, m_scan->GetLineNumber());
        m_compiler->SetOptions(options | kQsOptionNoTypeCheck);
        s_inTopLevel = false;
        return;
    }
    // The script waits below while the declarations are read, so that their end is the end of
    // input for the tokenizer.
    std::unique_ptr<QsStream> script = m_scan->PopStream();
    m_scan->PushStream(
        std::make_unique<QsStrStream>(std::move(text), fileName, rand() & 0x7FFF, static_cast<unsigned>(-1)));
    m_compiler->SetOptions(options | kQsOptionInitClip | kQsOptionInitClipTokens);
    while (PeekKind() != QsScan::kEnd && PeekKind() != QsScan::kEndInitClip && !m_aborted) {
        if (!ParseStatement())
            break;
    }
    m_compiler->SetOptions(options);
    m_pushedTokens.clear();
    m_scan->ClearStreamStack();
    m_scan->ResetInitClipDepth();
    m_scan->PushStream(std::move(script));
    if (m_compiler->ErrorsExist(false))
        m_compiler->SetOptions(options | kQsOptionNoTypeCheck);
    s_inTopLevel = false;
}

QsNode* QsParse::CompileExpression() {
    StartCompile();
    return ParseExpression();
}

QsNode* QsParse::CompileLValue() {
    StartCompile();
    QsNode* node = ParseExpression();
    if (node)
        CheckLValue(node);
    return node;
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
    m_caseCheck.CheckIdentifier(GetFunctionName(callee, false), m_inClassBody);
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

namespace {

struct NamedCode {
    const char* name; // lower case
    int code;
};

// The code of a string literal among the names, matched without regard to case; -1 otherwise.
int FindNamedCode(QsNode* node, std::initializer_list<NamedCode> names) {
    if (!IsStringNode(node))
        return -1;
    const char16string folded = QsFoldCase(node->text);
    for (const NamedCode& entry : names)
        if (folded == QsWide(entry.name))
            return entry.code;
    return -1;
}

} // namespace

int QsParse::ResolveMethod(QsNode* node) {
    const int method = FindNamedCode(node, {{"get", kQsMethodGet}, {"post", kQsMethodPost}});
    if (method < 0)
        Error(kQsMsgBadMethod);
    return method;
}

int QsParse::ResolveBoundsType(QsNode* node) {
    const int bounds =
        FindNamedCode(node, {{"bmovie", kQsBoundsMovie}, {"bframe", kQsBoundsFrame}, {"bmax", kQsBoundsMax}});
    if (bounds < 0)
        Error(kQsMsgBadPrintBounds);
    return bounds;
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

// --- built-in calls ------------------------------------------------------------------------

namespace {

std::unique_ptr<std::unordered_map<int, QsParse::BuiltInFunction>> s_builtInFunctionMap;
std::unique_ptr<std::map<char16string, int>> s_constantMap;

// The value built-ins: each becomes a node of its own kind, or an operator on its argument.
struct BuiltInValue {
    int code;
    int minimum;
    int maximum;
    int kind;
    int op; // the operator of kQsOper nodes; 1 for the multibyte forms of the string kinds
};
const BuiltInValue kBuiltInValues[] = {
    {kQsBuiltInGet, 1, 1, kQsVariable, 0},
    {kQsBuiltInEval, 1, 1, kQsVariable, 0},
    {kQsBuiltInSubstring, 2, 3, kQsSubstring, 0},
    {kQsBuiltInMBSubstring, 2, 3, kQsSubstring, 1},
    {kQsBuiltInInt, 1, 1, kQsOper, kQsOpInt},
    {kQsBuiltInLength, 1, 1, kQsStringLength, 0},
    {kQsBuiltInMBLength, 1, 1, kQsStringLength, 1},
    {kQsBuiltInRandom, 1, 1, kQsOper, kQsOpRandom},
    {kQsBuiltInGetProperty, 2, 2, kQsProperty, 0},
    {kQsBuiltInOrd, 1, 1, kQsCharToAscii, 0},
    {kQsBuiltInChr, 1, 1, kQsAsciiToChar, 0},
    {kQsBuiltInMBOrd, 1, 1, kQsCharToAscii, 1},
    {kQsBuiltInMBChr, 1, 1, kQsAsciiToChar, 1},
    {kQsBuiltInGetVersion, 0, 0, kQsOper, kQsOpGetVersion},
    {kQsBuiltInTargetPath, 1, 1, kQsOper, kQsOpTargetPath},
    {kQsBuiltInNumber, 1, 1, kQsOper, kQsOpToNumber},
    {kQsBuiltInString, 1, 1, kQsOper, kQsOpToString},
    {kQsBuiltInGetTimer, 0, 0, kQsOper, kQsOpGetTimer},
};

const BuiltInValue* FindBuiltInValue(int code) {
    for (const auto& entry : kBuiltInValues) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// Calls of these classes convert their argument, which can be done while compiling.
bool IsBuiltInClassName(const char16string& name) {
    static const char* const kNames[] = {"Number", "String", "Boolean",          "Function",
                                         "Object", "Array",  "FunctionArguments"};
    for (const char* candidate : kNames) {
        if (name == QsWide(candidate))
            return true;
    }
    return false;
}

} // namespace

const std::unordered_map<int, QsParse::BuiltInFunction>& QsParse::GetBuiltInFunctionMap() {
    if (!s_builtInFunctionMap) {
        static const BuiltInFunction kActions[] = {
            {kQsBuiltInGotoAndStop, 1, 2, &QsParse::MakeGotoAction},
            {kQsBuiltInGotoAndPlay, 1, 2, &QsParse::MakeGotoAction},
            {kQsBuiltInPrevFrame, 0, 0, &QsParse::MakeGotoAction},
            {kQsBuiltInNextFrame, 0, 0, &QsParse::MakeGotoAction},
            {kQsBuiltInPrevScene, 0, 0, &QsParse::MakeGotoAction},
            {kQsBuiltInNextScene, 0, 0, &QsParse::MakeGotoAction},
            {kQsBuiltInToggleHighQuality, 0, 0, &QsParse::MakeToggleQuality},
            {kQsBuiltInStopAllSounds, 0, 0, &QsParse::MakeStopSounds},
            {kQsBuiltInPlay, 0, 0, &QsParse::MakePlay},
            {kQsBuiltInStop, 0, 0, &QsParse::MakeStop},
            {kQsBuiltInFSCommand, 1, 2, &QsParse::MakeFSCommand},
            {kQsBuiltInFSCommand2, 0, -1, &QsParse::MakeFSCommand2},
            {kQsBuiltInPrint, 2, 2, &QsParse::MakePrint},
            {kQsBuiltInPrintAsBitmap, 2, 2, &QsParse::MakePrintAsBitmap},
            {kQsBuiltInPrintNum, 2, 2, &QsParse::MakePrint},
            {kQsBuiltInPrintAsBitmapNum, 2, 2, &QsParse::MakePrintAsBitmap},
            {kQsBuiltInTrace, 1, 1, &QsParse::MakeTrace},
            {kQsBuiltInStartDrag, 1, 6, &QsParse::MakeStartDrag},
            {kQsBuiltInStopDrag, 0, 0, &QsParse::MakeStopDrag},
            {kQsBuiltInDuplicateMovieClip, 3, 3, &QsParse::MakeDuplicateMovieClip},
            {kQsBuiltInRemoveMovieClip, 1, 1, &QsParse::MakeRemoveMovieClip},
            {kQsBuiltInSet, 2, 2, &QsParse::MakeSetVariable},
            {kQsBuiltInSetProperty, 3, 3, &QsParse::MakeSetProperty},
            {kQsBuiltInGetURL, 1, 3, &QsParse::MakeGetURL},
            {kQsBuiltInLoadMovie, 2, 3, &QsParse::MakeLoadMovie},
            {kQsBuiltInLoadVariables, 2, 3, &QsParse::MakeLoadMovie},
            {kQsBuiltInLoadMovieNum, 2, 3, &QsParse::MakeLoadMovie},
            {kQsBuiltInLoadVariablesNum, 2, 3, &QsParse::MakeLoadMovie},
            {kQsBuiltInUnloadMovie, 1, 1, &QsParse::MakeUnloadMovie},
            {kQsBuiltInUnloadMovieNum, 1, 1, &QsParse::MakeUnloadMovie},
            {kQsBuiltInCall, 1, 1, &QsParse::MakeCall},
        };
        s_builtInFunctionMap = std::make_unique<std::unordered_map<int, BuiltInFunction>>(17);
        for (const BuiltInFunction& entry : kActions)
            s_builtInFunctionMap->emplace(entry.code, entry);
    }
    return *s_builtInFunctionMap;
}

const std::map<char16string, int>& QsParse::GetConstantMap() {
    if (!s_constantMap) {
        s_constantMap = std::make_unique<std::map<char16string, int>>(std::map<char16string, int>{
            {QsWide("true"), kQsConstTrue},
            {QsWide("false"), kQsConstFalse},
            {QsWide("newline"), kQsConstNewline},
            {QsWide("null"), kQsConstNull},
            {QsWide("undefined"), kQsConstUndefined},
        });
    }
    return *s_constantMap;
}

int QsParse::LookupConstant(const char16string& name) {
    const auto& constants = GetConstantMap();
    auto it = constants.find(name);
    return it == constants.end() ? -1 : it->second;
}

int QsParse::LookupKeyCode(const char16string& name) {
    int code = QsKeyboard::GetInstance().LookupKeyCode(name);
    return code < 0 ? 0 : code;
}

void QsParse::Shutdown() {
    s_builtInFunctionMap.reset();
    s_constantMap.reset();
}

char16string GetFunctionName(const QsNode* node, bool leafOnly) {
    if (!node)
        return char16string();
    switch (node->kind) {
    case kQsString:
        return node->text;
    case kQsVariable:
        return node->extra < 0 ? node->text : GetFunctionName(node->Kid(0), false);
    case kQsProperty:
        return node->Kid(0) && !(IsStringNode(node->Kid(0)) && node->Kid(0)->text.empty())
                   ? char16string()
                   : QsProperties::GetInstance().GetPropertyVariable(node->code);
    case kQsArrayReference: {
        if (node->code != '.' && node->code != '[')
            return char16string();
        char16string member = GetFunctionName(node->Kid(1), false);
        if (leafOnly || member.empty())
            return member;
        char16string object = GetFunctionName(node->Kid(0), false);
        return object.empty() ? char16string() : object + QsWide(".") + member;
    }
    default:
        return char16string();
    }
}

bool QsParse::ClassnameMatchesFilename(const char16string& className) {
    if (QscAutoFormat::InAutoFormat())
        return true;
    char16string path = m_compiler->GetFileName();
    if (path.empty() && m_scan->GetTopStream())
        path = m_scan->GetTopStream()->GetPath();
    if (path.empty())
        return true;
    const char16string extension = QsWide(".qs");
    if (path.size() >= extension.size() &&
        path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
        path.resize(path.size() - extension.size());
    // Compared from the end: the file name with the class's own name, each folder with a package.
    char16string rest = className;
    bool matches = true;
    for (;;) {
        size_t slash = path.rfind('/');
        size_t dot = rest.rfind('.');
        if (slash == char16string::npos || dot == char16string::npos) {
            char16string file = slash == char16string::npos ? path : path.substr(slash + 1);
            matches = file == (dot == char16string::npos ? rest : rest.substr(dot + 1));
            break;
        }
        if (path.substr(slash + 1) != rest.substr(dot + 1)) {
            matches = false;
            break;
        }
        path.resize(slash);
        rest.resize(dot);
    }
    if (matches)
        return true;
    char16string expected = className;
    for (auto& c : expected) {
        if (c == '.')
            c = '/';
    }
    Error(kQsMsgFileNameMismatch, className.c_str(), (expected + extension).c_str());
    return false;
}

bool QsParse::CheckCompileTimeConstantExpr(QsNode* node) {
    if (!node)
        return true;
    // A definition that leads back to a node being checked is not constant.
    if (node->flags & QsNode::kCheckingConstant)
        return false;
    node->flags |= QsNode::kCheckingConstant;
    bool constant = false;
    switch (node->kind) {
    case kQsOper:
        constant = CheckCompileTimeConstantExpr(node->Kid(0)) && CheckCompileTimeConstantExpr(node->Kid(1)) &&
                   CheckCompileTimeConstantExpr(node->Kid(2));
        break;
    case kQsNumber:
    case kQsString:
    case kQsConstant:
    case kQsFunction:
        constant = true;
        break;
    case kQsGroup:
    case kQsLocalVar:
        constant = CheckCompileTimeConstantExpr(node->Kid(0));
        break;
    case kQsList:
        constant = true;
        for (size_t i = 0; constant && i < node->GetNumChild(); ++i)
            constant = CheckCompileTimeConstantExpr(node->Kid(i));
        break;
    case kQsArrayReference: {
        QsNode* definition = node->GetDefinition();
        if (definition && definition->kind == kQsLocalVar)
            constant = CheckCompileTimeConstantExpr(definition->Kid(0));
        else
            constant = definition && definition->kind == kQsFunction;
        break;
    }
    case kQsCallFunction:
        constant = IsBuiltInClassName(GetFunctionName(node->Kid(0), false)) &&
                   CheckCompileTimeConstantExpr(node->Kid(1));
        break;
    default:
        break;
    }
    node->flags &= ~QsNode::kCheckingConstant;
    return constant;
}

QsNode* QsParse::ResolveStatementFunction(QsNode* callee, QsNode* args) {
    if (!callee || callee->kind != kQsVariable || callee->extra >= 0)
        return nullptr;
    int code = -1;
    if (!QsKeywords::GetInstance().LookupFunction(callee->text, code))
        return nullptr;
    const auto& actions = GetBuiltInFunctionMap();
    auto entry = actions.find(code);
    if (entry == actions.end())
        return nullptr;
    if (!args)
        args = Make(kQsList);
    if (!CheckArgumentCount(callee->text, args->GetNumChild(), entry->second.minimum, entry->second.maximum))
        return nullptr;
    return (this->*entry->second.make)(code, args);
}

QsNode* QsParse::ResolveFunction(QsNode* callee, QsNode* args) {
    if (m_aborted)
        return nullptr;
    if (!args)
        args = Make(kQsList);
    if (QsNode* action = ResolveStatementFunction(callee, args))
        return action;
    int code = -1;
    bool isFunctionName = callee && callee->kind == kQsVariable && callee->extra < 0 &&
                          QsKeywords::GetInstance().LookupFunction(callee->text, code);
    // A built-in action whose arguments were refused has been reported already.
    if (isFunctionName && GetBuiltInFunctionMap().count(code))
        return nullptr;
    if (isFunctionName) {
        if (const BuiltInValue* entry = FindBuiltInValue(code)) {
            if (entry->kind == kQsSubstring && args->GetNumChild() == 2)
                Adopt(args, MakeNumber(-1.0));
            if (!CheckArgumentCount(callee->text, args->GetNumChild(), entry->minimum, entry->maximum))
                return nullptr;
            return MakeBuiltInValue(code, entry->kind, entry->op, args);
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

QsNode* QsParse::MakeBuiltInValue(int code, int kind, int op, QsNode* args) {
    QsNode* a = args->Kid(0);
    if (kind == kQsOper) {
        if (code == kQsBuiltInTargetPath)
            ExprRequireOrvex(5);
        return MakeOper(op, a);
    }
    if (kind == kQsProperty) {
        int number = PropertyNumberOf(args->Kid(1));
        if (number < 0) {
            Error(kQsMsgExpectedProperty);
            return nullptr;
        }
        if (number >= 19 && number <= 21)
            ExprRequireOrvex(5);
        QsNode* node = Make(kQsProperty);
        node->code = number;
        Adopt(node, a);
        return node;
    }
    QsNode* node = Make(static_cast<QsNodeKind>(kind));
    if (kind == kQsVariable)
        node->extra = code;
    else
        node->flags = op;
    Adopt(node, a);
    if (kind == kQsSubstring) {
        Adopt(node, args->Kid(1));
        Adopt(node, args->Kid(2));
    }
    return node;
}

QsNode* QsParse::MakeGotoAction(int code, QsNode* args) {
    static const int kGotoKinds[] = {kQsGotoAndStop,   kQsGotoAndPlay,   kQsGotoPrevFrame,
                                     kQsGotoNextFrame, kQsGotoPrevScene, kQsGotoNextScene};
    if (code < 0 || code > kQsBuiltInNextScene) {
        Error(kQsMsgBadGoto);
        return nullptr;
    }
    QsNode* node = Make(kQsGoto);
    node->code = kGotoKinds[code];
    if (code == kQsBuiltInGotoAndStop || code == kQsBuiltInGotoAndPlay) {
        bool withScene = args->GetNumChild() == 2;
        QsNode* scene = withScene ? args->Kid(0) : nullptr;
        QsNode* frame = withScene ? args->Kid(1) : args->Kid(0);
        if (scene && !IsStringNode(scene)) {
            Error(kQsMsgSceneNotString);
            return nullptr;
        }
        Adopt(node, frame);
        Adopt(node, scene);
    }
    return node;
}

QsNode* QsParse::MakeToggleQuality(int, QsNode*) {
    return Make(kQsToggleQuality);
}

QsNode* QsParse::MakeStopSounds(int, QsNode*) {
    return Make(kQsStopSounds);
}

QsNode* QsParse::MakePlay(int, QsNode*) {
    return Make(kQsPlay);
}

QsNode* QsParse::MakeStop(int, QsNode*) {
    return Make(kQsStop);
}

QsNode* QsParse::MakeFSCommand(int, QsNode* args) {
    CheckFeatureSupport(kQsFeatureFSCommand);
    QsNode* node = Make(kQsFSCommand);
    Adopt(node, args->Kid(0));
    Adopt(node, args->GetNumChild() == 1 ? MakeString(char16string()) : args->Kid(1));
    return node;
}

QsNode* QsParse::MakeFSCommand2(int, QsNode* args) {
    CheckFeatureSupport(kQsFeatureFSCommand2);
    QsNode* node = Make(kQsFSCommand2);
    Adopt(node, args);
    return node;
}

// Builds a node of the kind with the listed arguments as its operands, for player 4 on.
QsNode* QsParse::MakePlayer4Action(QsNodeKind kind, QsNode* args, size_t count) {
    RequireOrvex(4);
    QsNode* node = Make(kind);
    for (size_t i = 0; i < count; ++i)
        Adopt(node, args->Kid(i));
    return node;
}

QsNode* QsParse::MakeTrace(int, QsNode* args) {
    return MakePlayer4Action(kQsTrace, args, 1);
}

QsNode* QsParse::MakeDuplicateMovieClip(int, QsNode* args) {
    return MakePlayer4Action(kQsCloneSprite, args, 3);
}

QsNode* QsParse::MakeRemoveMovieClip(int, QsNode* args) {
    return MakePlayer4Action(kQsRemoveSprite, args, 1);
}

QsNode* QsParse::MakeCall(int, QsNode* args) {
    return MakePlayer4Action(kQsCall, args, 1);
}

QsNode* QsParse::MakeSetVariable(int, QsNode* args) {
    QsNode* node = MakePlayer4Action(kQsSetVariable, args, 2);
    node->flags = 1;
    return node;
}

QsNode* QsParse::MakeStartDrag(int, QsNode* args) {
    CheckFeatureSupport(kQsFeatureDrag);
    size_t count = args->GetNumChild();
    if (count >= 3 && count <= 5) {
        Error(kQsMsgStartDragArguments);
        return nullptr;
    }
    int lock = 0;
    if (count >= 2 && !ResolveLockCenter(args->Kid(1), lock))
        return nullptr;
    QsNode* node = Make(kQsStartDrag);
    node->flags = lock | (count == 6 ? 2 : 0);
    Adopt(node, args->Kid(0));
    for (size_t i = 2; i < count; ++i)
        Adopt(node, args->Kid(i));
    return node;
}

QsNode* QsParse::MakeStopDrag(int, QsNode*) {
    CheckFeatureSupport(kQsFeatureDrag);
    return Make(kQsStopDrag);
}

QsNode* QsParse::MakeSetProperty(int, QsNode* args) {
    RequireOrvex(4);
    int number = PropertyNumberOf(args->Kid(1));
    if (number < 0) {
        Error(kQsMsgExpectedProperty);
        return nullptr;
    }
    if (number >= 19 && number <= 21)
        RequireOrvex(5);
    QsNode* node = Make(kQsSetProperty);
    node->code = number;
    Adopt(node, args->Kid(0));
    Adopt(node, args->Kid(2));
    return node;
}

int QsParse::ResolveURLMethod(QsNode* args) {
    if (!IsStringNode(args->Kid(0)))
        ExprRequireOrvex(4);
    if (args->GetNumChild() != 3)
        return kQsMethodNone;
    RequireOrvex(4);
    return ResolveMethod(args->Kid(2));
}

QsNode* QsParse::MakeGetURL(int, QsNode* args) {
    CheckFeatureSupport(kQsFeatureGetURL);
    int method = ResolveURLMethod(args);
    if (method < 0)
        return nullptr;
    QsNode* node = Make(kQsGetURL);
    node->code = method;
    Adopt(node, args->Kid(0));
    Adopt(node, args->Kid(1));
    return node;
}

QsNode* QsParse::MakeLoadMovie(int code, QsNode* args) {
    CheckFeatureSupport(kQsFeatureLoadMovie);
    bool level = code == kQsBuiltInLoadMovieNum || code == kQsBuiltInLoadVariablesNum;
    bool variables = code == kQsBuiltInLoadVariables || code == kQsBuiltInLoadVariablesNum;
    int method = ResolveURLMethod(args);
    if (method < 0)
        return nullptr;
    if (!IsNumberNode(args->Kid(1)) || !level || variables)
        RequireOrvex(4);
    QsNode* node = Make(kQsLoadMovie);
    node->code = method;
    node->flags = (variables ? 1 : 0) | (level ? 2 : 0);
    Adopt(node, args->Kid(0));
    Adopt(node, args->Kid(1));
    return node;
}

QsNode* QsParse::MakeUnloadMovie(int code, QsNode* args) {
    CheckFeatureSupport(kQsFeatureLoadMovie);
    QsNode* a = args->Kid(0);
    if (code == kQsBuiltInUnloadMovie || !IsNumberNode(a))
        RequireOrvex(4);
    QsNode* node = Make(kQsUnloadMovie);
    node->flags = code == kQsBuiltInUnloadMovieNum ? 2 : 0;
    Adopt(node, a);
    return node;
}

QsNode* QsParse::MakePrint(int code, QsNode* args) {
    return MakePrintNode(0, code == kQsBuiltInPrintNum, args);
}

QsNode* QsParse::MakePrintAsBitmap(int code, QsNode* args) {
    return MakePrintNode(1, code == kQsBuiltInPrintAsBitmapNum, args);
}

QsNode* QsParse::MakePrintNode(int asBitmap, bool numbered, QsNode* args) {
    RequireOrvex(4);
    int bounds = ResolveBoundsType(args->Kid(1));
    if (bounds < 0)
        return nullptr;
    QsNode* node = Make(kQsPrint);
    node->code = bounds;
    node->flags = asBitmap | (numbered ? 2 : 0);
    Adopt(node, args->Kid(0));
    return node;
}

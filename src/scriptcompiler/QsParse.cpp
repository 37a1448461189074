#include "scriptcompiler/QsParse.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsProperties.h"
#include "scriptcompiler/QsScope.h"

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

} // namespace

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

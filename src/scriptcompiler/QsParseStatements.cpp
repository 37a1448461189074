// Statements, blocks and event handlers.
#include "scriptcompiler/QsParse.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsStrStream.h"
#include "scriptcompiler/QuillscriptCompiler.h"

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
        if (type == QuillscriptCompiler::kButton && statement->kind != kQsOnMouseEvent)
            allowed = "on";
        else if (type == QuillscriptCompiler::kClip && player < 6 && statement->kind != kQsOnClipEvent)
            allowed = "onClipEvent";
        else if (type == QuillscriptCompiler::kClip && player >= 6 && statement->kind != kQsOnClipEvent &&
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
    if ((m_memberAttributes || m_customMemberAttributes) && token.kind != kQsKeywordFunction &&
        token.kind != kQsKeywordVar) {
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
            if (m_compiler->GetPlayerVersion() <= 6)
                m_caseCheck.CheckIdentifier(local->text, m_inClassBody);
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
    return ParseScopedStatement(kQsWith, m_withDepth);
}

QsNode* QsParse::ParseTellTarget() {
    return ParseScopedStatement(kQsTellTarget, m_tellTargetDepth);
}

// A parenthesised object and the statement run with it, counted in `depth` while it is parsed.
QsNode* QsParse::ParseScopedStatement(QsNodeKind kind, int& depth) {
    QsNode* node = Make(kind);
    ParseChar('(');
    Adopt(node, ParseExpression());
    ParseChar(')');
    ++depth;
    Adopt(node, ParseInnerStatement());
    --depth;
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
    if (m_compiler->GetScriptVersion() >= 2 && m_compiler->GetActionType() == QuillscriptCompiler::kClip)
        return kQsCustomEvent;
    Error(kQsMsgUnknownEvent);
    return 0;
}

int QsParse::LookupClipEvent(const char16string& name) {
    int code = -1;
    QsKeywords::GetInstance().LookupFunction(name, code);
    static const int kClipEvents[][2] = {
        {kQsBuiltInLoad, 0x001},       {kQsBuiltInEnterFrame, 0x002}, {kQsBuiltInUnload, 0x004},
        {kQsBuiltInMouseMove, 0x008},  {kQsBuiltInMouseDown, 0x010},  {kQsBuiltInMouseUp, 0x020},
        {kQsBuiltInKeyDown, 0x040},    {kQsBuiltInKeyUp, 0x080},      {kQsBuiltInData, 0x100},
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
    if (!(type == QuillscriptCompiler::kButton ||
          (type == QuillscriptCompiler::kClip && m_compiler->GetPlayerVersion() >= 6)))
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
                    keyCode = LookupKeyCode(token.text);
                    if (keyCode == 0)
                        Error(kQsMsgUnknownKey);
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
    Adopt(node, ParseHandlerBody());
    if (flags == kQsCustomEvent && !node->text.empty())
        Adopt(node, ParseEventRegistration(node->text));
    return node;
}

// The block of an event handler, which ends the handler.
QsNode* QsParse::ParseHandlerBody() {
    Token token;
    GetToken(token);
    QsNode* body = nullptr;
    if (token.kind == '{') {
        body = ParseBlock();
    } else {
        Error(kQsMsgExpected, QsWide("{").c_str());
        PushBackToken(token);
    }
    m_inEventHandler = false;
    return body;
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
    if (m_compiler->GetActionType() != QuillscriptCompiler::kClip)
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
    Adopt(node, ParseHandlerBody());
    return node;
}

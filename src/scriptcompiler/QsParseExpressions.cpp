// Expressions, from the comma operator down to the primary ones.
#include "scriptcompiler/QsParse.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"

namespace {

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

} // namespace

QsNode* QsParse::ParseExpression() {
    QsNode* left = ParseAssignmentExpr();
    for (;;) {
        if (PeekKind() != ',')
            return left;
        SkipToken();
        m_pendingOperator = kQsOpComma;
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
    if (op->code == kQsOpAssign && m_compiler->GetPlayerVersion() <= 6 && left && left->kind == kQsVariable &&
        m_withDepth == 0)
        m_caseCheck.CheckIdentifier(GetFunctionName(left, false), m_inClassBody);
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
    m_pendingOperator = kQsOpConditional;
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
    return ParseMemberSuffixes(ResolveFunction(node, args), true);
}

// The member accesses after an expression and, after a call, further calls; after a call they
// need player 4.
QsNode* QsParse::ParseMemberSuffixes(QsNode* node, bool afterCall) {
    while (node && CheckTreeDepth(node)) {
        int kind = PeekKind();
        QsNode* next = nullptr;
        if (kind == '.' || kind == '[') {
            SkipToken();
            if (afterCall)
                ExprRequireOrvex(4);
            next = kind == '.' ? ParseDotMember(node) : ParseIndexMember(node);
        } else if (kind == '(' && afterCall) {
            QsNode* more = ParseArguments();
            next = more ? ResolveFunction(node, more) : nullptr;
        } else {
            break;
        }
        if (!next)
            break;
        node = next;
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
    return ParseMemberSuffixes(node, false);
}

QsNode* QsParse::ParsePrimaryExpr() {
    const int pendingOperator = m_pendingOperator;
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
        int code = LookupConstant(token.text);
        if (code < 0)
            return ResolveID(token.text);
        if (code == kQsConstNull || code == kQsConstUndefined)
            ExprRequireOrvex(5);
        QsNode* node = Make(kQsConstant);
        node->code = code;
        return node;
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
    const char* pending = pendingOperator >= 0 ? OperatorText(pendingOperator) : nullptr;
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

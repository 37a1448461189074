// Operators, the string built-ins and calls.
#include "scriptcompiler/QsCodeGen.h"

#include "scriptcompiler/ActionRecorder.h"
#include "scriptcompiler/QsCodeGenActions.h"

#include <array>

namespace {

constexpr int kNoAction = -1;

// How the operands and actions of an operator are laid out; most operators share one of the
// first shapes, the others have their own generator.
enum class OperatorShape : unsigned char {
    kBinary,   // L, R, action
    kSwapped,  // up to player 5: R, L, action; later L, R, the greater-than action
    kUnary,    // L, action (when there is one)
    kNullary,  // action
    kCompound, // store into L of (L base R)
    kOwn,
};

struct OperatorRow {
    int code;
    OperatorShape shape;
    int early = kNoAction;   // the action up to player 4
    int later = kNoAction;   // the action from player 5
    int greater = kNoAction; // kSwapped: the action from player 6
    bool negate = false;     // ActionNot follows
    int base = kNoAction;    // kCompound: the operator applied before the store
};

constexpr OperatorRow Binary(int code, int action, bool negate = false) {
    return {code, OperatorShape::kBinary, action, action, kNoAction, negate};
}
constexpr OperatorRow Versioned(int code, int early, int later, bool negate = false) {
    return {code, OperatorShape::kBinary, early, later, kNoAction, negate};
}
constexpr OperatorRow Swapped(int code, int early, int later, int greater, bool negate = false) {
    return {code, OperatorShape::kSwapped, early, later, greater, negate};
}
constexpr OperatorRow Unary(int code, int early, int later, bool negate = false) {
    return {code, OperatorShape::kUnary, early, later, kNoAction, negate};
}
constexpr OperatorRow Nullary(int code, int action) {
    return {code, OperatorShape::kNullary, action, action};
}
constexpr OperatorRow Compound(int code, int base) {
    return {code, OperatorShape::kCompound, kNoAction, kNoAction, kNoAction, false, base};
}
constexpr OperatorRow Own(int code) {
    return {code, OperatorShape::kOwn};
}

constexpr OperatorRow kOperatorRows[] = {
    Versioned(kQsOpAdd, kActionAdd, kActionAdd2),
    Binary(kQsOpSubtract, kActionSubtract),
    Binary(kQsOpMultiply, kActionMultiply),
    Binary(kQsOpDivide, kActionDivide),
    Own(kQsOpModulo),
    Own(kQsOpNegate),
    Versioned(kQsOpEqualsAlias, kActionEquals, kActionEquals2),
    Versioned(kQsOpEquals, kActionEquals, kActionEquals2),
    Versioned(kQsOpLessGreater, kActionEquals, kActionEquals2, true),
    Versioned(kQsOpNotEquals, kActionEquals, kActionEquals2, true),
    Versioned(kQsOpLess, kActionLess, kActionLess2),
    Swapped(kQsOpGreater, kActionLess, kActionLess2, kActionGreater),
    Swapped(kQsOpLessEqual, kActionLess, kActionLess2, kActionGreater, true),
    Versioned(kQsOpGreaterEqual, kActionLess, kActionLess2, true),
    Binary(kQsOpWordAnd, kActionAnd),
    Own(kQsOpLogicalAnd),
    Binary(kQsOpWordOr, kActionOr),
    Own(kQsOpLogicalOr),
    Unary(kQsOpWordNot, kActionNot, kActionNot),
    Unary(kQsOpNot, kActionNot, kActionNot),
    Unary(kQsOpToNumber, kNoAction, kActionToNumber),
    Unary(kQsOpToString, kNoAction, kActionToString),
    Binary(kQsOpStringEquals, kActionStringEquals),
    Binary(kQsOpStringAdd, kActionStringAdd),
    Binary(kQsOpStringNotEquals, kActionStringEquals, true),
    Binary(kQsOpStringLess, kActionStringLess),
    Swapped(kQsOpStringGreater, kActionStringLess, kActionStringLess, kActionStringGreater),
    Swapped(kQsOpStringLessEqual, kActionStringLess, kActionStringLess, kActionStringGreater, true),
    Binary(kQsOpStringGreaterEqual, kActionStringLess, true),
    Own(kQsOpConditional),
    Nullary(kQsOpGetTimer, kActionGetTime),
    Unary(kQsOpRandom, kActionRandomNumber, kActionRandomNumber),
    Unary(kQsOpInt, kActionToInteger, kActionToInteger),
    Own(kQsOpGetVersion),
    Own(kQsOpAssign),
    Compound(kQsOpAddAssign, kQsOpAdd),
    Compound(kQsOpSubtractAssign, kQsOpSubtract),
    Compound(kQsOpMultiplyAssign, kQsOpMultiply),
    Compound(kQsOpDivideAssign, kQsOpDivide),
    Compound(kQsOpModuloAssign, kQsOpModulo),
    Compound(kQsOpBitAndAssign, kQsOpBitAnd),
    Compound(kQsOpBitOrAssign, kQsOpBitOr),
    Compound(kQsOpBitXorAssign, kQsOpBitXor),
    Unary(kQsOpUnaryPlus, kNoAction, kNoAction),
    Own(kQsOpPreIncrement),
    Own(kQsOpPreDecrement),
    Own(kQsOpPostIncrement),
    Own(kQsOpPostDecrement),
    Unary(kQsOpTargetPath, kActionTargetPath, kActionTargetPath),
    Own(kQsOpArrayLiteral),
    Own(kQsOpObjectLiteral),
    Unary(kQsOpTypeOf, kActionTypeOf, kActionTypeOf),
    Own(kQsOpPlusOne),
    Own(kQsOpMinusOne),
    Own(kQsOpComma),
    Binary(kQsOpBitAnd, kActionBitAnd),
    Binary(kQsOpBitOr, kActionBitOr),
    Binary(kQsOpBitXor, kActionBitXor),
    Own(kQsOpBitNot),
    Own(kQsOpVoid),
    Binary(kQsOpShiftLeft, kActionBitLShift),
    Binary(kQsOpShiftRight, kActionBitRShift),
    Binary(kQsOpShiftRightUnsigned, kActionBitURShift),
    Compound(kQsOpShiftLeftAssign, kQsOpShiftLeft),
    Compound(kQsOpShiftRightAssign, kQsOpShiftRight),
    Compound(kQsOpShiftRightUnsignedAssign, kQsOpShiftRightUnsigned),
    Own(kQsOpStrictEquals),
    Own(kQsOpStrictNotEquals),
    Binary(kQsOpInstanceOf, kActionInstanceOf),
    Unary(kQsOpUnaryPlusAlias, kNoAction, kNoAction),
};

// The row of an operator code, or null for a code that has none (1, 32 and codes out of range,
// which only a damaged stored tree can hold).
const OperatorRow* FindOperatorRow(int code) {
    static const auto rows = [] {
        std::array<const OperatorRow*, kQsOpLast + 1> table{};
        for (const OperatorRow& row : kOperatorRows)
            table[static_cast<size_t>(row.code)] = &row;
        return table;
    }();
    return code >= 0 && code <= kQsOpLast ? rows[static_cast<size_t>(code)] : nullptr;
}

} // namespace

void QsCodeGen::GenerateOper(QsNode* node) {
    const OperatorRow* row = FindOperatorRow(node->code);
    if (!row)
        return;
    int player = GetPlayerVersion();
    QsNode* l = node->Kid(0);
    QsNode* r = node->Kid(1);
    int action = player <= 4 ? row->early : row->later;
    switch (row->shape) {
    case OperatorShape::kBinary:
        GenerateNode(l);
        GenerateNode(r);
        Action(action);
        break;
    case OperatorShape::kSwapped:
        if (player <= 5) {
            GenerateNode(r);
            GenerateNode(l);
            Action(action);
        } else {
            GenerateNode(l);
            GenerateNode(r);
            Action(row->greater);
        }
        break;
    case OperatorShape::kUnary:
        GenerateNode(l);
        if (action != kNoAction)
            Action(action);
        break;
    case OperatorShape::kNullary:
        Action(action);
        break;
    case OperatorShape::kCompound:
        GenerateStore(l, MakeOperNode(row->base, l, r, node->line), node->origin != 0);
        break;
    case OperatorShape::kOwn:
        GenerateOwnOper(node);
        break;
    }
    if (row->negate)
        Action(kActionNot);
}

// The operators whose layout is their own.
void QsCodeGen::GenerateOwnOper(QsNode* node) {
    int player = GetPlayerVersion();
    QsNode* l = node->Kid(0);
    QsNode* r = node->Kid(1);
    bool discard = node->origin != 0;
    switch (node->code) {
    case kQsOpModulo:
        if (player <= 4) {
            // L - int(L / R) * R, each operand generated twice.
            GenerateNode(l);
            GenerateNode(l);
            GenerateNode(r);
            Action(kActionDivide);
            Action(kActionToInteger);
            GenerateNode(r);
            Action(kActionMultiply);
            Action(kActionSubtract);
        } else {
            GenerateNode(l);
            GenerateNode(r);
            Action(kActionModulo);
        }
        break;
    case kQsOpNegate:
        PushNumber(0);
        GenerateNode(l);
        Action(kActionSubtract);
        break;
    case kQsOpLogicalAnd:
    case kQsOpLogicalOr: {
        GenerateNode(l);
        if (player <= 4)
            GenerateNode(l);
        else
            Action(kActionPushDuplicate);
        if (node->code == kQsOpLogicalAnd)
            Action(kActionNot);
        Action(kActionIf);
        int fixUp = InsertFixUp();
        Action(kActionPop);
        GenerateNode(r);
        FixUpToHere(fixUp);
        break;
    }
    case kQsOpConditional: {
        GenerateNode(l);
        Action(kActionIf);
        int toThen = InsertFixUp();
        GenerateNode(node->Kid(2));
        Action(kActionJump);
        int toEnd = InsertFixUp();
        FixUpToHere(toThen);
        GenerateNode(r);
        FixUpToHere(toEnd);
        break;
    }
    case kQsOpGetVersion:
        PushString(QsWide("/:$version"));
        Action(kActionGetVariable);
        break;
    case kQsOpAssign:
        GenerateStore(l, r, discard);
        break;
    case kQsOpPreIncrement:
    case kQsOpPreDecrement: {
        int step = node->code == kQsOpPreIncrement ? kQsOpPlusOne : kQsOpMinusOne;
        GenerateStore(l, MakeOperNode(step, l, nullptr, node->line), discard);
        break;
    }
    case kQsOpPostIncrement:
    case kQsOpPostDecrement: {
        // The old value, when it is used, is fetched before the store that leaves nothing.
        int step = node->code == kQsOpPostIncrement ? kQsOpPlusOne : kQsOpMinusOne;
        if (!discard)
            GenerateFetch(l);
        GenerateStore(l, MakeOperNode(step, l, nullptr, node->line), true);
        break;
    }
    case kQsOpArrayLiteral: {
        size_t count = l ? l->GetNumChild() : 0;
        if (l) {
            for (auto it = l->Kids().rbegin(); it != l->Kids().rend(); ++it)
                GenerateNode(*it);
        }
        PushNumber(static_cast<double>(count));
        Action(kActionInitArray);
        break;
    }
    case kQsOpObjectLiteral: {
        size_t count = l ? l->GetNumChild() : 0;
        if (l) {
            for (QsNode* entry : l->Kids()) {
                if (entry && entry->kind == kQsLocalVar) {
                    PushString(entry->text);
                    GenerateNode(entry->Kid(0));
                }
            }
        }
        PushNumber(static_cast<double>(count));
        Action(kActionInitObject);
        break;
    }
    case kQsOpPlusOne:
    case kQsOpMinusOne: {
        bool up = node->code == kQsOpPlusOne;
        GenerateNode(l);
        if (player <= 4) {
            PushNumber(1);
            Action(up ? kActionAdd : kActionSubtract);
        } else {
            Action(up ? kActionIncrement : kActionDecrement);
        }
        break;
    }
    case kQsOpComma:
        GenerateNode(l);
        Action(kActionPop);
        GenerateNode(r);
        break;
    case kQsOpBitNot:
        GenerateNode(l);
        PushNumber(4294967295.0);
        Action(kActionBitXor);
        break;
    case kQsOpVoid:
        GenerateNode(l);
        Action(kActionPop);
        PushUndefined();
        break;
    case kQsOpStrictEquals:
    case kQsOpStrictNotEquals:
        GenerateStrictEquality(node);
        break;
    default:
        break;
    }
}

void QsCodeGen::GenerateStrictEquality(QsNode* node) {
    int player = GetPlayerVersion();
    QsNode* l = node->Kid(0);
    QsNode* r = node->Kid(1);
    // The parser has reported the operator below player 4.
    if (player <= 3)
        return;
    if (player == 4) {
        GenerateNode(l);
        GenerateNode(r);
        Action(IsStringNode(l) || IsStringNode(r) ? kActionStringEquals : kActionEquals);
    } else if (player == 5) {
        // Both operands run before either register is written, so neither can clobber the
        // other's value.
        GenerateNode(l);
        GenerateNode(r);
        Action(kActionStoreRegister);
        Byte(2);
        Action(kActionPop);
        Action(kActionStoreRegister);
        Byte(1);
        Action(kActionTypeOf);
        PushRegister(2);
        Action(kActionTypeOf);
        Action(kActionEquals2);
        Action(kActionIf);
        int sameType = InsertFixUp();
        PushBool(false);
        Action(kActionJump);
        int end = InsertFixUp();
        FixUpToHere(sameType);
        PushRegister(1);
        PushRegister(2);
        Action(kActionEquals2);
        FixUpToHere(end);
    } else {
        GenerateNode(l);
        GenerateNode(r);
        Action(kActionStrictEquals);
    }
    if (node->code == kQsOpStrictNotEquals)
        Action(kActionNot);
}

void QsCodeGen::GenerateStringBuiltIn(QsNode* node) {
    bool multibyte = node->flags != 0;
    GenerateNode(node->Kid(0));
    switch (node->kind) {
    case kQsSubstring:
        GenerateNode(node->Kid(1));
        if (node->Kid(2))
            GenerateNode(node->Kid(2));
        else
            PushNumber(-1);
        Action(multibyte ? kActionMBStringExtract : kActionStringExtract);
        break;
    case kQsStringLength:
        Action(multibyte ? kActionMBStringLength : kActionStringLength);
        break;
    case kQsCharToAscii:
        Action(multibyte ? kActionMBCharToAscii : kActionCharToAscii);
        break;
    default:
        Action(multibyte ? kActionMBAsciiToChar : kActionAsciiToChar);
        break;
    }
}

void QsCodeGen::GenerateCall(QsNode* node) {
    if (GetPlayerVersion() <= 3) {
        ShowWarning(kQsWarnCall);
        return;
    }
    GenerateNode(node->Kid(0));
    Action(kActionCall);
    Word(0);
    GenerateDummyReturn(node);
}

// The inline escape __bytecode__("hex"): its bytes go out as they are, in place of an action.
bool QsCodeGen::GenerateInlineBytecode(QsNode* node) {
    QsNode* callee = node->Kid(0);
    QsNode* args = node->Kid(1);
    if (node->flags != 0 || !callee || callee->kind != kQsVariable ||
        callee->text != QsWide("__bytecode__") || !args || args->GetNumChild() != 1 ||
        !IsStringNode(args->Kid(0)) || args->Kid(0)->text.empty())
        return false;
    EndAction();
    const char16string& hex = args->Kid(0)->text;
    auto digit = [](unsigned short c) {
        return (c >= '0' && c <= '9')   ? c - '0'
               : (c >= 'a' && c <= 'f') ? c - 'a' + 10
               : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                        : -1;
    };
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = digit(hex[i]);
        int low = digit(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        Byte(static_cast<unsigned char>(high * 16 + low));
    }
    if (m_output)
        m_recorder->ClearLastActionCode();
    return true;
}

// Stores an argument of an expanded Math call in the variable the definition reads.
void QsCodeGen::StoreMathArgument(const char* name, QsNode* value) {
    PushString(QsWide(name));
    GenerateNode(value);
    Action(kActionSetVariable);
}

// Player 4 has no Math object: its functions are expanded from the host's definitions, which
// read their arguments from fixed variables of the main timeline.
bool QsCodeGen::ConvertMathFunction(QsNode* node) {
    QsNode* callee = node->Kid(0);
    QsNode* args = node->Kid(1);
    if (!callee || callee->kind != kQsArrayReference || !callee->Kid(0) ||
        callee->Kid(0)->kind != kQsVariable || QsFoldCase(callee->Kid(0)->text) != QsWide("math") ||
        !IsStringNode(callee->Kid(1)) || !args || args->kind != kQsList)
        return false;
    const QsApproximateMath::MathFunc* function = m_math.LookupMathFunc(callee->Kid(1)->text);
    if (!function)
        return false;
    QsNode* a = args->Kid(0);
    QsNode* b = args->Kid(1);
    if (!b && function->argumentCount == 2)
        return false;
    if (function->id == kMathRound) {
        if (!a) {
            PushString(char16string());
            return true;
        }
        GenerateNode(a);
        PushNumber(0.5);
        Action(kActionAdd);
        Action(kActionToInteger);
        return true;
    }
    // Without a definition that gives a value the arguments must not be stored: the call falls
    // back to a placeholder.
    QsNode* expansion = m_math.GetNode(function->id);
    const QsNode* result = expansion && !expansion->Kids().empty() ? expansion->Kids().back() : nullptr;
    if (!result || !(LeavesValue(result) || (result->kind == kQsOper && QsIsStoreOperator(result->code))))
        return false;
    if ((function->argumentCount >= 1 && !a) || (function->argumentCount == 2 && !b)) {
        PushString(char16string());
        return true;
    }
    switch (function->id) {
    case kMathTan:
        StoreMathArgument("/:$X", a);
        PushString(QsWide("/:$X2"));
        for (int i = 0; i < 2; ++i) {
            PushString(QsWide("/:$X"));
            Action(kActionGetVariable);
        }
        Action(kActionMultiply);
        Action(kActionSetVariable);
        break;
    case kMathAsin:
    case kMathAcos:
    case kMathSqrt:
        StoreMathArgument("/:$X1", a);
        break;
    case kMathAtan2:
        PushString(QsWide("/:$X"));
        GenerateNode(a);
        GenerateNode(b);
        Action(kActionDivide);
        Action(kActionSetVariable);
        break;
    case kMathMin:
    case kMathMax:
        StoreMathArgument("/:$X1", a);
        StoreMathArgument("/:$X2", b);
        break;
    case kMathPow:
        StoreMathArgument("/:$X", a);
        StoreMathArgument("/:$X2", b);
        break;
    case kMathRandom:
        break;
    default:
        StoreMathArgument("/:$X", a);
        break;
    }
    // Every statement but the last is generated for its effect; the last leaves the result.
    const auto& statements = expansion->Kids();
    for (size_t i = 0; i + 1 < statements.size(); ++i)
        GenerateStatement(statements[i]);
    if (!statements.empty())
        GenerateNode(statements.back());
    return true;
}

void QsCodeGen::GenerateCallFunction(QsNode* node) {
    if (GenerateInlineBytecode(node))
        return;
    QsNode* callee = node->Kid(0);
    QsNode* args = node->Kid(1);
    bool isNew = node->flags != 0;
    if (GetPlayerVersion() <= 4) {
        if (!ConvertMathFunction(node)) {
            ShowWarning(kQsWarnFunction);
            PushString(char16string());
        }
        return;
    }
    size_t count = args ? args->GetNumChild() : 0;
    if (args) {
        for (auto it = args->Kids().rbegin(); it != args->Kids().rend(); ++it)
            GenerateNode(*it);
    }
    PushNumber(static_cast<double>(count));
    int reg = LookupRegisterVariable(callee);
    if (callee && callee->kind == kQsCallFunction) {
        GenerateNode(callee);
        PushUndefined();
        Action(isNew ? kActionNewMethod : kActionCallMethod);
    } else if (callee && callee->kind == kQsArrayReference) {
        GenerateFetch(callee->Kid(0));
        GenerateNode(callee->Kid(1));
        Action(isNew ? kActionNewMethod : kActionCallMethod);
    } else if (reg >= 0) {
        PushRegister(reg);
        PushUndefined();
        Action(isNew ? kActionNewMethod : kActionCallMethod);
    } else {
        GenerateVariableName(callee, false, nullptr);
        Action(isNew ? kActionNewObject : kActionCallFunction);
    }
}

#include "scriptcompiler/QsOptimizer.h"

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QscText.h"
#include "utility/strings/ConvertStringToIntegerW.h"
#include "utility/strings/OrvexNumber.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

struct NamedValue {
    const char* name;
    double value;
};

const NamedValue kMathConstants[] = {
    {"E", 2.718281828459045},        {"LN10", 2.302585092994046},   {"LN2", 0.6931471805599453},
    {"LOG10E", 0.4342944819032518},  {"LOG2E", 1.4426950408889634}, {"PI", 3.141592653589793},
    {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
};

const NamedValue kKeyConstants[] = {
    {"ALT", 18},    {"ENTER", 13},     {"SPACE", 32},    {"UP", 38},       {"DOWN", 40},
    {"LEFT", 37},   {"RIGHT", 39},     {"PGUP", 33},     {"PGDN", 34},     {"HOME", 36},
    {"END", 35},    {"TAB", 9},        {"CONTROL", 17},  {"SHIFT", 16},    {"ESCAPE", 27},
    {"INSERT", 45}, {"DELETEKEY", 46}, {"BACKSPACE", 8}, {"CAPSLOCK", 20},
};

struct MathFunction {
    const char* name;
    double (*one)(double);
    double (*two)(double, double);
};

const MathFunction kMathFunctions[] = {
    {"sin", OrvexSin, nullptr},     {"cos", OrvexCos, nullptr},     {"tan", OrvexTan, nullptr},
    {"atan", OrvexAtan, nullptr},   {"asin", OrvexAsin, nullptr},   {"acos", OrvexAcos, nullptr},
    {"atan2", nullptr, OrvexAtan2}, {"sqrt", OrvexSqrt, nullptr},   {"ceil", OrvexCeil, nullptr},
    {"exp", OrvexExp, nullptr},     {"log", OrvexLog, nullptr},     {"abs", OrvexAbs, nullptr},
    {"min", nullptr, OrvexMin},     {"max", nullptr, OrvexMax},     {"round", OrvexRound, nullptr},
    {"pow", nullptr, OrvexPow},     {"floor", OrvexFloor, nullptr},
};

bool IsNamed(const char16string& text, const char* name) {
    return text == QsWide(name);
}

// Math, Number or Key, in any letter case, as the object of a member access.
bool IsObjectNamed(const QsNode* object, const char* lowerCaseName) {
    return object && object->kind == kQsVariable && object->extra < 0 &&
           QsFoldCase(object->text) == QsWide(lowerCaseName);
}

// A member access object.member with a literal member name.
const QsNode* MemberOf(const QsNode* node, const char* objectName) {
    if (!node || node->kind != kQsArrayReference || node->code != '.')
        return nullptr;
    const QsNode* member = node->Kid(1);
    if (!IsStringNode(member) || !IsObjectNamed(node->Kid(0), objectName))
        return nullptr;
    return member;
}

bool LookupValue(const NamedValue* table, size_t count, const char16string& name, double& value) {
    for (size_t i = 0; i < count; ++i) {
        if (IsNamed(name, table[i].name)) {
            value = table[i].value;
            return true;
        }
    }
    return false;
}

// Hexadecimal text after an optional sign; the sign applies to the value.
bool ReadHex(const char16string& text, double& number) {
    size_t start = text[0] == '+' || text[0] == '-' ? 1 : 0;
    int value = 0;
    if (!ConvertStringToIntegerW(text.c_str() + start + 2, &value, 16, true))
        return false;
    number = text[0] == '-' ? -static_cast<double>(value) : static_cast<double>(value);
    return true;
}

int CompareUnits(const char16string& a, const char16string& b) {
    return a.compare(b);
}

} // namespace

uint32_t QsOptimizer::Constant::ToDWord() const {
    if (std::isnan(number) || std::isinf(number))
        return 0;
    double value = std::trunc(number);
    if (std::fabs(value) > 4294967295.0)
        value = OrvexMod(value, 4294967296.0);
    if (value < 0)
        value += 4294967296.0;
    return static_cast<uint32_t>(value);
}

char16string QsOptimizer::FormatNumber(double value) {
    if (std::isnan(value))
        return QsWide("NaN");
    if (std::isinf(value))
        return QsWide(value < 0 ? "-Infinity" : "Infinity");
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return QsWide(buffer);
}

QsOptimizer::Constant QsOptimizer::MakeConstant(const QsNode* node) const {
    Constant c;
    if (!node)
        return c;
    int player = m_compiler->GetPlayerVersion();
    switch (node->kind) {
    case kQsString: {
        // Text with a {...} part is left to the player.
        size_t open = node->text.find('{');
        if (open != char16string::npos && node->text.find('}', open) != char16string::npos)
            return c;
        c.kind = Constant::kString;
        c.string = node->text;
        c.number = OrvexNaN();
        double number = 0.0;
        if (ConvertStringToDoubleW(node->text.c_str(), &number, 1))
            c.number = number;
        if (player > 5 && !node->text.empty()) {
            int integer = 0;
            if (IsHexNumberW(node->text.c_str()))
                c.number = ReadHex(node->text, number) ? number : OrvexNaN();
            else if (IsOctalNumberW(node->text.c_str()))
                c.number =
                    ConvertStringToIntegerW(node->text.c_str(), &integer, 8, true) ? integer : OrvexNaN();
        }
        c.boolean = c.number != 0.0 && !std::isnan(c.number);
        return c;
    }
    case kQsConstant:
        if (node->code == kQsConstTrue || node->code == kQsConstFalse) {
            bool value = node->code == kQsConstTrue;
            c.kind = Constant::kBoolean;
            c.boolean = value;
            c.number = value ? 1.0 : 0.0;
            c.string = QsWide(player <= 4 ? (value ? "1" : "0") : (value ? "true" : "false"));
        } else if (node->code == kQsConstNewline) {
            c.kind = Constant::kString;
            c.string = char16string(1, 13);
        }
        return c;
    case kQsNumber:
        c.kind = Constant::kNumber;
        c.number = node->value;
        c.string = FormatNumber(node->value);
        // NaN reads as false in the player, as it does in a condition.
        c.boolean = node->value != 0.0 && !std::isnan(node->value);
        return c;
    default:
        return c;
    }
}

QsNode* QsOptimizer::MakeNumber(const QsNode* at, double value) {
    QsNode* node = m_compiler->MakeNode(kQsNumber, at->line);
    node->value = value;
    return node;
}

QsNode* QsOptimizer::MakeString(const QsNode* at, const char16string& text) {
    QsNode* node = m_compiler->MakeNode(kQsString, at->line);
    node->text = text;
    node->extra = 0;
    return node;
}

QsNode* QsOptimizer::MakeBoolean(const QsNode* at, bool value) {
    QsNode* node = m_compiler->MakeNode(kQsConstant, at->line);
    node->code = value ? kQsConstTrue : kQsConstFalse;
    return node;
}

QsNode* QsOptimizer::MakeUndefined(const QsNode* at) {
    QsNode* node = m_compiler->MakeNode(kQsConstant, at->line);
    node->code = kQsConstUndefined;
    return node;
}

QsNode* QsOptimizer::MakeEmptyComment(const QsNode* at) {
    QsNode* node = m_compiler->MakeNode(kQsComment, at->line);
    node->statement = at->statement;
    return node;
}

QsNode* QsOptimizer::Optimize(QsNode* node) {
    QsNode* replacement = Step(node);
    if (!replacement)
        return node;
    replacement->origin = node->origin;
    return replacement;
}

// on (name) { body } becomes onClipEvent (load) { function __f_name(eventObj:Object) { body }
// and the registration statement the parser made }.
QsNode* QsOptimizer::OptimizeCustomEvent(QsNode* node) {
    QsNode* parameter = m_compiler->MakeNode(kQsString, node->line);
    parameter->text = QsWide("eventObj");
    parameter->SetType(kQsTypeObject, QsWide("Object"));
    QsNode* parameters = m_compiler->MakeNode(kQsList, node->line);
    parameters->AddChild(parameter);
    QsNode* function = m_compiler->MakeNode(kQsFunction, node->line);
    function->text = QsWide("__f_") + node->text;
    function->statement = true;
    function->SetType(kQsTypeFunction, QsWide("Function"));
    function->AddChild(parameters);
    function->AddChild(node->Kid(0) ? node->Kid(0) : m_compiler->MakeNode(kQsList, node->line));
    QsNode* body = m_compiler->MakeNode(kQsList, node->line);
    body->AddChild(function);
    if (node->Kid(1))
        body->AddChild(node->Kid(1));
    QsNode* handler = m_compiler->MakeNode(kQsOnClipEvent, node->line);
    handler->code = 0x001;
    handler->statement = node->statement;
    handler->AddChild(body);
    return handler;
}

QsNode* QsOptimizer::Step(QsNode* node) {
    if (!node)
        return nullptr;
    for (size_t i = 0; i < node->GetNumChild(); ++i) {
        QsNode* kid = node->Kid(i);
        if (QsNode* replacement = Step(kid)) {
            replacement->origin = kid->origin;
            node->SetChild(i, replacement);
        }
    }
    switch (node->kind) {
    case kQsOnMouseEvent:
        return node->code == kQsCustomEvent ? OptimizeCustomEvent(node) : nullptr;
    case kQsOper:
        return OptimizeOper(node);
    case kQsGroup:
        return node->Kid(0);
    case kQsArrayReference:
        return OptimizeArrayReference(node);
    case kQsSubstring:
        return OptimizeSubstring(node);
    case kQsStringLength:
        return OptimizeStringLength(node);
    case kQsCharToAscii:
        return OptimizeCharToAscii(node);
    case kQsAsciiToChar:
        return OptimizeAsciiToChar(node);
    case kQsWhile:
        return OptimizeWhile(node);
    case kQsIf:
        return OptimizeIf(node);
    case kQsCallFunction:
        return OptimizeCallFunction(node);
    default:
        return nullptr;
    }
}

QsNode* QsOptimizer::OptimizeOper(QsNode* node) {
    int code = node->code;
    QsNode* first = node->Kid(0);
    QsNode* second = node->Kid(1);
    if ((code == kQsOpWordNot || code == kQsOpNegate) && first && first->kind == kQsOper &&
        first->code == code)
        return first->Kid(0);
    Constant a = MakeConstant(first);
    Constant b = MakeConstant(second);
    if (a.kind == Constant::kNone || (second && b.kind == Constant::kNone))
        return nullptr;
    // The truth of a string depends on the player's strict mode, so it is read at run time.
    bool logic = code >= kQsOpWordAnd && code <= kQsOpNot;
    if (logic && (a.kind == Constant::kString ||
                  ((code == kQsOpWordAnd || code == kQsOpWordOr) && b.kind == Constant::kString)))
        return nullptr;
    bool numeric = (code == kQsOpEqualsAlias || code == kQsOpEquals) && a.kind != b.kind;
    bool modern = m_compiler->GetPlayerVersion() > 4;
    bool bothStrings = modern && a.kind == Constant::kString && b.kind == Constant::kString;
    bool someString = modern && !numeric && (a.kind == Constant::kString || b.kind == Constant::kString);
    int order = CompareUnits(a.string, b.string);
    double x = a.number;
    double y = b.number;
    bool unordered = modern && (std::isnan(x) || std::isnan(y));
    auto compare = [&](bool byStrings, bool byNumbers) {
        if (bothStrings)
            return MakeBoolean(node, byStrings);
        if (unordered)
            return MakeUndefined(node);
        return MakeBoolean(node, byNumbers);
    };
    switch (code) {
    case kQsOper:
        if (someString)
            return MakeString(node, a.string + b.string);
        return MakeNumber(node, x + y);
    case kQsOpSubtract:
        return MakeNumber(node, x - y);
    case kQsOpMultiply:
        return MakeNumber(node, x * y);
    case kQsOpDivide:
        return MakeNumber(node, OrvexDiv(x, y));
    case kQsOpModulo:
        return MakeNumber(node, OrvexMod(x, y));
    case kQsOpNegate:
        return MakeNumber(node, -x);
    case kQsOpUnaryPlus:
        return MakeNumber(node, x);
    case kQsOpEqualsAlias:
    case kQsOpEquals:
        return MakeBoolean(node, someString ? order == 0 : OrvexNumEquals(x, y));
    case kQsOpLessGreater:
    case kQsOpNotEquals:
        return MakeBoolean(node, someString ? order != 0 : !OrvexNumEquals(x, y));
    case kQsOpLess:
        return compare(order < 0, x < y);
    case kQsOpGreater:
        return compare(order > 0, x > y);
    case kQsOpLessEqual:
        return compare(order <= 0, x <= y);
    case kQsOpGreaterEqual:
        return compare(order >= 0, x >= y);
    case kQsOpWordAnd:
        return MakeBoolean(node, a.boolean && b.boolean);
    case kQsOpLogicalAnd:
        return a.boolean ? second : first;
    case kQsOpWordOr:
        return MakeBoolean(node, a.boolean || b.boolean);
    case kQsOpLogicalOr:
        return a.boolean ? first : second;
    case kQsOpWordNot:
    case kQsOpNot:
        return MakeBoolean(node, !a.boolean);
    case kQsOpStringEquals:
        return MakeBoolean(node, order == 0);
    case kQsOpStringAdd:
        return MakeString(node, a.string + b.string);
    case kQsOpStringNotEquals:
        return MakeBoolean(node, order != 0);
    case kQsOpStringLess:
        return MakeBoolean(node, order < 0);
    case kQsOpStringGreater:
        return MakeBoolean(node, order > 0);
    case kQsOpStringLessEqual:
        return MakeBoolean(node, order <= 0);
    case kQsOpStringGreaterEqual:
        return MakeBoolean(node, order >= 0);
    case kQsOpInt:
        return MakeNumber(node, OrvexToInt32(x));
    case kQsOpBitAnd:
        return MakeNumber(node, static_cast<int32_t>(a.ToDWord() & b.ToDWord()));
    case kQsOpBitOr:
        return MakeNumber(node, static_cast<int32_t>(a.ToDWord() | b.ToDWord()));
    case kQsOpBitXor:
        return MakeNumber(node, static_cast<int32_t>(a.ToDWord() ^ b.ToDWord()));
    case kQsOpBitNot:
        return MakeNumber(node, static_cast<int32_t>(~a.ToDWord()));
    case kQsOpShiftLeft:
        return MakeNumber(node, static_cast<int32_t>(a.ToDWord() << (b.ToDWord() & 31)));
    case kQsOpShiftRight:
        return MakeNumber(node, static_cast<int32_t>(a.ToDWord()) >> (b.ToDWord() & 31));
    case kQsOpShiftRightUnsigned:
        return MakeNumber(node, a.ToDWord() >> (b.ToDWord() & 31));
    default:
        return nullptr;
    }
}

QsNode* QsOptimizer::OptimizeArrayReference(QsNode* node) {
    double value = 0.0;
    if (const QsNode* member = MemberOf(node, "math")) {
        if (LookupValue(kMathConstants, std::size(kMathConstants), member->text, value))
            return MakeNumber(node, value);
    } else if (const QsNode* member = MemberOf(node, "number")) {
        const char16string& name = member->text;
        const bool runtimeMinMax = (m_compiler->GetFeatures() & 1) != 0;
        if (!runtimeMinMax && IsNamed(name, "MIN_VALUE"))
            return MakeNumber(node, std::numeric_limits<double>::denorm_min());
        if (!runtimeMinMax && IsNamed(name, "MAX_VALUE"))
            return MakeNumber(node, std::numeric_limits<double>::max());
        if (IsNamed(name, "POSITIVE_INFINITY"))
            return MakeNumber(node, OrvexInf());
        if (IsNamed(name, "NEGATIVE_INFINITY"))
            return MakeNumber(node, -OrvexInf());
        if (IsNamed(name, "NaN"))
            return MakeNumber(node, OrvexNaN());
    } else if (const QsNode* member = MemberOf(node, "key")) {
        if (LookupValue(kKeyConstants, std::size(kKeyConstants), member->text, value))
            return MakeNumber(node, value);
    }
    return nullptr;
}

QsNode* QsOptimizer::OptimizeCallFunction(QsNode* node) {
    // A constructor call makes an object, whatever its arguments.
    const QsNode* member = node->flags ? nullptr : MemberOf(node->Kid(0), "math");
    const QsNode* args = node->Kid(1);
    if (!member || !args || args->kind != kQsList)
        return nullptr;
    Constant a = MakeConstant(args->Kid(0));
    Constant b = MakeConstant(args->Kid(1));
    if (a.kind == Constant::kNone || (args->GetNumChild() > 1 && b.kind == Constant::kNone))
        return nullptr;
    for (const MathFunction& function : kMathFunctions) {
        if (!IsNamed(member->text, function.name))
            continue;
        if (function.one)
            return MakeNumber(node, function.one(a.number));
        // A two-operand routine given one argument is left to the player.
        if (args->GetNumChild() < 2)
            return nullptr;
        return MakeNumber(node, function.two(a.number, b.number));
    }
    return nullptr;
}

QsNode* QsOptimizer::OptimizeSubstring(QsNode* node) {
    if (node->flags)
        return nullptr;
    Constant text = MakeConstant(node->Kid(0));
    Constant start = MakeConstant(node->Kid(1));
    Constant count = MakeConstant(node->Kid(2));
    if (text.kind == Constant::kNone || start.kind == Constant::kNone ||
        (node->Kid(2) && count.kind == Constant::kNone))
        return nullptr;
    char16string s(text.string.c_str());
    int64_t length = static_cast<int64_t>(s.size());
    int64_t from = static_cast<int64_t>(OrvexToInt32(start.number)) - 1;
    int64_t first = from < 0 ? 0 : std::min(from, length);
    int64_t rest = length - first;
    int64_t take = node->Kid(2) ? OrvexToInt32(count.number) : rest;
    if (take < 0 || take > rest)
        take = rest;
    return MakeString(node, s.substr(static_cast<size_t>(first), static_cast<size_t>(take)));
}

QsNode* QsOptimizer::OptimizeStringLength(QsNode* node) {
    Constant c = MakeConstant(node->Kid(0));
    if (node->flags || c.kind == Constant::kNone)
        return nullptr;
    return MakeNumber(node, static_cast<double>(char16string(c.string.c_str()).size()));
}

QsNode* QsOptimizer::OptimizeCharToAscii(QsNode* node) {
    Constant c = MakeConstant(node->Kid(0));
    if (node->flags || c.kind == Constant::kNone)
        return nullptr;
    return MakeNumber(node, c.string.empty() ? 0.0 : c.string[0]);
}

QsNode* QsOptimizer::OptimizeAsciiToChar(QsNode* node) {
    Constant c = MakeConstant(node->Kid(0));
    if (node->flags || c.kind == Constant::kNone)
        return nullptr;
    auto unit = static_cast<unsigned short>(static_cast<uint32_t>(OrvexToInt32(c.number)) & 0xFFFF);
    return MakeString(node, char16string(1, unit));
}

bool QsOptimizer::IsFoldableCondition(const QsNode* condition, bool& value) const {
    Constant c = MakeConstant(condition);
    // The truth of a string depends on the player's strict mode.
    if (c.kind == Constant::kNone || c.kind == Constant::kString)
        return false;
    value = c.number != 0.0 && !std::isnan(c.number);
    return true;
}

QsNode* QsOptimizer::OptimizeIf(QsNode* node) {
    bool value = false;
    if (!IsFoldableCondition(node->Kid(0), value))
        return nullptr;
    QsNode* branch = value ? node->Kid(1) : node->Kid(2);
    return branch ? branch : MakeEmptyComment(node);
}

QsNode* QsOptimizer::OptimizeWhile(QsNode* node) {
    // Only a condition that is exactly 0 drops the loop; NaN and strings stay for the player.
    Constant c = MakeConstant(node->Kid(0));
    if (c.kind == Constant::kNone || c.kind == Constant::kString || c.number != 0.0)
        return nullptr;
    return MakeEmptyComment(node);
}

#include "scriptcompiler/QsOptimizer.h"

#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsNode.h"
#include "utility/OrvexNumber.h"

#include <cmath>

namespace {
bool IsNumber(const QsNode* node) {
    return node && node->kind == kQsNumber;
}
bool IsString(const QsNode* node) {
    return node && node->kind == kQsString;
}
} // namespace

bool QsOptimizer::IsConstantCondition(const QsNode* node, bool& value) {
    while (node && node->kind == kQsGroup)
        node = node->Kid(0);
    if (IsNumber(node)) {
        value = node->value != 0.0 && !std::isnan(node->value);
        return true;
    }
    if (node && node->kind == kQsConstant && node->code <= 1) {
        value = node->code == 0;
        return true;
    }
    // Strings are left to the player: their truth depends on its strict mode.
    return false;
}

QsNode* QsOptimizer::Optimize(QsNode* node) {
    if (!node)
        return node;
    for (auto& kid : node->kids)
        kid = Optimize(kid);
    if (node->kind == kQsGroup) {
        QsNode* inner = node->Kid(0);
        if (IsNumber(inner) || IsString(inner))
            return inner;
        return node;
    }
    if (node->kind == kQsOper)
        return FoldOper(node);
    return node;
}

QsNode* QsOptimizer::FoldOper(QsNode* node) {
    QsNode* a = node->Kid(0);
    QsNode* b = node->Kid(1);
    auto number = [&](double value) {
        QsNode* folded = m_compiler->MakeNode(kQsNumber, node->line);
        folded->value = value;
        folded->origin = node->origin;
        return folded;
    };
    switch (node->code) {
    case 6:
        if (IsNumber(a))
            return number(-a->value);
        break;
    case 45:
        if (IsNumber(a))
            return number(a->value);
        break;
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
        if (IsNumber(a) && IsNumber(b)) {
            double x = a->value;
            double y = b->value;
            switch (node->code) {
            case 0:
                return number(x + y);
            case 2:
                return number(x - y);
            case 3:
                return number(x * y);
            case 4:
                return number(OrvexDiv(x, y));
            default:
                return number(OrvexMod(x, y));
            }
        }
        break;
    case 24:
        if (IsString(a) && IsString(b)) {
            QsNode* folded = m_compiler->MakeNode(kQsString, node->line);
            folded->text = a->text + b->text;
            folded->extra = '"';
            folded->origin = node->origin;
            return folded;
        }
        break;
    default:
        break;
    }
    return node;
}

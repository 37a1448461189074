#pragma once

#include "imported/coretypes/char16.h"

#include <cstdint>

class QsCompiler;
class QsNode;

// Constant folding before code generation, with the number semantics of the target player:
// operators on literals, Math, Number and Key constants, Math calls, the string built-ins and
// constant `if` and `while` conditions. Groups are removed.
class QsOptimizer {
public:
    // The value of one operand as the player would read it.
    struct Constant {
        enum Kind { kBoolean = 0, kString = 1, kNumber = 2, kNone = 3 };
        Kind kind = kNone;
        char16string string;
        bool boolean = false;
        double number = 0.0;

        // ToUint32 of the number.
        uint32_t ToDWord() const;
    };

    explicit QsOptimizer(QsCompiler* compiler) : m_compiler(compiler) {}

    // Folds the subtree in place and answers the node that replaces it.
    QsNode* Optimize(QsNode* node);

    Constant MakeConstant(const QsNode* node) const;
    // "%.15g", with the player's spelling of the non-finite values.
    static char16string FormatNumber(double value);

private:
    // The replacement of a node, or null when it stays.
    QsNode* Step(QsNode* node);
    QsNode* OptimizeOper(QsNode* node);
    QsNode* OptimizeArrayReference(QsNode* node);
    QsNode* OptimizeCallFunction(QsNode* node);
    QsNode* OptimizeSubstring(QsNode* node);
    QsNode* OptimizeStringLength(QsNode* node);
    QsNode* OptimizeCharToAscii(QsNode* node);
    QsNode* OptimizeAsciiToChar(QsNode* node);
    QsNode* OptimizeIf(QsNode* node);
    QsNode* OptimizeWhile(QsNode* node);
    QsNode* OptimizeCustomEvent(QsNode* node);
    // A constant condition that the player reads the same whatever its strict mode.
    bool IsFoldableCondition(const QsNode* condition, bool& value) const;

    QsNode* MakeNumber(const QsNode* at, double value);
    QsNode* MakeString(const QsNode* at, const char16string& text);
    QsNode* MakeBoolean(const QsNode* at, bool value);
    QsNode* MakeUndefined(const QsNode* at);
    QsNode* MakeEmptyComment(const QsNode* at);

    QsCompiler* m_compiler;
};

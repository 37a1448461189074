#pragma once

class QsCompiler;
class QsNode;

// Constant folding before code generation: arithmetic on number literals, concatenation of
// string literals and constant `if` conditions.
class QsOptimizer {
public:
    explicit QsOptimizer(QsCompiler* compiler) : m_compiler(compiler) {}

    // Folds the subtree in place and answers the node that replaces it.
    QsNode* Optimize(QsNode* node);

    // The boolean value of a number or boolean constant; false for anything else.
    static bool IsConstantCondition(const QsNode* node, bool& value);

private:
    QsNode* FoldOper(QsNode* node);

    QsCompiler* m_compiler;
};

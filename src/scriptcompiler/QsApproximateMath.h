#pragma once

#include "imported/coretypes/char16.h"

#include <map>

class QsCodeGen;
class QsNode;

// The ids of the Math functions.
enum QsMathFunction : int {
    kMathSin = 0,
    kMathCos = 1,
    kMathTan = 2,
    kMathAtan = 3,
    kMathAsin = 4,
    kMathAcos = 5,
    kMathAtan2 = 6,
    kMathSqrt = 7,
    kMathExp = 8,
    kMathLog = 9,
    kMathAbs = 10,
    kMathMin = 11,
    kMathMax = 12,
    kMathRound = 13,
    kMathPow = 14,
    kMathFloor = 15,
    kMathCeil = 16,
    kMathRandom = 17,
};

// The functions of the Math object for players that lack it: each is replaced by an expression
// over the player's arithmetic. The expressions come from the host's math definitions document,
// written in the script language with a few macros, and are parsed once per generator.
class QsApproximateMath {
public:
    struct MathFunc {
        int id;
        const char* name;
        int argumentCount;
    };
    static const MathFunc s_funcs[];

    QsApproximateMath() = default;
    ~QsApproximateMath();
    QsApproximateMath(const QsApproximateMath&) = delete;
    QsApproximateMath& operator=(const QsApproximateMath&) = delete;

    void SetGenerator(QsCodeGen* generator) { m_generator = generator; }
    // The entry of the exact name, or null.
    const MathFunc* LookupMathFunc(const char16string& name);
    // The parsed definition of the function, owned here; null without one that parses.
    QsNode* GetNode(int id);
    // The tree of the expanded definition text, which the caller then holds; null when it does
    // not parse.
    static QsNode* ParseExpr(const unsigned short* text);
    // The definition text with its macros replaced.
    static char16string ExpandExpr(const unsigned short* text);

private:
    char16string m_definitions;
    QsCodeGen* m_generator = nullptr;
    std::map<int, QsNode*> m_cache;
    std::map<char16string, const MathFunc*> m_names;
};

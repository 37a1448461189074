#include "scriptcompiler/QsApproximateMath.h"

#include "scriptcompiler/QsCodeGen.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsNode.h"
#include "scriptcompiler/QscXMLParser.h"
#include "scriptcompiler/QscXMLTag.h"

#include <cstdint>
#include <cstdio>
#include <vector>

const QsApproximateMath::MathFunc QsApproximateMath::s_funcs[] = {
    {kMathSin, "sin", 1},   {kMathCos, "cos", 1},       {kMathTan, "tan", 1},     {kMathAtan, "atan", 1},
    {kMathAsin, "asin", 1}, {kMathAcos, "acos", 1},     {kMathAtan2, "atan2", 2}, {kMathSqrt, "sqrt", 1},
    {kMathExp, "exp", 1},   {kMathLog, "log", 1},       {kMathAbs, "abs", 1},     {kMathMin, "min", 2},
    {kMathMax, "max", 2},   {kMathFloor, "floor", 1},   {kMathCeil, "ceil", 1},   {kMathRound, "round", 1},
    {kMathPow, "pow", 2},   {kMathRandom, "random", 0}, {-1, nullptr, 0},
};

QsApproximateMath::~QsApproximateMath() {
    for (auto& [id, tree] : m_cache)
        tree->Release();
}

const QsApproximateMath::MathFunc* QsApproximateMath::LookupMathFunc(const char16string& name) {
    if (m_names.empty()) {
        for (const MathFunc* f = s_funcs; f->name; ++f)
            m_names.emplace(QsWide(f->name), f);
    }
    auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : it->second;
}

QsNode* QsApproximateMath::GetNode(int id) {
    if (m_cache.empty() && m_definitions.empty() && (!m_generator || !m_generator->GetMathXML(m_definitions)))
        return nullptr;
    auto cached = m_cache.find(id);
    if (cached != m_cache.end())
        return cached->second;

    QscXMLParser parser;
    parser.StartParse(m_definitions, true);
    QscXMLTag tag;
    const char16string function = QsWide("function");
    const char16string endFunction = QsWide("/function");
    const char16string nameAttribute = QsWide("name");
    while (parser.GetNext(tag) == QscXMLParser::kOk) {
        if (tag.kind != QscXMLTag::kElement || tag.name != function)
            continue;
        const unsigned short* name = tag.GetAttr(nameAttribute.c_str());
        const MathFunc* entry = name ? LookupMathFunc(name) : nullptr;
        if (!entry || entry->id != id)
            continue;
        char16string body;
        int result = QscXMLParser::kOk;
        while (!tag.empty && (result = parser.GetNext(tag)) == QscXMLParser::kOk &&
               !(tag.kind == QscXMLTag::kElement && tag.name == endFunction)) {
            if (tag.kind == QscXMLTag::kText || tag.kind == QscXMLTag::kCData)
                body += tag.name;
        }
        if (result != QscXMLParser::kOk)
            return nullptr;
        QsNode* tree = ParseExpr(body.c_str());
        if (!tree)
            continue;
        // The value of the last statement is the result, so it stays on the stack.
        if (tree->kind == kQsList && tree->GetNumChild() > 0)
            tree->Kid(tree->GetNumChild() - 1)->origin = 0;
        // The definition's lines are not the script's: it gets no debug offsets of its own.
        std::vector<QsNode*> pending{tree};
        while (!pending.empty()) {
            QsNode* current = pending.back();
            pending.pop_back();
            current->statement = false;
            for (QsNode* kid : current->Kids()) {
                if (kid)
                    pending.push_back(kid);
            }
        }
        m_cache.emplace(id, tree);
        return tree;
    }
    return nullptr;
}

QsNode* QsApproximateMath::ParseExpr(const unsigned short* text) {
    char16string expanded = ExpandExpr(text);
    QsCompiler driver;
    QsNode* tree = nullptr;
    if (!driver.ParseString(0, expanded.c_str(), 1, &tree, 5, 0) && driver.ErrorsExist(false))
        return nullptr;
    return tree ? tree->AddRef() : nullptr;
}

char16string QsApproximateMath::ExpandExpr(const unsigned short* text) {
    char16string out;
    if (!text)
        return out;
    auto isDigit = [](unsigned short c) { return c >= '0' && c <= '9'; };
    for (const unsigned short* p = text; *p; ++p) {
        unsigned short c = *p;
        if (c == 'x' || c == 'X') {
            char16string name = QsWide("\"/:$X");
            if (isDigit(p[1]))
                name.push_back(*++p);
            name.push_back('"');
            out += c == 'X' ? QsWide("eval(") + name + QsWide(")") : name;
        } else if (c == '2' && p[1] == 'P' && p[2] == 'I') {
            out += QsWide("6.28318530717958");
            p += 2;
        } else if (c == 'P' && p[1] == 'I') {
            out += QsWide("3.1415926535897923");
            ++p;
        } else if (c == 'R' && p[1] == 'F') {
            ++p;
            // The factorial wraps like the 32-bit arithmetic the notation was written for.
            uint32_t factorial = 1;
            uint32_t n = 0;
            while (isDigit(p[1])) {
                n = n * 10 + static_cast<uint32_t>(*++p - '0');
                if (n > 100000)
                    n = 100000;
            }
            for (uint32_t i = 2; i <= n; ++i)
                factorial *= i;
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "(1/%i)", static_cast<int32_t>(factorial));
            out += QsWide(buffer);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

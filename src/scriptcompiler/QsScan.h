#pragma once

#include "imported/coretypes/char16.h"

#include <memory>
#include <vector>

class QsCompiler;
class QsStream;

namespace orvex_wide {
// The classes of the characters from U+0080 on.
bool isIdStartBeyondAscii(unsigned short c);
bool isIdPartBeyondAscii(unsigned short c);

// Identifier characters: a name starts with `$`, `_` or a letter and goes on with letters,
// digits, combining marks and connector punctuation (Unicode 3.1, Basic Multilingual Plane).
inline bool isIdStart(unsigned short c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_';
    return isIdStartBeyondAscii(c);
}
inline bool isIdPart(unsigned short c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' ||
               c == '_';
    return isIdPartBeyondAscii(c);
}
} // namespace orvex_wide

// The tokenizer: a stack of source streams (for `#include`), pushed-back characters for look
// ahead, the directives, version 1 slash paths and the filtering of init-clip blocks.
class QsScan {
public:
    enum TokenKind : int {
        kIdentifier = 500,
        kEnd = 501,
        kLineComment = 502,
        kBlockComment = 503,
        kString = 504,
        kNumber = 505,
        kIncrement = 506,
        kDecrement = 507,
        kLessEqual = 508,
        kGreaterEqual = 509,
        kLessGreater = 510,
        kNotEqual = 511,
        kEqualEqual = 512,
        kPlusAssign = 513,
        kMinusAssign = 514,
        kTimesAssign = 515,
        kDivideAssign = 516,
        kModuloAssign = 517,
        kAndAssign = 518,
        kOrAssign = 519,
        kXorAssign = 520,
        kLogicalAnd = 521,
        kLogicalOr = 522,
        kInclude = 552,
        kShiftLeft = 559,
        kShiftRight = 560,
        kShiftRightUnsigned = 561,
        kShiftLeftAssign = 562,
        kShiftRightAssign = 563,
        kShiftRightUnsignedAssign = 564,
        kStrictEqual = 567,
        kStrictNotEqual = 568,
        kInitClip = 569,
        kEndInitClip = 570,
        kStrictDirective = 583,
    };

    struct Token {
        int kind = kEnd;
        char16string text;
        double value = 0.0;
        bool newlineBefore = false;
        int line = 0;
        unsigned short quote = 0;
    };

    // What GetChar answers at the end of the text.
    static constexpr unsigned short kEndOfInput = 0xFFFF;

    explicit QsScan(QsCompiler* compiler);
    ~QsScan();

    void PushStream(std::unique_ptr<QsStream> stream);
    // Hands the top stream back to the caller; the bottom stream included.
    std::unique_ptr<QsStream> PopStream();
    size_t GetStreamDepth() const { return m_streams.size(); }
    void ClearStreamStack();
    QsStream* GetTopStream() const { return m_streams.empty() ? nullptr : m_streams.back().get(); }
    int GetLineNumber() const;
    int GetModuleNumber() const;

    unsigned short GetChar();
    void PushBack(unsigned short c);
    // Counting the units of source text taken, less what was pushed back, for the editors' offsets.
    void SetCountUnits(bool count) { m_countUnits = count; }
    size_t GetUnitsConsumed() const { return m_unitsConsumed; }
    void PushBack(const unsigned short* text);

    // The next token for the parser (init-clip blocks filtered).
    void GetToken(Token& token);
    // The next token of the text.
    void GetToken2(Token& token);
    // The fixed text of an operator or word-operator kind, or null.
    static const char* GetTokenStr(int kind);
    bool LookupKeyword(const char16string& word, int& code) const;
    static char16string UnescapeStringLiteral(const char16string& raw);
    // A start character and then part characters (or dots when allowed); not empty.
    static bool IsValidIdentifier(const unsigned short* text, bool allowDots);
    void StartInclude(const char16string& name, const char16string& includingPath);

    // While set, a name followed by a colon is not read as a slash path.
    void SetSlashPathSuppressed(bool suppressed) { m_slashPathSuppressed = suppressed; }
    // From now on the tokenizer answers only the end of input.
    void StopInput() { m_stopped = true; }
    void ResetInitClipDepth() { m_initClipDepth = 0; }

private:
    bool ReadStringLiteral(unsigned short quote, char16string& raw);
    bool IsPrefixChar(unsigned short c) const;
    void ScanDirective(Token& token, bool& restart);
    void ScanNumber(unsigned short c, Token& token);
    void ScanOperator(unsigned short c, Token& token);
    void Error(int number, int line, const unsigned short* arg = nullptr);
    unsigned short Peek();
    void CountUnitsRead(unsigned char width);

    QsCompiler* m_compiler;
    std::vector<std::unique_ptr<QsStream>> m_streams;
    std::vector<unsigned short> m_pushBack;
    // The pushed-back characters from this depth up are the rest of a run that was read for a
    // slash path and had none, so none of them starts one: each is not read again to the end
    // of the run, which would make a long member chain quadratic. kNoMark when there is none.
    static constexpr size_t kNoMark = static_cast<size_t>(-1);
    size_t m_noPathMark = kNoMark;
    bool m_slashPathSuppressed = false;
    bool m_stopped = false;
    int m_initClipDepth = 0;
    bool m_countUnits = false;
    size_t m_unitsConsumed = 0;
    // The units each character came from: those read in the current token, and those pushed back.
    std::vector<unsigned char> m_readWidths;
    std::vector<unsigned char> m_pushBackWidths;
};

#include "scriptcompiler/QsScan.h"

#include "imported/kpa/kpa_wcstod.h"
#include "scriptcompiler/QsCompiler.h"
#include "scriptcompiler/QsKeywords.h"
#include "scriptcompiler/QsStrStream.h"
#include "scriptcompiler/QscFile.h"
#include "scriptcompiler/QscText.h"
#include "scriptcompiler/QuillscriptCompiler.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kMaxStreams = 256;

bool IsAsciiLetter(unsigned short c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned short c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(unsigned short c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(unsigned short c) {
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
bool IsSpace(unsigned short c) {
    return c == 32 || (c >= 9 && c <= 13);
}

char16string ReadFileText(const char16string& path, bool& ok) {
    std::string bytes;
    ok = QscReadFileBytes(path.c_str(), bytes);
    if (!ok)
        return char16string();
    bytes.push_back('\n');
    // The text ends at its first NUL, as every script text does.
    size_t nul = bytes.find('\0');
    if (nul != std::string::npos)
        bytes.resize(nul);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return QscText::DecodeUTF8(bytes.data() + 3, bytes.size() - 3);
    if (bytes.compare(0, 10, "//!-- UTF8") == 0)
        return QscText::DecodeUTF8(bytes.data(), bytes.size());
    return QscText::DecodeCP1252(bytes.data(), bytes.size());
}

} // namespace

QsScan::QsScan(QsCompiler* compiler) : m_compiler(compiler) {}

bool QsScan::IsValidIdentifier(const unsigned short* text, bool allowDots) {
    if (!text || !orvex_wide::isIdStart(*text))
        return false;
    for (++text; *text; ++text) {
        if (!orvex_wide::isIdPart(*text) && !(allowDots && *text == '.'))
            return false;
    }
    return true;
}

QsScan::~QsScan() = default;

void QsScan::PushStream(std::unique_ptr<QsStream> stream) {
    if (m_compiler && (m_compiler->GetOptions() & kQsOptionDebug)) {
        if (auto* text = dynamic_cast<QsStrStream*>(stream.get()))
            m_compiler->AddScript(text->GetModuleNumber(), text->GetPath().c_str(), text->GetText(),
                                  text->GetScriptTag());
    }
    m_streams.push_back(std::move(stream));
}

std::unique_ptr<QsStream> QsScan::PopStream() {
    if (m_streams.empty())
        return nullptr;
    std::unique_ptr<QsStream> top = std::move(m_streams.back());
    m_streams.pop_back();
    return top;
}

void QsScan::ClearStreamStack() {
    m_streams.clear();
    m_pushBack.clear();
    m_pushBackWidths.clear();
    m_readWidths.clear();
    m_noPathMark = kNoMark;
    m_stopped = false;
}

int QsScan::GetLineNumber() const {
    return m_streams.empty() ? 0 : m_streams.back()->GetLineNumber();
}

int QsScan::GetModuleNumber() const {
    return m_streams.empty() ? 0 : m_streams.back()->GetModuleNumber();
}

void QsScan::CountUnitsRead(unsigned char width) {
    m_unitsConsumed += width;
    m_readWidths.push_back(width);
}

unsigned short QsScan::GetChar() {
    unsigned short c;
    if (!m_pushBack.empty()) {
        c = m_pushBack.back();
        m_pushBack.pop_back();
        if (m_countUnits) {
            CountUnitsRead(m_pushBackWidths.back());
            m_pushBackWidths.pop_back();
        }
    } else {
        // The pushed-back run, if any, has been read to its end.
        m_noPathMark = kNoMark;
        for (;;) {
            if (m_streams.empty())
                return kEndOfInput;
            size_t before = m_streams.back()->GetOffset();
            c = m_streams.back()->GetChar();
            if (m_countUnits && c != kEndOfInput)
                CountUnitsRead(static_cast<unsigned char>(m_streams.back()->GetOffset() - before));
            if (c != kEndOfInput || m_streams.size() == 1)
                break;
            m_streams.pop_back();
        }
        if (c == kEndOfInput)
            return c;
    }
    if (c == 10 && !m_streams.empty())
        m_streams.back()->SetLineNumber(m_streams.back()->GetLineNumber() + 1);
    return c;
}

void QsScan::PushBack(unsigned short c) {
    if (c == kEndOfInput)
        return;
    // Below the mark the run has been read to its end: what is pushed now is other text.
    if (m_pushBack.size() < m_noPathMark)
        m_noPathMark = kNoMark;
    m_pushBack.push_back(c);
    if (m_countUnits) {
        // What is pushed back is what was read last; a line end read from CR LF gives back two.
        unsigned char width = 1;
        if (!m_readWidths.empty()) {
            width = m_readWidths.back();
            m_readWidths.pop_back();
        }
        m_pushBackWidths.push_back(width);
        m_unitsConsumed -= width;
    }
    if (c == 10 && !m_streams.empty())
        m_streams.back()->SetLineNumber(m_streams.back()->GetLineNumber() - 1);
}

void QsScan::PushBack(const unsigned short* text) {
    size_t n = char16_wcslen(text);
    while (n > 0)
        PushBack(text[--n]);
}

unsigned short QsScan::Peek() {
    unsigned short c = GetChar();
    PushBack(c);
    return c;
}

void QsScan::Error(int number, int line, const unsigned short* arg) {
    if (m_compiler)
        m_compiler->ReportError(GetTopStream(), number, line, arg);
}

bool QsScan::IsPrefixChar(unsigned short c) const {
    if ((m_compiler && m_compiler->GetScriptVersion() != 1) || m_slashPathSuppressed || c == kEndOfInput)
        return false;
    return orvex_wide::isIdPart(c) || c == '.' || c == '/' || c == '_';
}

bool QsScan::LookupKeyword(const char16string& word, int& code) const {
    int found = 0;
    if (!QsKeywords::GetInstance().LookupKeyword(word, found))
        return false;
    if (m_compiler) {
        unsigned long options = m_compiler->GetOptions();
        bool wordOperator = found == kQsKeywordAnd || found == kQsKeywordOr ||
                            (found >= kQsKeywordEq && found <= kQsKeywordNot);
        if ((options & kQsOptionWordOperatorsOnly) && !wordOperator)
            return false;
        if (found >= kQsKeywordPackage && found <= kQsKeywordOverride)
            return false;
        if (m_compiler->GetScriptVersion() == 1 && found >= kQsKeywordClass && found <= kQsKeywordIntrinsic)
            return false;
        if (m_compiler->GetPlayerVersion() >= 8 && found == kQsKeywordAdd)
            return false;
        if (m_compiler->GetPlayerVersion() <= 6 && found == kQsKeywordFinally)
            return false;
    }
    code = found;
    return true;
}

const char* QsScan::GetTokenStr(int kind) {
    switch (kind) {
    case kIncrement:
        return "++";
    case kDecrement:
        return "--";
    case kLessEqual:
        return "<=";
    case kGreaterEqual:
        return ">=";
    case kLessGreater:
        return "<>";
    case kNotEqual:
        return "!=";
    case kEqualEqual:
        return "==";
    case kPlusAssign:
        return "+=";
    case kMinusAssign:
        return "-=";
    case kTimesAssign:
        return "*=";
    case kDivideAssign:
        return "/=";
    case kModuloAssign:
        return "%=";
    case kAndAssign:
        return "&=";
    case kOrAssign:
        return "|=";
    case kXorAssign:
        return "^=";
    case kLogicalAnd:
        return "&&";
    case kLogicalOr:
        return "||";
    case kStrictEqual:
        return "===";
    case kStrictNotEqual:
        return "!==";
    case kQsKeywordAnd:
        return "and";
    case kQsKeywordOr:
        return "or";
    case kQsKeywordEq:
        return "eq";
    case kQsKeywordNe:
        return "ne";
    case kQsKeywordLe:
        return "le";
    case kQsKeywordGe:
        return "ge";
    case kQsKeywordLt:
        return "lt";
    case kQsKeywordGt:
        return "gt";
    case kQsKeywordNot:
        return "not";
    case kInitClip:
        return "#initclip";
    case kEndInitClip:
        return "#endinitclip";
    default:
        return nullptr;
    }
}

bool QsScan::ReadStringLiteral(unsigned short quote, char16string& raw) {
    for (;;) {
        unsigned short c = GetChar();
        if (c == quote)
            return true;
        if (c == 10 || c == kEndOfInput)
            return false;
        raw.push_back(c);
        if (c == '\\') {
            unsigned short next = GetChar();
            if (next == kEndOfInput)
                return false;
            raw.push_back(next);
        }
    }
}

char16string QsScan::UnescapeStringLiteral(const char16string& raw) {
    char16string out;
    std::string bytes; // consecutive \x escapes, decoded together
    auto flushBytes = [&] {
        if (!bytes.empty()) {
            out += QscText::DecodeCP1252(bytes.data(), bytes.size());
            bytes.clear();
        }
    };
    size_t n = raw.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned short c = raw[i];
        bool hexByte =
            c == '\\' && i + 3 < n && raw[i + 1] == 'x' && IsHexDigit(raw[i + 2]) && IsHexDigit(raw[i + 3]);
        if (hexByte) {
            int value = HexValue(raw[i + 2]) * 16 + HexValue(raw[i + 3]);
            if (value != 0)
                bytes.push_back(static_cast<char>(value));
            i += 3;
            continue;
        }
        flushBytes();
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i + 1 == n) {
            out.push_back('\\');
            break;
        }
        unsigned short e = raw[++i];
        if (e >= '0' && e <= '7') {
            int limit = e <= '3' ? 3 : 2;
            int value = 0;
            int count = 0;
            while (count < limit && i < n && raw[i] >= '0' && raw[i] <= '7') {
                value = value * 8 + (raw[i] - '0');
                ++i;
                ++count;
            }
            --i;
            out.push_back(static_cast<unsigned short>(value));
            continue;
        }
        switch (e) {
        case 'b':
            out.push_back(8);
            break;
        case 'f':
            out.push_back(12);
            break;
        case 'n':
            out.push_back(10);
            break;
        case 'r':
            out.push_back(13);
            break;
        case 't':
            out.push_back(9);
            break;
        case '"':
        case '\'':
        case '\\':
            out.push_back(e);
            break;
        case 'u':
            if (i + 4 < n && IsHexDigit(raw[i + 1]) && IsHexDigit(raw[i + 2]) && IsHexDigit(raw[i + 3]) &&
                IsHexDigit(raw[i + 4])) {
                int value = 0;
                for (int k = 1; k <= 4; ++k)
                    value = value * 16 + HexValue(raw[i + k]);
                out.push_back(static_cast<unsigned short>(value));
                i += 4;
            } else {
                out.push_back('u');
            }
            break;
        case 'x':
            out.push_back('x');
            break;
        default:
            out.push_back('\\');
            break;
        }
    }
    flushBytes();
    return out;
}

void QsScan::StartInclude(const char16string& name, const char16string& includingPath) {
    if (!m_compiler || !(m_compiler->GetOptions() & kQsOptionResolveIncludes))
        return;
    char16string path = m_compiler->ResolveInclude(name, includingPath);
    int line = GetLineNumber();
    if (m_streams.size() >= kMaxStreams) {
        Error(kQsMsgIncludeUnreadable, line, name.c_str());
        return;
    }
    if (path.find(':', 1) != char16string::npos && !path.empty()) {
        Error(kQsMsgColonInInclude, line);
        return;
    }
    // A file already being read would include itself for ever.
    for (const auto& stream : m_streams) {
        if (stream->GetPath() == path) {
            Error(kQsMsgIncludeUnreadable, line, name.c_str());
            return;
        }
    }
    bool ok = false;
    char16string text = ReadFileText(path, ok);
    if (!ok) {
        Error(kQsMsgIncludeUnreadable, line - 1, name.c_str());
        return;
    }
    unsigned tag = m_streams.empty() ? static_cast<unsigned>(-1) : m_streams.back()->GetScriptTag();
    PushStream(std::make_unique<QsStrStream>(std::move(text), path, rand() & 0x7FFF, tag));
    m_compiler->AddIncludedFile(path);
}

void QsScan::ScanDirective(Token& token, bool& restart) {
    char16string word;
    unsigned short c = GetChar();
    while (IsAsciiLetter(c)) {
        word.push_back(c);
        c = GetChar();
    }
    unsigned long options = m_compiler ? m_compiler->GetOptions() : 0;
    int player = m_compiler ? m_compiler->GetPlayerVersion() : 0;
    if (word == QsWide("include")) {
        token.kind = kInclude;
        bool wellFormed = IsSpace(c) && c != 10;
        if (wellFormed) {
            do
                c = GetChar();
            while (c == ' ' || c == '\t');
            char16string name;
            wellFormed = c == '"' && ReadStringLiteral('"', name);
            if (wellFormed) {
                do
                    c = GetChar();
                while (IsSpace(c) && c != 10);
                wellFormed = c == 10 || c == kEndOfInput;
                if (wellFormed)
                    token.text = name;
            }
        } else if (c == 10) {
            PushBack(c);
        }
        if (!wellFormed) {
            Error(kQsMsgBadInclude, GetLineNumber());
            token.text.clear();
            return;
        }
        StartInclude(token.text, GetTopStream() ? GetTopStream()->GetPath() : char16string());
        return;
    }
    if (word == QsWide("initclip")) {
        if (!m_compiler) {
            PushBack(c);
            ++m_initClipDepth;
            restart = true;
            return;
        }
        if (player <= 5)
            Error(kQsMsgStatementNeedsPlayer6, GetLineNumber());
        while (c == ' ' || c == '\t')
            c = GetChar();
        uint32_t order = 0;
        while (IsDigit(c)) {
            order = order * 10 + (c - '0');
            c = GetChar();
        }
        while (c == ' ' || c == '\t')
            c = GetChar();
        if ((options & kQsOptionInitClip) && c != 13 && c != 10) {
            if (c == kEndOfInput)
                PushBack(c);
            Error(kQsMsgTextAfterInitClip, GetLineNumber());
        }
        token.value = static_cast<double>(order);
        m_compiler->SetInitClipOrder(static_cast<int>(order & 0x7FFFFFFF));
        if (options & kQsOptionInitClipTokens) {
            token.kind = kInitClip;
            return;
        }
        if (options & kQsOptionInitClip) {
            if (m_initClipDepth >= 1)
                Error(kQsMsgNestedInitClip, GetLineNumber());
        } else {
            Error(kQsMsgInitClipNotAllowed, GetLineNumber());
        }
        ++m_initClipDepth;
        restart = true;
        return;
    }
    if (word == QsWide("endinitclip")) {
        PushBack(c);
        if (m_compiler && player <= 5)
            Error(kQsMsgStatementNeedsPlayer6, GetLineNumber());
        if (m_compiler && (options & kQsOptionInitClipTokens)) {
            token.kind = kEndInitClip;
            return;
        }
        if (m_compiler && (options & kQsOptionInitClip)) {
            if (m_initClipDepth > 0)
                --m_initClipDepth;
            else
                Error(kQsMsgEndInitClipAlone, GetLineNumber());
        } else {
            if (m_compiler)
                Error(kQsMsgInitClipNotAllowed, GetLineNumber());
            if (m_initClipDepth > 0)
                --m_initClipDepth;
        }
        restart = true;
        return;
    }
    if (word == QsWide("strict")) {
        PushBack(c);
        token.kind = kStrictDirective;
        if (m_compiler)
            m_compiler->SetOptions(options | kQsOptionStrict);
        return;
    }
    if (word == QsWide("import"))
        Error(kQsMsgImportDirective, GetLineNumber());
    // Not a directive: the `#` stands alone and the word is read again.
    PushBack(c);
    PushBack(word.c_str());
    token.kind = '#';
    token.text = char16string(1, '#');
}

void QsScan::ScanNumber(unsigned short c, Token& token) {
    token.kind = kNumber;
    unsigned short next = GetChar();
    if (c == '0' && IsDigit(next)) {
        uint32_t value = 0;
        token.text.push_back('0');
        while (next >= '0' && next <= '7') {
            value = value * 8 + (next - '0');
            token.text.push_back(next);
            next = GetChar();
        }
        PushBack(next);
        token.value = value;
        return;
    }
    if (c == '0' && next == 'x') {
        uint32_t value = 0;
        token.text = QsWide("0x");
        next = GetChar();
        bool any = false;
        while (IsHexDigit(next)) {
            value = value * 16 + static_cast<uint32_t>(HexValue(next));
            token.text.push_back(next);
            any = true;
            next = GetChar();
        }
        PushBack(next);
        if (!any)
            Error(kQsMsgHexWithoutDigits, GetLineNumber());
        token.value = value;
        return;
    }
    token.text.push_back(c);
    while (IsDigit(next)) {
        token.text.push_back(next);
        next = GetChar();
    }
    if (next == '.') {
        token.text.push_back(next);
        next = GetChar();
        while (IsDigit(next)) {
            token.text.push_back(next);
            next = GetChar();
        }
    }
    if (next == 'e' || next == 'E') {
        token.text.push_back(next);
        next = GetChar();
        if (next == '+' || next == '-') {
            token.text.push_back(next);
            next = GetChar();
        }
        while (IsDigit(next)) {
            token.text.push_back(next);
            next = GetChar();
        }
    }
    PushBack(next);
    token.value = kpa_wcstod(token.text.c_str(), nullptr);
}

void QsScan::ScanOperator(unsigned short c, Token& token) {
    auto follows = [this](unsigned short expected) {
        unsigned short next = GetChar();
        if (next == expected)
            return true;
        PushBack(next);
        return false;
    };
    int kind = c;
    switch (c) {
    case '+':
        kind = follows('+') ? +kIncrement : follows('=') ? +kPlusAssign : '+';
        break;
    case '-':
        kind = follows('-') ? +kDecrement : follows('=') ? +kMinusAssign : '-';
        break;
    case '*':
        kind = follows('=') ? +kTimesAssign : '*';
        break;
    case '/':
        kind = follows('=') ? +kDivideAssign : '/';
        break;
    case '%':
        kind = follows('=') ? +kModuloAssign : '%';
        break;
    case '^':
        kind = follows('=') ? +kXorAssign : '^';
        break;
    case '&':
        kind = follows('&') ? +kLogicalAnd : follows('=') ? +kAndAssign : '&';
        break;
    case '|':
        kind = follows('|') ? +kLogicalOr : follows('=') ? +kOrAssign : '|';
        break;
    case '!':
        kind = follows('=') ? (follows('=') ? +kStrictNotEqual : +kNotEqual) : '!';
        break;
    case '=':
        kind = follows('=') ? (follows('=') ? +kStrictEqual : +kEqualEqual) : '=';
        break;
    case '<':
        if (follows('='))
            kind = kLessEqual;
        else if (follows('>'))
            kind = kLessGreater;
        else if (follows('<'))
            kind = follows('=') ? kShiftLeftAssign : kShiftLeft;
        break;
    case '>':
        if (follows('='))
            kind = kGreaterEqual;
        else if (follows('>')) {
            if (follows('>'))
                kind = follows('=') ? kShiftRightUnsignedAssign : kShiftRightUnsigned;
            else
                kind = follows('=') ? kShiftRightAssign : kShiftRight;
        }
        break;
    case 0x201C:
    case 0x201D:
        Error(kQsMsgTypographicQuotes, GetLineNumber());
        break;
    default:
        break;
    }
    token.kind = kind;
    if (const char* text = GetTokenStr(kind))
        token.text = QsWide(text);
    else if (kind < 0x10000 && kind == c)
        token.text = char16string(1, c);
}

void QsScan::GetToken2(Token& token) {
    // Nothing read before a token is pushed back once it has begun.
    if (m_pushBack.empty())
        m_readWidths.clear();
    for (;;) {
        token = Token();
        if (m_stopped) {
            token.line = GetLineNumber();
            return;
        }
        unsigned short c = GetChar();
        while (IsSpace(c)) {
            if (c == 10)
                token.newlineBefore = true;
            c = GetChar();
        }
        token.line = GetLineNumber();
        if (c == kEndOfInput)
            return;
        bool returnComments = !m_compiler || (m_compiler->GetOptions() & kQsOptionComments);
        if (c == '#') {
            unsigned short next = GetChar();
            if (next < 0x80 && IsAsciiLetter(next)) {
                PushBack(next);
                bool restart = false;
                bool newline = token.newlineBefore;
                ScanDirective(token, restart);
                token.newlineBefore = newline;
                if (restart)
                    continue;
                return;
            }
            if (next == '\'') {
                char16string raw;
                if (!ReadStringLiteral('\'', raw))
                    Error(kQsMsgUnterminatedString, token.line);
                token.kind = kNumber;
                token.text = QsWide("#'") + raw + QsWide("'");
                char16string value = UnescapeStringLiteral(raw);
                token.value = value.empty() ? 0.0 : value[0];
                return;
            }
            PushBack(next);
            token.kind = '#';
            token.text = char16string(1, '#');
            return;
        }
        if (c == '"' || c == '\'') {
            char16string raw;
            if (!ReadStringLiteral(c, raw))
                Error(kQsMsgUnterminatedString, token.line);
            token.kind = kString;
            token.quote = c;
            token.text = UnescapeStringLiteral(raw);
            return;
        }
        if (c == '/') {
            unsigned short next = GetChar();
            if (next == '/') {
                char16string body;
                for (c = GetChar(); c != 10 && c != kEndOfInput; c = GetChar())
                    body.push_back(c);
                if (returnComments) {
                    PushBack(c);
                    token.kind = kLineComment;
                    token.text = body;
                    return;
                }
                PushBack(c);
                continue;
            }
            if (next == '*') {
                char16string body;
                bool closed = false;
                for (c = GetChar(); c != kEndOfInput; c = GetChar()) {
                    if (c == '*') {
                        unsigned short after = GetChar();
                        if (after == '/') {
                            closed = true;
                            break;
                        }
                        PushBack(after);
                    }
                    body.push_back(c);
                }
                if (!closed)
                    Error(kQsMsgUnterminatedComment, token.line);
                if (returnComments) {
                    token.kind = kBlockComment;
                    token.text = body;
                    return;
                }
                continue;
            }
            PushBack(next);
        }
        // Version 1 slash paths: /clip/sub:count and _level0:x are single names.
        char16string text;
        bool inRunWithoutPath = m_noPathMark != kNoMark && m_pushBack.size() >= m_noPathMark;
        if (!inRunWithoutPath && IsPrefixChar(c) && !(c == '/' && Peek() == '.')) {
            char16string run(1, c);
            unsigned short t = GetChar();
            while (IsPrefixChar(t)) {
                run.push_back(t);
                t = GetChar();
            }
            bool path = false;
            if (t == ':') {
                unsigned short u = GetChar();
                if (orvex_wide::isIdStart(u)) {
                    text = run + char16string(1, ':');
                    path = true;
                }
                PushBack(u);
            }
            if (path) {
                c = GetChar();
            } else {
                PushBack(t);
                m_noPathMark = m_pushBack.size();
                PushBack(run.substr(1).c_str());
            }
        }
        if (orvex_wide::isIdStart(c)) {
            text.push_back(c);
            for (c = GetChar(); orvex_wide::isIdPart(c); c = GetChar())
                text.push_back(c);
            PushBack(c);
            int code = 0;
            if (LookupKeyword(text, code)) {
                token.kind = code;
            } else {
                token.kind = kIdentifier;
                token.text = std::move(text);
            }
            return;
        }
        if (IsDigit(c) || (c == '.' && IsDigit(Peek()))) {
            ScanNumber(c, token);
            return;
        }
        ScanOperator(c, token);
        return;
    }
}

void QsScan::GetToken(Token& token) {
    GetToken2(token);
    if (!m_compiler)
        return;
    unsigned long options = m_compiler->GetOptions();
    if (!(options & kQsOptionInitClipTokens) && !(options & kQsOptionNoInitClipFilter)) {
        bool initClipScript = m_compiler->GetActionType() == QuillscriptCompiler::kInitClip;
        while (token.kind != kEnd && (initClipScript ? m_initClipDepth == 0 : m_initClipDepth > 0))
            GetToken2(token);
    }
    if (token.kind == kEnd && (options & kQsOptionInitClip) && m_initClipDepth > 0) {
        Error(kQsMsgUnclosedInitClip, GetLineNumber());
        m_initClipDepth = 0;
    }
}

#include "scriptcompiler/authoring/CQuillscriptScan.h"

#include "scriptcompiler/QsScan.h"
#include "scriptcompiler/QsStrStream.h"

#include <cstring>

CQuillscriptScan::CQuillscriptScan() {
    Reset();
}

CQuillscriptScan::~CQuillscriptScan() = default;

void CQuillscriptScan::Reset() {
    m_scan = std::make_unique<QsScan>(nullptr);
    m_scan->SetCountUnits(true);
}

void CQuillscriptScan::PushStream(const unsigned short* text) {
    static const unsigned short empty[] = {0};
    m_scan->PushStream(
        std::make_unique<QsStrStream>(text ? text : empty, char16string(), 0, static_cast<unsigned>(-1)));
}

void CQuillscriptScan::GetToken(CQuillscriptToken& token) {
    QsScan::Token read;
    size_t before = m_scan->GetUnitsConsumed();
    m_scan->GetToken(read);
    token.m_kind = read.kind;
    token.m_text = read.text.c_str();
    const char* fixed = QsScan::GetTokenStr(read.kind);
    token.m_displayLength = fixed ? static_cast<int>(std::strlen(fixed)) : 0;
    token.m_consumedLength = static_cast<int>(m_scan->GetUnitsConsumed() - before);
    token.m_quote = read.kind == QsScan::kString ? read.quote : 0;
}

int CQuillscriptScan::GetTokenOffset(int offset) {
    CQuillscriptToken token;
    GetToken(token);
    int total = token.m_consumedLength;
    int count = 1;
    while (token.m_kind != QsScan::kEnd && total < offset) {
        GetToken(token);
        total += token.m_consumedLength;
        ++count;
    }
    return count;
}

int CQuillscriptScan::SetTokenOffset(int count) {
    int total = 0;
    CQuillscriptToken token;
    for (int i = 0; i < count; ++i) {
        GetToken(token);
        total += token.m_consumedLength;
    }
    return total;
}

bool CQuillscriptScan::IsIdentifierChar(unsigned short c) {
    return orvex_wide::isIdPart(c);
}

bool CQuillscriptScan::IsIdentifierCharA(unsigned short c) {
    return orvex_wide::isIdPart(c);
}

bool CQuillscriptScan::IsValidIdentifier(const unsigned short* text) {
    return QsScan::IsValidIdentifier(text, false);
}

CString CQuillscriptScan::UnescapeStringLiteral(const unsigned short* text) {
    return CString(QsScan::UnescapeStringLiteral(text ? char16string(text) : char16string()).c_str());
}

#pragma once

#include "imported/coretypes/CString.h"

#include <memory>

class QsScan;

// One token as the script editors see it.
struct CQuillscriptToken {
    int m_kind = 0;
    CString m_text;
    // The length of the kind's fixed text; 0 for kinds without one.
    int m_displayLength = 0;
    // The units taken for the token, with the white space and comments skipped before it.
    int m_consumedLength = 0;
    // The quote character of a string literal, else 0.
    int m_quote = 0;
};

// The compiler's tokenizer for the script editors, without a compiler behind it.
class CQuillscriptScan {
public:
    CQuillscriptScan();
    ~CQuillscriptScan();
    CQuillscriptScan(const CQuillscriptScan&) = delete;
    CQuillscriptScan& operator=(const CQuillscriptScan&) = delete;

    void Reset();
    // The text is borrowed and must outlive the reading.
    void PushStream(const unsigned short* text);
    void GetToken(CQuillscriptToken& token);
    // The number of tokens read until their consumed lengths reach the offset.
    int GetTokenOffset(int offset);
    // The units taken by the next `count` tokens.
    int SetTokenOffset(int count);

    static bool IsIdentifierChar(unsigned short c);
    static bool IsIdentifierCharA(unsigned short c);
    static bool IsValidIdentifier(const unsigned short* text);
    static CString UnescapeStringLiteral(const unsigned short* text);

private:
    std::unique_ptr<QsScan> m_scan;
};

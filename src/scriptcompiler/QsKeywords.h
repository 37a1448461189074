#pragma once

#include "imported/coretypes/char16.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

// FNV-1a over the units of a UTF-16 string.
struct QsStringHash {
    size_t operator()(const char16string& text) const noexcept {
        size_t hash = 1469598103934665603ull;
        for (unsigned short c : text)
            hash = (hash ^ c) * 1099511628211ull;
        return hash;
    }
};

template <class Value> using QsStringMap = std::unordered_map<char16string, Value, QsStringHash>;

// Keyword token codes (case-sensitive) and built-in function codes (letter case ignored).
class QsKeywords {
public:
    static QsKeywords& GetInstance();
    static void Shutdown();

    bool LookupKeyword(const char16string& word, int& code) const;
    bool LookupFunction(const char16string& name, int& code) const;
    bool GetKeyword(int code, char16string& word) const;
    bool GetFunction(int code, char16string& name) const;

    void AddKeyword(int code, const char16string& word);
    void AddFunction(int code, const char16string& name);

private:
    QsKeywords();

    QsStringMap<int> m_keywords;
    std::unordered_map<int, char16string> m_keywordNames;
    QsStringMap<int> m_functions; // lower-case keys
    std::unordered_map<int, char16string> m_functionNames;
    static std::unique_ptr<QsKeywords> s_instance;
};

// ASCII letters folded to lower case.
char16string QsFoldCase(const char16string& text);
// A UTF-16 copy of ASCII text.
char16string QsWide(const char* ascii);

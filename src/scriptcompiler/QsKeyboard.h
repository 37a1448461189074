#pragma once

#include "imported/coretypes/char16.h"
#include "scriptcompiler/QsKeywords.h"

#include <memory>
#include <unordered_map>

// Key names of the button key-press condition and their key codes.
class QsKeyboard {
public:
    static QsKeyboard& GetInstance();
    static void Shutdown();

    // A registered name, else a single character above 31 as its own code, else -1.
    int LookupKeyCode(const char16string& name) const;
    char16string GetKeyString(int code) const;
    void RegisterKeycode(int code, const char16string& name);

private:
    QsKeyboard();

    QsStringMap<int> m_codes; // lower-case keys
    std::unordered_map<int, char16string> m_names;
    static std::unique_ptr<QsKeyboard> s_instance;
};

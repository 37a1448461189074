#include "scriptcompiler/QsKeyboard.h"

#include "scriptcompiler/QsKeywords.h"

std::unique_ptr<QsKeyboard> QsKeyboard::s_instance;

QsKeyboard& QsKeyboard::GetInstance() {
    if (!s_instance)
        s_instance.reset(new QsKeyboard());
    return *s_instance;
}

void QsKeyboard::Shutdown() {
    s_instance.reset();
}

QsKeyboard::QsKeyboard() {
    static const struct {
        int code;
        const char* name;
    } kKeys[] = {{1, "<Left>"},    {2, "<Right>"},     {3, "<Home>"},   {4, "<End>"},     {5, "<Insert>"},
                 {6, "<Delete>"},  {8, "<Backspace>"}, {13, "<Enter>"}, {14, "<Up>"},     {15, "<Down>"},
                 {16, "<PageUp>"}, {17, "<PageDown>"}, {18, "<Tab>"},   {19, "<Escape>"}, {32, "<Space>"}};
    for (const auto& k : kKeys)
        RegisterKeycode(k.code, QsWide(k.name));
}

void QsKeyboard::RegisterKeycode(int code, const char16string& name) {
    m_codes[QsFoldCase(name)] = code;
    m_names[code] = name;
}

int QsKeyboard::LookupKeyCode(const char16string& name) const {
    auto it = m_codes.find(QsFoldCase(name));
    if (it != m_codes.end())
        return it->second;
    if (name.size() == 1 && name[0] > 31)
        return name[0];
    return -1;
}

char16string QsKeyboard::GetKeyString(int code) const {
    auto it = m_names.find(code);
    if (it != m_names.end())
        return it->second;
    if (code >= 32 && code <= 0xFFFF)
        return char16string(1, static_cast<unsigned short>(code));
    return char16string();
}

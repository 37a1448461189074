#include "scriptcompiler/QsMessages.h"

#include "scriptcompiler/QsMsgsInternal.h"

char16string QsMessages::FormatMessage(int number, const unsigned short* arg1, const unsigned short* arg2,
                                       const unsigned short* arg3) {
    char16string pattern = QsMsgsInternal::GetErrorMessage(number);
    QsMsgsInternal::ConvertNewlinesInText(pattern);
    const unsigned short* args[3] = {arg1, arg2, arg3};
    char16string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out.push_back(pattern[i]);
            continue;
        }
        if (i + 1 == pattern.size())
            break;
        unsigned short next = pattern[++i];
        if (next >= '1' && next <= '3' && args[next - '1'])
            out += args[next - '1'];
    }
    return out;
}

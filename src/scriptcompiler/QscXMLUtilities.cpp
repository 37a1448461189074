#include "scriptcompiler/QscXMLUtilities.h"

#include "scriptcompiler/QscFile.h"

#include <algorithm>

bool QscXMLUtilities::LoadFileOrResource(const unsigned short* path, unsigned, unsigned short** out,
                                         unsigned long) {
    if (!out)
        return false;
    const char16string text = QscReadFile(path, 0);
    if (text.empty())
        return false;
    auto* copy = new unsigned short[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    *out = copy;
    return true;
}

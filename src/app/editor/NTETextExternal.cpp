#include "app/editor/NTETextExternal.h"

#include "utility/strings/CUTFConversion.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kOpen = "<codeCollapse><ranges>";
constexpr const char* kClose = "</ranges></codeCollapse>";

} // namespace

void NTETextExternal::SaveLastOffsetString(CString& record) const {
    record = GetOffsetStringFromArray(m_foldedRanges);
}

void NTETextExternal::LoadLastOffsetString(const CString& record) {
    m_foldedRanges = GetOffsetArrayFromString(record);
}

CString NTETextExternal::GetOffsetStringFromArray(const std::vector<int>& numbers) {
    if (numbers.empty())
        return CString();
    std::string text = kOpen;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i)
            text += ' ';
        text += std::to_string(numbers[i]);
    }
    text += kClose;
    return CString(text.c_str());
}

std::vector<int> NTETextExternal::GetOffsetArrayFromString(const CString& record) {
    std::vector<int> numbers;
    const std::string text = ConvertCStringToUTF8(record);
    const size_t open = text.find(kOpen);
    const size_t close = text.find(kClose);
    if (open == std::string::npos || close == std::string::npos || close < open)
        return numbers;
    const std::string body = text.substr(open + std::strlen(kOpen), close - open - std::strlen(kOpen));
    const char* p = body.c_str();
    for (;;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p)
            break;
        if (v >= INT32_MIN && v <= INT32_MAX)
            numbers.push_back(static_cast<int>(v));
        p = end;
    }
    return numbers;
}

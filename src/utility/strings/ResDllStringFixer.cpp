#include "utility/strings/ResDllStringFixer.h"

#include "utility/strings/CUTFConversion.h"
#include "utility/strings/LangPicker.h"

#include <algorithm>
#include <cstring>
#include <vector>

int ResDllStringFixer::msLocalOSCodePage = 0;
int ResDllStringFixer::msResDllCodePage = 0;
bool ResDllStringFixer::s_initialized = false;

namespace {

constexpr int kMaxRepairLength = 1023;

struct LanguageCodePage {
    const char16_t* code;
    int codePage;
};

constexpr LanguageCodePage kCodePages[] = {
    {u"ja_JP", 1},  {u"ko_KR", 3},  {u"zh_CN", 25}, {u"zh_TW", 2},
    {u"cs_CZ", 29}, {u"pl_PL", 29}, {u"ru_RU", 7},  {u"tr_TR", 35},
};

} // namespace

void ResDllStringFixer::Init() {
    if (s_initialized)
        return;
    s_initialized = true;
    msLocalOSCodePage = CUTFConversion::GetDefaultCP();
    msResDllCodePage = GetResDllCodePage();
}

int ResDllStringFixer::GetResDllCodePage() {
    const CString ui = LangPicker::GetInstance().GetUILangCode();
    for (const LanguageCodePage& row : kCodePages)
        if (ui == row.code)
            return row.codePage;
    return 0;
}

void ResDllStringFixer::FixResDllString(CString& text) {
    Init();
    if (msLocalOSCodePage != msResDllCodePage)
        mFixResDllString(text);
}

void ResDllStringFixer::mFixResDllString(CString& text) {
    char bytes[kMaxRepairLength + 1] = {};
    const int count =
        CUTFConversion::WideCharToMBChar(text, text.GetLength(), bytes, kMaxRepairLength, msLocalOSCodePage);
    if (count <= 0)
        return;
    bytes[count] = 0;
    unsigned short units[kMaxRepairLength + 1] = {};
    const int written =
        CUTFConversion::MBCharToWideChar(bytes, count, units, kMaxRepairLength, msResDllCodePage);
    if (written <= 0)
        return;
    units[written] = 0;
    text = units;
}

void ResDllStringFixer::MBCSToCString(CString& out, const char* bytes) {
    Init();
    if (bytes == nullptr || bytes[0] == 0) {
        out.Empty();
        return;
    }
    const size_t length = std::strlen(bytes);
    std::vector<unsigned short> units(length + 1, 0);
    const int written =
        CUTFConversion::MBCharToWideChar(bytes, int(length), units.data(), int(length + 1), msResDllCodePage);
    units[size_t(std::clamp(written, 0, int(length)))] = 0;
    out = units.data();
}

int ResDllStringFixer::CStringToMBCS(char*& out, const CString& text) {
    Init();
    const size_t size = 2 * (size_t(text.GetLength()) + 1);
    out = new char[size]();
    const int written =
        CUTFConversion::WideCharToMBChar(text, text.GetLength(), out, int(size) - 1, msResDllCodePage);
    return written > 0 ? written : 0;
}

void FixResDllString(CString& text) {
    ResDllStringFixer::FixResDllString(text);
}

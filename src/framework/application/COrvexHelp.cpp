#include "framework/application/COrvexHelp.h"
#include "imported/services/VeyraHelpClient.h"
#include "utility/strings/CUTFConversion.h"
#include "utility/strings/LangPicker.h"

#include <cstdio>
#include <memory>
#include <string>

const char* const COrvexHelp::kProductID = "Orvex_KT5.5";

namespace {

std::string UTF8(const CString& text) {
    char* bytes = nullptr;
    CStringToUTF8(bytes, text);
    const std::unique_ptr<char[]> owned(bytes);
    return bytes != nullptr ? std::string(bytes) : std::string();
}

std::string LanguageCode() {
    return UTF8(LangPicker::GetInstance().GetUILangCode());
}

// Bytes a file URL may carry as they are; everything else is percent-escaped.
bool IsURLSafe(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           std::string_view("-._~/!$&'()*+,;=:@").find(static_cast<char>(byte)) != std::string_view::npos;
}

void ReplaceAll(CString& text, const char* from, const char* to) {
    const CString what(from);
    const CString with(to);
    CString result;
    int start = 0;
    for (int found = text.Find(what, start); found >= 0; found = text.Find(what, start)) {
        result += text.Mid(start, found - start);
        result += with;
        start = found + what.GetLength();
    }
    result += text.Mid(start);
    text = result;
}

} // namespace

COrvexHelp::COrvexHelp() {
    InitializeVeyraHelpClient(kProductID, LanguageCode().c_str(), 0);
}

BOOL COrvexHelp::LaunchHelp(const CString& helpString) {
    return DisplayVeyraHelpClientPage(UTF8(helpString).c_str()) == 0;
}

BOOL COrvexHelp::LaunchHelp(unsigned long contextID) {
    char page[32];
    std::snprintf(page, sizeof page, "x%lx", contextID + 0x20000);
    return LaunchHelp(CString(page));
}

BOOL COrvexHelp::SearchHelp(const CString& text) {
    return ::SearchHelp(kProductID, LanguageCode().c_str(), UTF8(text).c_str()) == 0;
}

BOOL COrvexHelp::PathToURL(CString& path) {
    const std::string bytes = UTF8(path);
    BOOL made = FALSE;
    if (!bytes.empty()) {
        std::string url = bytes[0] == '/' ? "file://" : "";
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (IsURLSafe(byte)) {
                url += c;
            } else {
                char escape[4];
                std::snprintf(escape, sizeof escape, "%%%02X", byte);
                url += escape;
            }
        }
        CString urlText;
        UTF8ToCString(urlText, url.c_str());
        path = urlText;
        made = TRUE;
    }
    ReplaceAll(path, " ", "%20");
    ReplaceAll(path, ",", "%2C");
    return made;
}

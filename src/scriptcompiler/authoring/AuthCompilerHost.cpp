#include "scriptcompiler/authoring/AuthCompilerHost.h"

#include "framework/application/CWinApp.h"

namespace {

AuthCompilerHost*& RegisteredHost() {
    static AuthCompilerHost* host = nullptr;
    return host;
}

} // namespace

AuthCompilerHost& AuthCompilerHost::Get() {
    static AuthCompilerHost headless;
    AuthCompilerHost* host = RegisteredHost();
    return host ? *host : headless;
}

void AuthCompilerHost::Register(AuthCompilerHost* host) {
    RegisteredHost() = host;
}

AuthCompilerHost::ProfileKey AuthCompilerHost::Key(const unsigned short* section,
                                                   const unsigned short* entry) {
    return {section ? char16string(section) : char16string(), entry ? char16string(entry) : char16string()};
}

int AuthCompilerHost::GetProfileInt(const unsigned short* section, const unsigned short* entry,
                                    int defaultValue) {
    if (CWinApp* app = AfxGetApp())
        return app->GetProfileInt(section, entry, defaultValue);
    auto it = m_ints.find(Key(section, entry));
    return it == m_ints.end() ? defaultValue : it->second;
}

CString AuthCompilerHost::GetProfileString(const unsigned short* section, const unsigned short* entry,
                                           const unsigned short* defaultValue) {
    if (CWinApp* app = AfxGetApp())
        return app->GetProfileString(section, entry, defaultValue);
    auto it = m_strings.find(Key(section, entry));
    if (it != m_strings.end())
        return it->second;
    return defaultValue ? CString(defaultValue) : CString();
}

void AuthCompilerHost::WriteProfileInt(const unsigned short* section, const unsigned short* entry,
                                       int value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, entry, value);
    else
        m_ints[Key(section, entry)] = value;
}

void AuthCompilerHost::WriteProfileString(const unsigned short* section, const unsigned short* entry,
                                          const unsigned short* value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, entry, value);
    else
        m_strings[Key(section, entry)] = value ? CString(value) : CString();
}

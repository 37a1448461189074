#include "framework/LPreferencesFileImpl.h"

#include "framework/CWinApp.h"
#include "imported/coretypes/char16.h"
#include "platform/toolbox/files/Files.h"
#include "platform/toolbox/resources/Resources.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr uint32_t kPreferencesFileType = 0x50524546; // 'PREF'

std::string ToUTF8(const unsigned short* text) {
    const size_t length = char16_wcslen(text);
    std::string narrow(length * 3 + 1, '\0');
    const size_t written = char16_wcstombs(narrow.data(), text, narrow.size());
    narrow.resize(written == size_t(-1) ? 0 : written);
    return narrow;
}

} // namespace

std::string LPreferencesFileImpl::PreferencesFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/')
        return std::string(config) + "/orvex";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config/orvex";
    return std::string();
}

bool LPreferencesFileImpl::OpenOrCreateResourceFork(uint32_t creator, uint32_t fileType) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(m_path, ec);
    m_refNum = OpenResourceFile(m_path, true);
    if (m_refNum < 0)
        return false;
    if (!existed) {
        FSRef ref{};
        if (FSPathMakeRef(m_path.c_str(), &ref, nullptr) == 0)
            FSChangeCreatorType(&ref, creator, fileType);
    }
    return true;
}

void LPreferencesFileImpl::CloseResourceFork() {
    if (m_refNum >= 0) {
        CloseResFile(m_refNum);
        m_refNum = -1;
    }
}

LPreferencesFileImpl* OpenPreferences() {
    CWinApp* app = CWinApp::gApp;
    const std::string folder = LPreferencesFileImpl::PreferencesFolder();
    if (app == nullptr || app->m_pszProfileName == nullptr || folder.empty())
        return nullptr;
    const std::string name = ToUTF8(app->m_pszProfileName);
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return nullptr;
    auto* file = new LPreferencesFileImpl(folder + "/" + name);
    if (!file->OpenOrCreateResourceFork(app->GetCreator(), kPreferencesFileType)) {
        delete file;
        return nullptr;
    }
    return file;
}

void ClosePreferences(LPreferencesFileImpl* file) {
    if (file == nullptr)
        return;
    file->CloseResourceFork();
    delete file;
}
